/*
 * Builds the message-box texts for the page and metre dialogs, one list element per line. Counts
 * are written with `intToText`, and each sentence switches between singular and plural forms
 * depending on whether its count is 1.
 */
#include "model/PageMessages.h"

#include "files/format/TextConvert.h"

namespace {

// The lower-case form of "Arrangement Point" used inside sentences.
const std::string pointWord = "arrangement point";

}  // namespace

// The 16-bar limit is written into the text through `intToText`.
Llist<std::string> pasteCapacityMessage() {
    Llist<std::string> lines;
    lines.add("There is not enough free space on this page to paste the selected chords.");
    lines.add("A page can hold maximum " + intToText(16) + " bars. Please select another page.");
    return lines;
}

Llist<std::string> presetCapacityMessage() {
    Llist<std::string> lines;
    lines.add("There is not enough free space on actual page to add this chord progression.");
    return lines;
}

Llist<std::string> clipboardConflictMessage(int chordConflicts, int pointConflicts) {
    Llist<std::string> lines;
    lines.add("The clipboard content was created with a music style in 4/4 time. ");
    lines.add("");
    if (chordConflicts > 0) {
        // A count of 1 gives "One chord has" and a count of 3 gives "3 chords have".
        const std::string subject = chordConflicts == 1 ? "One chord has" : intToText(chordConflicts) + " chords have";
        lines.add(subject + " to be deleted in order to align the chords in the actual 3/4 time.");
    }
    // The point sentence appears only with a nonzero count, built like the chord sentence from
    // `pointWord`.
    if (pointConflicts > 0) {
        const std::string subject =
            pointConflicts == 1 ? "One " + pointWord + " has" : intToText(pointConflicts) + " " + pointWord + "s have";
        lines.add(subject + " to be deleted in order to align the " + pointWord + "s in the actual 3/4 time.");
    }
    return lines;
}

Llist<std::string> meterConversionMessage(int chordConflicts, int pointConflicts) {
    // `where(1)` gives "is one location" and `where(2)` gives "are 2 locations"; `bars` and
    // `article` pick the matching singular or plural wording.
    const auto where = [](int count) {
        return count == 1 ? std::string("is one location") : "are " + intToText(count) + " locations";
    };
    const auto bars = [](int count) { return std::string(count == 1 ? "that bar" : "each of these bars"); };
    const auto article = [](int count) { return std::string(count == 1 ? "the" : "each"); };

    Llist<std::string> lines;
    lines.add("CONVERTING MUSIC TO 3/4 TIME SIGNATURE");
    lines.add("");
    if (chordConflicts > 0) {
        lines.add("There " + where(chordConflicts) +
                  " in your chord progression where 4 chords are found within a single bar.");
        lines.add("Since chord changes are aligned to beats, one chord has to be deleted in " + bars(chordConflicts) +
                  " in order");
        lines.add("to convert your chord progression to 3/4 time signature.");
    }
    // The blank separator line appears only when both paragraphs are present.
    if (chordConflicts > 0 && pointConflicts > 0) lines.add("");
    if (pointConflicts > 0) {
        lines.add("There " + where(pointConflicts) + " in your music where too many " + pointWord +
                  "s are found within a single bar.");
        lines.add("Since " + pointWord + "s are aligned to beats, one " + pointWord + " has to be deleted in " +
                  bars(pointConflicts) + " in order");
        lines.add("to convert your music to 3/4 time signature.");
    }
    lines.add("");
    // An empty part drops out of the closing sentence. With 2 chord conflicts and none for points,
    // it reads "Clicking OK will delete the second chord in each problematic bar."
    const std::string chordPart =
        chordConflicts > 0 ? "the second chord in " + article(chordConflicts) + " problematic bar" : "";
    const std::string pointPart =
        pointConflicts > 0 ? "one " + pointWord + " in " + article(pointConflicts) + " problematic bar" : "";
    // " and " joins the two parts only when both counts are positive.
    lines.add("Clicking OK will delete " + chordPart + (chordConflicts > 0 && pointConflicts > 0 ? " and " : "") +
              pointPart + ".");
    return lines;
}
