#pragma once

#include "ui/toolkit/ProcessLauncher.h"

/// Starts programs with posix_spawn in a session of their own, so an opened
/// browser outlives the program and a terminal's Ctrl+C does not reach it.
class PosixProcessLauncher final : public ProcessLauncher {
public:
    std::string findProgram(const std::string& name) const override;
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments, bool captureOutput) override;
};
