#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/LoopPass.h"
#include "common/MillisecondClock.h"
#include "ui/toolkit/LinkCheck.h"
#include "ui/toolkit/ProcessLauncher.h"

/// Opens files, folders and addresses with the program the desktop associates
/// with them: `xdg-open`, else `gio open`, always from an argument vector.
/// Links are checked first (LinkCheck), so a refused link never reaches them.
class ExternalOpener {
public:
    /// How long an opener may take to say whether it found an application.
    /// Some openers stay until the application they started ends; past this
    /// time the opening counts as done and the opener is left to run.
    static constexpr std::uint32_t answerWaitMs = 3000;

    enum class Outcome { opened, refused, notFound, noApplication };
    struct Result {
        Outcome outcome = Outcome::opened;
        /// What to tell the user; empty when the link opened.
        std::vector<std::string> message;
    };

    /// The opener is asked in a modal wait of `loop`'s passes (so music and
    /// the display go on and a second click cannot start a second opener);
    /// without a loop (tests) the wait only polls.
    ExternalOpener(ProcessLauncher& launcher, const MillisecondClock& clock, LoopPass* loop);
    ~ExternalOpener();

    /// Opens `link` (relative paths against `baseFolder`).
    Result open(const std::string& link, const std::string& baseFolder = "");

    /// The argument vector for `argument` with the opener found; empty when
    /// the desktop has none.
    std::vector<std::string> openerArguments(const std::string& argument) const;

private:
    void reap();

    ProcessLauncher& launcher_;
    const MillisecondClock& clock_;
    LoopPass* loop_;
    /// Openers that outlived their answer time; collected later.
    std::vector<std::unique_ptr<ChildProcess>> running_;
};
