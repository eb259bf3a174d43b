// Feeds arbitrary bytes to the session reader: it must reject or read them
// without crashing, hanging or leaking, and whatever it reads must be safe to
// play, write and read again. (Values are stored unescaped, so a note that
// looks like a tag may legitimately read back differently: only safety is
// checked here.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/SessionFile.h"
#include "model/GrCore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static GrCore fresh;
    GrCore core = fresh;
    std::string version;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!SessionFile::readText(core, text, version)) return 0;
    (void)SessionFile::versionValue(version);
    // What playback and the display ask of every session.
    (void)core.songLength();
    (void)core.locate(core.songLength() / 2);
    (void)core.sequenceText();
    const std::string written = SessionFile::writeText(core);
    GrCore again = fresh;
    if (!SessionFile::readText(again, written, version)) __builtin_trap();  // our own output is always a session
    return 0;
}
