#pragma once

#include <ostream>

#include "app/Grooveloom.h"
#include "files/SessionFile.h"
#include "files/format/TextStream.h"

/// The session flows of the command line: on the application object, with
/// every report and notice on standard error.
class CommandLineSessionHost : public SessionHost {
public:
    CommandLineSessionHost(Grooveloom& app, std::ostream& err) : app_(app), err_(err) {}

    void stopPlayback() override {
        if (app_.transport.running()) app_.transport.togglePlayback();
    }
    void sessionReset() override { app_.resetForSession(); }
    void applySessionStyle() override { app_.applyStyle(-1, false, false, false); }
    void show(const Llist<std::string>& lines) override { err_ << joinLines(lines); }

private:
    Grooveloom& app_;
    std::ostream& err_;
};

/// Prints the application's start-up notices (damaged settings kept aside,
/// style files left out), one line each.
inline void printStartupNotices(const Grooveloom& app, std::ostream& err) {
    for (const std::string& notice : app.startupNotices()) err << "grooveloom: " << notice << "\n";
}

/// The report of a library without a usable style, naming where styles were looked for.
inline std::string noStylesReport(const Grooveloom& app) {
    std::string folders = app.styles.shippedFolder().empty() ? std::string("(none)") : app.styles.shippedFolder();
    if (!app.styles.userFolder().empty()) folders += " or " + app.styles.userFolder();
    return "grooveloom: no usable music style in " + folders + "\n";
}
