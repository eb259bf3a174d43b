#pragma once

#include <memory>
#include <string>
#include <vector>

/// A program started by the launcher, watched without blocking.
class ChildProcess {
public:
    virtual ~ChildProcess() = default;
    /// True once the program has ended; collects its output meanwhile. Never blocks.
    virtual bool finished() = 0;
    /// The exit status once finished: 0..255, or −1 when a signal ended it.
    virtual int exitStatus() const = 0;
    /// What the program wrote to its standard output, when it was captured.
    virtual const std::string& output() const = 0;
    /// Asks a running program to end (a dialog left open when the program quits).
    virtual void terminate() = 0;
};

/// Starts programs from an argument vector (never through a shell), so no
/// text in an argument can change what runs.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    /// The full path of a program found on PATH, or "" when there is none.
    virtual std::string findProgram(const std::string& name) const = 0;
    /// Starts `arguments[0]` (a full path) with the rest as its arguments;
    /// standard input is empty, standard error is discarded, standard output
    /// is captured when asked. Null when the program could not be started.
    virtual std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments, bool captureOutput) = 0;
};
