/*
 * A ProcessLauncher for tests that starts no processes. It looks programs up in a name-to-path map
 * and records every argument vector it is asked to start. It hands back children that replay a
 * copy of the current Script and count terminations on the launcher.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/toolkit/ProcessLauncher.h"

/// A launcher that starts nothing: it records argument vectors and answers
/// with a scripted exit status and output after a number of polls.
class FakeProcessLauncher final : public ProcessLauncher {
public:
    struct Script {
        int status = 0;
        std::string output;
        int pollsBeforeEnd = 0;  ///< −1: never ends
    };

    std::map<std::string, std::string> programs;  ///< name → full path
    Script script;
    bool failToStart = false;
    std::vector<std::vector<std::string>> started;
    int terminated = 0;

    // An empty path means the program was not found.
    std::string findProgram(const std::string& name) const override {
        const auto it = programs.find(name);
        return it == programs.end() ? "" : it->second;
    }
    // The arguments are recorded even when starting fails, so tests can see the attempt. The
    // second flag is ignored.
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments, bool) override {
        started.push_back(arguments);
        if (failToStart) return nullptr;
        // The child copies the script, so changes after start do not affect it.
        return std::make_unique<Child>(*this, script);
    }

private:
    class Child final : public ChildProcess {
    public:
        Child(FakeProcessLauncher& owner, Script script) : owner_(owner), script_(std::move(script)) {}
        bool finished() override {
            if (script_.pollsBeforeEnd < 0) return false;
            // With pollsBeforeEnd 2, polls one and two return false and the third returns true.
            return polls_++ >= script_.pollsBeforeEnd;
        }
        int exitStatus() const override { return script_.status; }
        const std::string& output() const override { return script_.output; }
        void terminate() override { ++owner_.terminated; }

    private:
        FakeProcessLauncher& owner_;
        Script script_;
        int polls_ = 0;
    };
};
