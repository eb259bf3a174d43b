/*
 * Stores a session core as the text block `fileTag` and runs the New, Open, Save and Save As
 * flows. `SessionStream` is the single list of keys: one `exchange` both writes and reads them,
 * then upgrades older files and clamps what was read. `writeText`/`writeFile` and
 * `readText`/`readFile` wrap that stream, and reading always goes into a copy of the core. The
 * flows combine these with the host's dialogs and message boxes, the remembered folder in the
 * options and the history's modified mark. `openSession` starts from a silent `newSession`, so
 * keys a file lacks keep new-session values.
 */
#include "files/SessionFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "files/Options.h"
#include "files/format/AtomicFile.h"
#include "files/format/TextStream.h"
#include "model/GrCore.h"
#include "model/GrHistory.h"
#include "styles/Styles.h"

namespace {

/// The session block's keys, in writing order, over a session core.
class SessionStream : public TextStream {
public:
    // `version_` is the caller's string. It receives the file's version when reading and
    // `currentVersion` when writing.
    SessionStream(GrCore& core, std::string& version) : core_(core), version_(version) {}

    void exchange() override {
        // Set before the `value` call, so every written file carries `currentVersion`.
        if (isWriting()) version_ = SessionFile::currentVersion;
        // When reading, a missing or empty fileVersion counts as "1.1".
        if (!value("fileVersion", version_) || version_.empty()) version_ = "1.1";

        GrSessionMix& mix = core_.sessionMix;
        // Pairs each mix key with its field, so one `value` call serves all thirteen levels in
        // both directions. The list order is the writing order.
        for (auto [key, field] : {std::pair<const char*, double*>{"volDrums", &mix.volDrums},
                                  {"mixKick", &mix.mixKick},
                                  {"mixSnare", &mix.mixSnare},
                                  {"mixHihat", &mix.mixHihat},
                                  {"mixExtra", &mix.mixExtra},
                                  {"mixRide", &mix.mixRide},
                                  {"mixCrash", &mix.mixCrash},
                                  {"mixFxCym", &mix.mixFxCym},
                                  {"volBass", &mix.volBass},
                                  {"volChords", &mix.volChords},
                                  {"mixA", &mix.mixA},
                                  {"mixB", &mix.mixB},
                                  {"mixC", &mix.mixC}}) {
            value(key, *field);
        }

        value("style", core_.style);
        // The tempo goes through a local copy because the core exposes it only through `tempo` and
        // `setTempo`.
        int bpm = core_.tempo();
        value("bpm", bpm);
        if (isReading()) core_.setTempo(bpm);  // clamps to 20..220
        value("key", core_.key);
        value("sharpFlatMode", core_.sharpFlatMode);
        value("loopStart", core_.loopStart);
        value("loopEnd", core_.loopEnd);
        // The enum goes through an int because the stream exchanges a plain number.
        int loopMode = static_cast<int>(core_.loopMode);
        value("loopMode", loopMode);
        value("loopRegionActive", core_.loopRegionActive);
        if (isReading()) {
            // Worked example for a file older than 2.0: a stored loopMode of 5 is first cut to 2,
            // which then reads as loopRegionActive true with loopMode 0. A stored 1 gives region
            // inactive and mode 1.
            if (loopMode > 2) loopMode = 2;
            // Before version 2 "Repeat Off" stood for playing the loop region.
            if (textToFloat(version_, '.') < 2.0) {
                core_.loopRegionActive = loopMode == 2;
                if (loopMode == 2) loopMode = 0;
            }
            core_.loopMode = static_cast<LoopMode>(loopMode);
        }
        value("fadeOutMode", core_.fadeOutMode);
        value("autoCymbal", core_.autoCymbal);
        value("autoCymbal_nthBar", core_.autoCymbal_nthBar);
        value("cymbalOnPageStart", core_.cymbalOnPageStart);
        value("rewindStyleInLoops", core_.rewindStyleInLoops);
        value("restartStyleOnPageChange", core_.restartStyleOnPageChange);
        // Whether rootlessVoicing was in the file at all tells an older file apart from one that
        // chose these values.
        const bool voicingStored = value("rootlessVoicing", core_.rootlessVoicing);
        value("rootlessVoicing_slashChords", core_.rootlessVoicing_slashChords);
        value("rootlessVoicing_noBass", core_.rootlessVoicing_noBass);
        value("drop2Voicing", core_.drop2Voicing);
        value("defaultVoiceLeadingOffset", core_.defaultVoiceLeadingOffset);
        if (isReading() && !voicingStored) {
            // Files from before the voicing settings sound as they always did.
            core_.rootlessVoicing = true;
            core_.rootlessVoicing_slashChords = false;
            core_.rootlessVoicing_noBass = false;
            core_.drop2Voicing = false;
            core_.defaultVoiceLeadingOffset = 0;
        }

        // Each page is a nested block named "chord page 0", "chord page 1" and so on.
        for (int i = 0; i < GrCore::pageCount; ++i) {
            object("chord page " + std::to_string(i), core_.pages[static_cast<std::size_t>(i)]);
        }
        intList("pageSlots", core_.pageSequence);
        // Runs only when reading, right after the page sequence and loop values it checks have
        // been read.
        if (isReading()) keepWithinLimits();
        textList("sessionNotes", core_.sessionNotes);
        for (int i = 0; i < GrCore::linkCount; ++i)
            value("sessionLink" + std::to_string(i), core_.sessionLinks[static_cast<std::size_t>(i)]);
    }

private:
    // What a file may hold is any integer; the song is kept within what the
    // program itself makes, so no file costs more than the largest song.
    void keepWithinLimits() {
        // The slot list is cut from the end to `maxSlots`. An index outside 0..pageCount-1 becomes
        // page 0, and an empty list gets one slot, so the song always names at least one page.
        Llist<int>& slots = core_.pageSequence;
        while (slots.count() > GrCore::maxSlots) slots.remove(slots.top());
        for (int i = 0; i <= slots.top(); ++i) {
            if (slots.get(i) < 0 || slots.get(i) >= GrCore::pageCount) slots.at(i) = 0;
        }
        if (slots.empty()) slots.add(0);
        // Loop bounds may be -1 or any bar of the longest song: `maxSlots` × `maxBars` − 1.
        const int lastBar = GrCore::maxSlots * GrPage::maxBars - 1;
        core_.loopStart = std::clamp(core_.loopStart, -1, lastBar);
        core_.loopEnd = std::clamp(core_.loopEnd, -1, lastBar);
        // Wraps any integer into 0..11: -1 becomes 11 and 14 becomes 2.
        core_.key = ((core_.key % 12) + 12) % 12;
        // Fade-out: up to 16 bars, up to 30 seconds, or from the last point.
        if (core_.fadeOutMode != GrCore::fadeFromLastPoint) core_.fadeOutMode = std::clamp(core_.fadeOutMode, -16, 30);
        core_.autoCymbal_nthBar = std::clamp(core_.autoCymbal_nthBar, 0, 32);
    }

