#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    /// `waitPass` runs one pass of the program's loop (so music and the
    /// display go on) while the opener is asked.
    ExternalOpener(ProcessLauncher& launcher, const MillisecondClock& clock, std::function<void()> waitPass);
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
    std::function<void()> waitPass_;
    /// Openers that outlived their answer time; collected later.
    std::vector<std::unique_ptr<ChildProcess>> running_;
};
