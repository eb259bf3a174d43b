#pragma once

#include <string>

/// The desktop's clipboard, holding UTF-8 text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    /// The text on the clipboard; empty when it holds none.
    virtual std::string text() = 0;
    virtual void setText(const std::string& utf8) = 0;
};

/// A clipboard of the program's own, for tests and for runs without a desktop.
class LocalClipboard final : public Clipboard {
public:
    std::string text() override { return text_; }
    void setText(const std::string& utf8) override { text_ = utf8; }

private:
    std::string text_;
};