    GrCore& core_;
    std::string& version_;
};

// A report: the title, the particular reason when known, then the usual ones.
Llist<std::string> report(const char* title, const std::string& detail, std::initializer_list<const char*> reasons) {
    // Lays out the title, a blank line, then the detail and a blank line when a detail is given,
    // then the reasons. Empty reason strings are skipped.
    Llist<std::string> lines;
    lines.add(title);
    lines.add("");
    if (!detail.empty()) {
        lines.add(detail);
        lines.add("");
    }
    lines.add("Possible reasons include:");
    for (const char* reason : reasons)
        if (*reason) lines.add(std::string("- ") + reason);
    return lines;
}

// Unlike `baseName`, this drops the slash: "/a/b.grs" gives "/a", and a path without a slash gives
// "".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Any error, such as a missing folder or one that cannot be listed, ends the loop with false. With
// source 2 the dialog then starts in the samples folder.
bool folderHasSessions(const std::string& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".grs") return true;
    }
    return false;
}

// `weakly_canonical` resolves "." and ".." and the existing part of the path, so two spellings of
// one folder compare equal. On error the text is returned as given.
std::string normalFolder(const std::string& folder) {
    std::error_code ec;
    auto path = std::filesystem::weakly_canonical(folder, ec);
    return ec ? folder : path.string();
}

}  // namespace

