// Paints Grooveloom's main display for a session (or the Style Programmer on
// its style) into a PNG, without a window or a sound device. Used by
// tools/screenshots.sh.
//
//   grooveloom-screenshot OUT.png [--session FILE] [--wide] [--scale N]
//                         [--play MS] [--visualizer KIND] [--select N]
//                         [--open style|tempo|key|chord:N|page:N|point:N]
//                         [--programmer TRACK]

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/Grooveloom.h"
#include "platform/gui/FreeTypeRasterizer.h"
#include "platform/gui/PngFile.h"
#include "ui/DisplayScene.h"
#include "ui/TFprogrammer.h"
#include "ui/toolkit/Limage.h"

namespace {

/// The image as the window shows it at a whole display scale: pixels
/// enlarged, text drawn again at the larger size.
Limage enlarge(const Limage& img, int factor) {
    Limage out;
    // The output is factor times larger on each side; for example, a 400 by 300 image at factor 2
    // gives 800 by 600, filled from the origin.
    out.create(img.width() * factor, img.height() * factor);
    Limage::enlarge(img, img.bounds(), 0, 0, factor, out);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // An output path is required. Usage errors exit with 2, and failures to open or write exit
    // with 1.
    if (argc < 2) {
        std::cerr << "usage: grooveloom-screenshot OUT.png [--session FILE] [--wide] [--scale N] [--play MS]"
                     " [--visualizer KIND] [--select N] [--open PANEL[:N]] [--programmer TRACK]\n";
        return 2;
    }
    const std::string out = argv[1];
    std::string session;
    bool wide = false;
    // A value of -1 marks visualizer, select and programmerTrack as not given, so 0 stays a valid
    // choice.
    int scale = 1, playMs = 0, visualizer = -1, select = -1, programmerTrack = -1;
    std::string open;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // This consumes the following argument so it is not read as a flag. A flag given last gets
        // an empty string, which atoi turns into 0.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--session") session = next();
        else if (a == "--wide") wide = true;
        else if (a == "--scale") scale = std::atoi(next().c_str());
        else if (a == "--play") playMs = std::atoi(next().c_str());
        else if (a == "--visualizer") visualizer = std::atoi(next().c_str());
        else if (a == "--select") select = std::atoi(next().c_str());
        else if (a == "--open") open = next();
        else if (a == "--programmer") programmerTrack = std::atoi(next().c_str());
        else {
            std::cerr << "grooveloom-screenshot: unknown argument " << a << "\n";
            return 2;
        }
    }
    // Scales outside 1 to 4 fall back to 1, including the 0 that a missing or non-numeric value
    // gives.
    if (scale < 1 || scale > 4) scale = 1;
    // The environment variable overrides the source data folder only when it is set and not empty.
    const char* dataDir = std::getenv("GROOVELOOM_DATA_DIR");
    DisplayScene scene(dataDir && *dataDir ? dataDir : GL_SOURCE_DATA_DIR, "", wide);
    if (!session.empty() && !scene.open(session)) {
        std::cerr << "grooveloom-screenshot: cannot open " << session << "\n";
        return 1;
    }
    if (visualizer >= 0) scene.engine().options.visualizeMode = visualizer;
    // This selects item N on the page of the slot currently shown.
    if (select >= 0) {
        GrCore& core = scene.engine().core;
        core.pageOfSlot(core.shownSlot).setSelected(select, true);
    }
    // Playback runs before painting, so the picture shows the state after that many milliseconds.
    if (playMs > 0) scene.play(playMs);
    FreeTypeRasterizer fonts;
    Limage img;
    // This path writes the programmer window's own image and returns, so --scale and --open have
    // no effect here. Negative tracks never get here, and large ones are clamped to the last
    // track.
    if (programmerTrack >= 0) {
        StyleProgrammer& programmer = scene.engine().programmer;
        TFprogrammer window(programmer, nullptr, fonts);
        programmer.selectTrack(std::min(programmerTrack, StyleFile::trackCount - 1));
        window.open();
        if (!PngFile::write(window.image(), out)) {
            std::cerr << "grooveloom-screenshot: cannot write " << out << "\n";
            return 1;
        }
        return 0;
    }
    scene.paint(img, fonts);
    if (!open.empty()) {
        // For example, "chord:3" gives kind "chord" and index 3, while "style" has no colon, so
        // the whole string is the kind and the index is -1. An unknown kind maps to
        // SelectorKind::None.
        const std::size_t colon = open.find(':');
        const std::string kind = open.substr(0, colon);
        const int index = colon == std::string::npos ? -1 : std::atoi(open.c_str() + colon + 1);
        const SelectorKind k = kind == "style"   ? SelectorKind::Style
                               : kind == "tempo" ? SelectorKind::Tempo
                               : kind == "key"   ? SelectorKind::KeyShift
                               : kind == "chord" ? SelectorKind::Chord
                               : kind == "page"  ? SelectorKind::Page
                               : kind == "point" ? SelectorKind::Point
                                                 : SelectorKind::None;
        scene.display().openSelector(k, index);
        // The whole display is painted again over the first image so the opened selector appears
        // in it.
        scene.display().paint(img, MainDisplay::Everything);
    }
    const Limage shown = scale > 1 ? enlarge(img, scale) : img;
    if (!PngFile::write(shown, out)) {
        std::cerr << "grooveloom-screenshot: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
