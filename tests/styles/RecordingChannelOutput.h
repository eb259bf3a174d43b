#pragma once

#include <vector>

#include "styles/ChannelOutput.h"

/// A channel output that keeps every message, for tests. The range checks of
/// `ChannelOutput` apply before anything is recorded.
class RecordingChannelOutput : public ChannelOutput {
public:
    struct Message {
        int status = 0;
        int data1 = 0;
        int data2 = 0;
        bool operator==(const Message&) const = default;
    };

    std::vector<Message> messages;

    void send(int status, int data1, int data2) override { messages.push_back({status, data1, data2}); }
    void clear() { messages.clear(); }

    /// The messages whose status byte is `status`.
    std::vector<Message> withStatus(int status) const {
        std::vector<Message> found;
        for (const Message& message : messages) {
            if (message.status == status) found.push_back(message);
        }
        return found;
    }
};