SessionFile::SessionFile(GrCore& core, Options& options, const Styles& styles, GrHistory& history, SessionHost& host,
                         std::string samplesFolder, std::string documentsFolder)
    : core_(core),
      options_(options),
      styles_(styles),
      history_(history),
      host_(host),
      samplesFolder_(std::move(samplesFolder)),
      documentsFolder_(std::move(documentsFolder)) {}

NewSessionDefaults SessionFile::newSessionDefaults(const Options& options) {
    NewSessionDefaults defaults;
    defaults.defaultStyle = options.defaultStyle;
    defaults.flatNotesByDefault = options.flatNotesByDefault;
    defaults.rootlessVoicing = options.default_rootlessVoicing;
    defaults.rootlessVoicing_slashChords = options.default_rootlessVoicing_slashChords;
    defaults.rootlessVoicing_noBass = options.default_rootlessVoicing_noBass;
    defaults.drop2Voicing = options.default_drop2Voicing;
    defaults.defaultVoiceLeadingOffset = options.default_defaultVoiceLeadingOffset;
    return defaults;
}

// --- Stored form ----------------------------------------------------------

std::string SessionFile::writeText(GrCore& core) {
    // `version` only satisfies the stream's reference. The stream itself writes `currentVersion`.
    std::string version;
    SessionStream stream(core, version);
    return saveToText(stream, fileTag);
}

bool SessionFile::writeFile(GrCore& core, const std::string& path, std::string* error) {
    const std::string text = writeText(core);
    // What cannot be opened again is not written: the session stays unsaved.
    if (text.size() > maxFileBytes) {
        if (error)
            *error =
                "the session is too large to be opened again (more than " + std::to_string(maxFileBytes) + " bytes)";
        return false;
    }
    return writeFileAtomically(path, text, error);
}

bool SessionFile::readText(GrCore& core, std::string_view text, std::string& version) {
    // Read into a copy, so a damaged file leaves the session as it was.
    GrCore loaded = core;
    std::string loadedVersion;
    SessionStream stream(loaded, loadedVersion);
    // A file cut short has lost its closing line (and perhaps more): it is
    // damaged, not an empty session.
    if (!loadWholeTextInPlace(stream, fileTag, text)) return false;
    core = std::move(loaded);
    version = loadedVersion;
    return true;
}

bool SessionFile::readFile(GrCore& core, const std::string& path, std::string& version, ReadResult* why) {
    std::string contents;
    ReadResult read = readFileChecked(path, contents, maxFileBytes);
    // A file that reads but does not parse is reported as unreadable, with a reason.
    if (read.ok() && !readText(core, contents, version)) read = {ReadStatus::unreadable, "not a session, or damaged"};
    if (why) *why = read;
    return read.ok();
}

// Worked example: "2.10" gives parts {2,10} and 20000010, while "2.6" gives 20000006. Each part is
// capped at 1000000, so major × 10^7 cannot overflow and always outweighs the minor part. "3"
// gives 30000000.
long long SessionFile::versionValue(const std::string& version) {
    // Major and minor compared as numbers: "2.10" is newer than "2.6", "10.0"
    // newer than "3"; a text that does not start with a number counts as 0.
    long long parts[2] = {0, 0};
    std::size_t at = 0;
    for (long long& part : parts) {
        const std::size_t start = at;
        while (at < version.size() && version[at] >= '0' && version[at] <= '9') {
            part = std::min(part * 10 + (version[at] - '0'), 1000000LL);
            ++at;
        }
        // Stops at the end of the text, at a non-digit start or at any character other than '.',
        // so "2.6b" reads as 2.6.
        if (at == start || at >= version.size() || version[at] != '.') break;
        ++at;
    }
    return parts[0] * 10000000LL + parts[1];
}

// --- Reports --------------------------------------------------------------

Llist<std::string> SessionFile::fileNotFoundReport(const std::string& detail) {
    return report("File not found.", detail,
                  {"File deleted, renamed, or moved to another location.",
                   "Non-English characters in file name or (parent) folder names."});
}

