/*
 * Converts every page of a session between 4/4 and 3/4, asking first when going to 3/4 would leave
 * bars that cannot keep all their chords or points.
 */
#include "model/MeterConversion.h"

#include "model/PageMessages.h"

bool convertSessionMeter(std::span<GrPage> pages, bool toThreeFour, const ConfirmRequest& ask) {
    if (toThreeFour) {
        int chordConflicts = 0;
        int pointConflicts = 0;
        // Conflicts are totalled over all pages, so a single question covers the whole session.
        for (const GrPage& page : pages) {
            chordConflicts += page.countChordConflicts();
            pointConflicts += page.countPointConflicts();
        }
        if (chordConflicts + pointConflicts > 0) {
            if (!askUser(ask, meterConversionMessage(chordConflicts, pointConflicts), true)) return false;
            // This runs only after OK, so a cancel leaves every page untouched.
            for (GrPage& page : pages) page.resolveConflicts();
        }
    }
    convertAllPages(pages, toThreeFour);
    return true;
}

void convertAllPages(std::span<GrPage> pages, bool toThreeFour) {
    for (GrPage& page : pages) page.convertMeter(toThreeFour);
}
