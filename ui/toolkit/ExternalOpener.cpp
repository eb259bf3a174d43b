/*
 * Opens a link in several steps. It checks the link with checkLink, builds an opener command for
 * the target, starts the opener, and waits up to answerWaitMs for its exit status. That status
 * then becomes an Outcome with a message for the user. Openers still running after the wait are
 * kept in running_, and reap drops the finished ones at the start of the next open.
 */
#include "ui/toolkit/ExternalOpener.h"

#include <algorithm>

namespace {

const char* const fileNotFound = "File not found.";
const char* const noApplication = "No application is associated with the file extension.";

}  // namespace

ExternalOpener::ExternalOpener(ProcessLauncher& launcher, const MillisecondClock& clock, LoopPass* loop)
    : launcher_(launcher), clock_(clock), loop_(loop) {}

ExternalOpener::~ExternalOpener() = default;

std::vector<std::string> ExternalOpener::openerArguments(const std::string& argument) const {
    const std::string xdgOpen = launcher_.findProgram("xdg-open");
    // xdg-open is preferred. Its vector has two entries and gio's has three, which open later uses
    // to tell them apart.
    if (!xdgOpen.empty()) return {xdgOpen, argument};
    const std::string gio = launcher_.findProgram("gio");
    if (!gio.empty()) return {gio, "open", argument};
    return {};
}

void ExternalOpener::reap() {
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](auto& child) { return child->finished(); }),
                   running_.end());
}

ExternalOpener::Result ExternalOpener::open(const std::string& link, const std::string& baseFolder) {
    // Finished openers from earlier calls are collected first, so running_ keeps only those still
    // running.
    reap();
    Result result;
    const LinkTarget target = checkLink(link, baseFolder);
    if (target.problem == LinkProblem::notFound) {
        result.outcome = Outcome::notFound;
        result.message = {fileNotFound};
        return result;
    }
    if (target.problem != LinkProblem::none) {
        result.outcome = Outcome::refused;
        result.message = linkProblemLines(target.problem, link);
        return result;
    }
    const std::vector<std::string> arguments = openerArguments(target.argument);
    std::unique_ptr<ChildProcess> child = arguments.empty() ? nullptr : launcher_.start(arguments, false);
    if (!child) {
        result.outcome = Outcome::noApplication;
        result.message = {noApplication};
        return result;
    }
    const std::uint32_t start = clock_.nowMs();
    // Example: an opener started at 10000 ms is waited for until 13000 ms at the latest, or less
    // if it exits sooner.
    const auto answered = [&] { return child->finished() || clock_.nowMs() - start >= answerWaitMs; };
    if (loop_) {
        loop_->runModal(answered);
    } else {
        // Without a loop this spins on the clock, so the clock must advance for the wait to end.
        while (!answered()) {}
    }
    // The result returned for an unfinished opener is the default one: opened, with no message.
    if (!child->finished()) {
        // Still running after the answer time, or the program is ending.
        running_.push_back(std::move(child));
        return result;
    }
    // xdg-open: 2 names a missing file; 1, 3 and 4 mean nothing could open it.
    // gio open answers every failure with 1 (the file was checked before).
    const int status = child->exitStatus();
    if (status == 0) return result;
    const bool xdg = arguments.size() == 2;
    if (xdg && status == 2) {
        result.outcome = Outcome::notFound;
        result.message = {fileNotFound};
    } else {
        result.outcome = Outcome::noApplication;
        result.message = {noApplication};
    }
    return result;
}