Llist<std::string> SessionFile::openFailedReport(const std::string& detail) {
    return report("Failed to open file.", detail,
                  {"Invalid file format.", "Non-English characters in file.", "File not accessible."});
}

Llist<std::string> SessionFile::saveFailedReport(const std::string& detail) {
    return report("Failed to save file.", detail,
                  {"The file is being used by another application.",
                   "Non-English characters in file name or (parent) folder names.",
                   "Not enough space on the disk or no write access."});
}

Llist<std::string> SessionFile::higherVersionNotice(const std::string& fileVersion, const std::string& address) {
    Llist<std::string> lines;
    lines.add("This file has been created with a higher version (v" + fileVersion + ") of " + "Grooveloom" +
              " than you are currently running (v" + currentVersion + ").");
    lines.add(std::string("Grooveloom") +
              " can still open the file, but note that some musical elements or functions may be different or "
              "missing.");
    lines.add("Please update your software at " + address + " to take advantage of the latest features.");
    return lines;
}

Llist<std::string> SessionFile::waltzNotice() {
    Llist<std::string> lines;
    for (const char* line :
         {"The session you are opening is saved in 'Waltz' style with version 1.1 of Grooveloom. The time "
          "signature of this style",
          "has changed from 6/4 to 3/4 due to standardization, made necessary by the addition of several new 3/4 "
          "music styles.",
          "In addition, chords are aligned to beats in 3/4 too, so extra conversion may be needed.", "",
          "Please do one of the following:", "",
          "A. Resize the chords as required by your music and then save the session.", "or",
          "B. Send your session file to us and we will convert it for you.", "",
          "We are sorry for the inconvenience. There will be no similar problems in the future. Thank you."}) {
        lines.add(line);
    }
    return lines;
}

Llist<std::string> SessionFile::styleNotFoundNotice(int style) {
    Llist<std::string> lines;
    lines.add("Music style " + std::to_string(style) + " not found.");
    return lines;
}

// --- Flows ----------------------------------------------------------------

std::string SessionFile::saveChangesQuestion() const {
    // Worked example: "/x/My Song.grs" gives "Save changes to session My Song?". A dot at position
    // 0 is kept, and with no file the question is "Save changes to session?".
    std::string question = "Save changes to session";
    if (!fileName_.empty()) {
        std::string name = baseName(fileName_);
        const auto dot = name.find_last_of('.');
        if (dot != std::string::npos && dot > 0) name.erase(dot);
        question += " " + name;
    }
    return question + "?";
}

bool SessionFile::confirmDiscard() {
    // No question is asked when the warning is off, when the history holds at most one entry or
    // when nothing is modified.
    if (!options_.warnSessionDelete || history_.entryCount() <= 1 || !history_.modified) return true;
    switch (host_.askSaveChanges(saveChangesQuestion())) {
        case SaveChangesAnswer::Yes:
            // Going on after a failed or cancelled save would lose the song.
            return saveSession();
        case SaveChangesAnswer::No: return true;
        case SaveChangesAnswer::Cancel: break;
    }
    return false;
}

// `silent` skips the questions, the refresh and the history reset. `openSession` uses it twice
// around loading. Playback is stopped before the core is replaced.
bool SessionFile::newSession(bool silent) {
    if (!silent && (!confirmDiscard() || !host_.confirmStyleEdits())) return false;
    host_.stopPlayback();
    version_ = currentVersion;
    fileName_.clear();
    core_.newSession(newSessionDefaults(options_));
    host_.sessionReset();
    if (!silent) {
        host_.refresh();
        history_.reset("[New session]");
    }
    return true;
}

std::string SessionFile::dialogStartFolder() const {
    return options_.lastSessionFolder.empty() ? documentsFolder_ : options_.lastSessionFolder;
}

bool SessionFile::isInSamplesFolder(const std::string& path) const {
    if (samplesFolder_.empty()) return false;
    const std::string samples = normalFolder(samplesFolder_);
    const std::string folder = normalFolder(folderOf(path));
    // The "/" suffix keeps a sibling like "/Samples2" from counting as inside "/Samples".
    return folder == samples || folder.rfind(samples + "/", 0) == 0;
}

