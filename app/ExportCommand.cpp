/*
 * Exports a session from the command line without a window or settings changes. It rejects an
 * unknown target extension with status 2 before building anything, then builds an application
 * object that will not save settings, opens the session by its absolute path, and applies the
 * --seed, --style and --tempo overrides in that order. Then the extension picks the writer: .grs
 * saves the session, .txt writes the chord chart, and .mid/.midi and .wav run through MidiExport.
 * A failed write is reported on `err` and returns 1.
 */
#include "app/ExportCommand.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLineSessionHost.h"
#include "app/Grooveloom.h"
#include "files/ChordTextExport.h"
#include "files/MidiFileExport.h"
#include "files/SessionFile.h"
#include "files/format/TextStream.h"
#include "playback/MidiExport.h"

namespace {

// Returns the text after the last dot, lower-cased, so "out/Song.MID" gives "mid". It returns
// empty when there is no dot or when the last dot is in a folder name: for "v1.2/song" the dot
// comes before the last slash.
std::string lowerExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

int runExportCommand(const CommandLine& commandLine, const AppPaths& paths, std::ostream& out, std::ostream& err) {
    (void)out;  // a successful export prints nothing
    const std::string& target = commandLine.exportPath;
    const std::string type = lowerExtension(target);
    // An unknown type returns 2, not 1, and it is caught before the costly application object is
    // built.
    if (type != "mid" && type != "midi" && type != "txt" && type != "grs" && type != "wav") {
        err << "grooveloom: cannot write " << target << ": the file name must end in .mid, .txt, .grs or .wav\n";
        return 2;
    }

    GrooveloomSetup setup;
    setup.paths = paths;
    setup.saveSettingsOnExit = false;  // an export never changes the user's settings
    // On the heap: the application is a few hundred kilobytes.
    const auto application = std::make_unique<Grooveloom>(setup);
    Grooveloom& app = *application;
    printStartupNotices(app, err);
    // Music without a style would be an empty file reported as a success.
    const bool needsStyle = type != "grs" && type != "txt";
    // Only .mid, .midi and .wav reach this check.
    if (needsStyle && app.styles.count() == 0) {
        err << noStylesReport(app);
        return 1;
    }
    // The command line has no one to ask: a metre conversion goes ahead.
    app.confirmConversion = [](const Llist<std::string>&, bool) { return true; };
    // The seed is set before the session opens and the style is applied, so every later random
    // draw follows from it.
    if (commandLine.seed) app.random.seed(*commandLine.seed);

    CommandLineSessionHost host(app, err);
    SessionFile session(app.core, app.options, app.styles, app.history, host, paths.samplesDir(), paths.documentsDir);
    // The chord chart names the session's folder, so the session is opened
    // by its full path.
    std::error_code ec;
    // lexically_normal drops "." and ".." parts, so "songs/../a.grs" run in /work becomes
    // "/work/a.grs". If absolute fails, the path is used exactly as given.
    std::string sessionPath = std::filesystem::absolute(commandLine.sessionPath, ec).lexically_normal().string();
    if (ec) sessionPath = commandLine.sessionPath;
    // A failed open returns 1 and prints nothing more here.
    if (!session.openSession(sessionPath)) return 1;

    if (commandLine.style) {
        if (!app.styles.contains(*commandLine.style)) {
            err << joinLines(SessionFile::styleNotFoundNotice(*commandLine.style));
            return 1;
        }
        // The style's tempo is set (unless the session locks it), nothing is redrawn, and a metre
        // conversion is allowed; confirmConversion always accepts it.
        app.applyStyle(*commandLine.style, true, false, true);
    }
    // This comes after the style so that --tempo overrides the style's own tempo.
    if (commandLine.tempo) app.core.setTempo(*commandLine.tempo);

    bool written = false;
    std::string reason;
    // Joins the target and the reason: "out.mid" with "disk full" gives "out.mid: disk full", and
    // an empty reason gives just "out.mid".
    const auto detail = [&target](const std::string& why) { return why.empty() ? target : target + ": " + why; };
    if (type == "grs") {
        written = SessionFile::writeFile(app.core, target, &reason);
        if (!written) err << joinLines(SessionFile::saveFailedReport(detail(reason)));
    } else if (type == "txt") {
        ChordNameSettings naming;
        // The chord names follow the session's sharp/flat mode and the options' visual transpose
        // and 7#5 notation, as the window shows them.
        naming.sharpFlatMode = app.core.sharpFlatMode;
        naming.visualTransposeKey = app.options.visualTranspose;
        naming.altNotation7s5 = app.options.altNotation_7s5;
        const ChordTextSession chart = ChordTextExport::fromCore(app.core, app.chordTypes, naming, session.fileName(),
                                                                 app.styles.currentStyle().name);
        written = ChordTextExport::write(
            target, ChordTextExport::exportChordsText(chart, ChordTextSettings::fromOptions(app.options)), &reason);
        if (!written) err << joinLines(SessionFile::saveFailedReport(detail(reason)));
    } else {
        MidiExportSettings settings = MidiExportSettings::fromOptions(app.options);
        // --midi-format overrides only the format; every other export setting comes from the
        // options.
        if (commandLine.midiFormat) settings.format = *commandLine.midiFormat;
        MidiExport exporter(app.midi, app.core, app.transport, app.band, app.instruments, app.styles.currentStyle());
        // Lets the exporter re-apply the session's style without changing the tempo, redrawing or
        // converting the metre.
        exporter.reapplyStyle = [&app] { app.applyStyle(-1, false, false, false); };
        if (type == "wav") {
            // The exporter renders the song and the callback writes the WAV file, filling `reason`
            // on failure; the failure is printed as a single line, not as a report.
            written = exporter.render(settings,
                                      [&](const RenderedSong& song) { return renderSongToWav(target, song, &reason); });
            if (!written) err << "grooveloom: cannot write " << target << ": " << reason << "\n";
        } else {
            written = exporter.exportFile(target, settings, &reason);
            if (!written) err << joinLines(MidiFileExport::exportFailedReport(detail(reason)));
        }
    }
    return written ? 0 : 1;
}