bool SessionFile::load(const std::string& path, ReadResult& why) {
    std::string version;
    if (!readFile(core_, path, version, &why)) return false;
    version_ = version;
    return true;
}

bool SessionFile::openSession(const std::string& requested, int source) {
    if (!confirmDiscard() || !host_.confirmStyleEdits()) return false;
    std::string path = requested;
    if (path.empty()) {
        std::string folder = dialogStartFolder();
        bool fromSamples = false;
        // Source 1 always starts in the samples folder. Source 2 does so only when the usual start
        // folder holds no .grs file.
        if (source == 1 || (source == 2 && !folderHasSessions(folder))) {
            folder = rememberedSamplesFolder_.empty() ? samplesFolder_ : rememberedSamplesFolder_;
            fromSamples = true;
        }
        path = host_.chooseFileToOpen({"Open", fileFilter, folder, fileName_});
        if (path.empty()) return false;
        // A folder chosen from a samples dialog is never stored in the options. A folder inside
        // the samples folder is remembered only for this run.
        if (!fromSamples) {
            options_.lastSessionFolder = folderOf(path);
        } else if (isInSamplesFolder(path)) {
            rememberedSamplesFolder_ = folderOf(path);
        }
    } else {
        struct stat info {};
        // Only a missing file or path component counts as not found and drops the recent entry.
        // Other stat errors go on to `load`, which reports them.
        if (::stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
            host_.removeRecentFile(path);
            host_.show(fileNotFoundReport(path));
            return false;
        }
        if (!isInSamplesFolder(path)) options_.lastSessionFolder = folderOf(path);
    }

    // A silent new session comes first, because `readText` keeps the values of keys the file
    // lacks.
    newSession(true);
    fileName_ = path;
    ReadResult why;
    if (!load(path, why)) {
        // `readText` left the core as it was, but `fileName_` already names the failed file. A
        // second new session clears it and resets `version_`.
        newSession(true);
        host_.refresh();
        history_.reset("[New session]");
        if (why.status == ReadStatus::missing) {
            host_.removeRecentFile(path);
            host_.show(fileNotFoundReport(path));
        } else {
            host_.show(openFailedReport(path + ": " + why.reason));
        }
        return false;
    }
    host_.addRecentFile(path);
    // Shown for a file written as "1.1" whose style number is 26.
    if (version_ == "1.1" && core_.style == 26) host_.show(waltzNotice());
    if (versionValue(version_) > versionValue(currentVersion)) {
        host_.show(higherVersionNotice(version_, updateAddress_));
        // After the notice the session counts as the current version, so `version()` reports
        // `currentVersion`.
        version_ = currentVersion;
    }
    if (!styles_.contains(core_.style)) {
        host_.show(styleNotFoundNotice(core_.style));
        // Falls back to the first listed style when any exist. With none, the unknown number is
        // kept.
        if (styles_.count() > 0) core_.style = styles_.headerAt(0).styleNumber;
    }
    host_.applySessionStyle();
    host_.refresh();
    history_.reset("[Open session]");
    return true;
}

bool SessionFile::saveSession() {
    // A session without a file goes to Save As, which calls back here once a name is chosen.
    if (fileName_.empty()) return saveSessionAs();
    std::string error;
    if (!writeFile(core_, fileName_, &error)) {
        // The mark stays, so quitting still asks before the song is lost.
        host_.show(saveFailedReport(fileName_ + ": " + error));
        return false;
    }
    history_.markSaved();
    return true;
}

bool SessionFile::saveSessionAs() {
    std::string path = host_.chooseFileToSave({"Save As", fileFilter, dialogStartFolder(), baseName(fileName_)});
    if (path.empty()) return false;
    // ".grs" is added only when the base name has no dot: "song" becomes "song.grs", while
    // "song.v2" stays as it is.
    if (baseName(path).find('.') == std::string::npos) path += ".grs";
    // The name is taken before writing, so even a failed save leaves the chosen file as the
    // session's file.
    fileName_ = path;
    options_.lastSessionFolder = folderOf(path);
    host_.addRecentFile(path);
    const bool saved = saveSession();
    // Refreshes whatever the result, so the title shows the new name.
    host_.refresh();
    return saved;
}
