/*
 * Checks the switching of a session's pages between 4/4 and 3/4 time, and the exact wording of the
 * page messages. convertSessionMeter takes the pages, a direction flag and a ConfirmRequest
 * callback. Here true converts towards 3/4 and false converts back. The tests count calls to the
 * callback to show that it is asked only when chords or arrangement points must be deleted, that
 * it is asked once for all pages, and that a refusal leaves every page untouched and returns
 * false. The message tests compare the full text, joined by joinLines, including singular and
 * plural wording.
 */
#include "model/MeterConversion.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "PageBuilders.h"
#include "files/format/TextStream.h"
#include "model/PageMessages.h"

namespace {

TEST(MeterConversionTest, SessionWithoutConflictsConvertsWithoutAsking) {
    // Only pages 0 and 5 are filled and the rest stay default, so conversion must pass over empty
    // pages.
    std::array<GrPage, 36> pages;
    pages[0] = pageOf({24, 24});
    // Chords of 12 and 36 with an arrangement point at 36; the test expects the point to move to
    // 32 in 3/4 and back to 36.
    pages[5] = pageOf({12, 36}, {36});
    int asked = 0;
    const ConfirmRequest ask = [&asked](const Llist<std::string>&, bool) {
        ++asked;
        return false;
    };
    EXPECT_TRUE(convertSessionMeter(pages, true, ask));
    EXPECT_EQ(asked, 0);
    // The expected lengths fit a bar of 48 with beats of 12 in 4/4 and 16 in 3/4: chords starting
    // on beats 0 and 2 become 32 and 16.
    EXPECT_EQ(lengthsOf(pages[0]), (std::vector<int>{32, 16}));
    EXPECT_EQ(pages[5].pointAt(0).pos, 32);
    // Converting back with false restores the 4/4 lengths and the point exactly, so a session
    // without conflicts round-trips.
    EXPECT_TRUE(convertSessionMeter(pages, false, ask));
    EXPECT_EQ(lengthsOf(pages[0]), (std::vector<int>{24, 24}));
    EXPECT_EQ(pages[5].pointAt(0).pos, 36);
    EXPECT_EQ(asked, 0);
}

TEST(MeterConversionTest, ConflictsAskOnceOverAllPages) {
    std::array<GrPage, 36> pages;
    // The first bar holds four one-beat chords, which three beats cannot hold.
    pages[1] = pageOf({12, 12, 12, 12, 48});
    // Two more crowded bars and three points in one bar; together with page 1 these are the three
    // chord bars and the one point bar that the message counts.
    pages[2] = pageOf({12, 12, 12, 12, 12, 12, 12, 12}, {12, 24, 36});
    // Copy kept so the test can show that a refusal changes nothing.
    const std::array<GrPage, 36> original = pages;

    std::vector<std::string> questions;
    bool answer = false;
    const ConfirmRequest ask = [&](const Llist<std::string>& lines, bool withCancel) {
        EXPECT_TRUE(withCancel);
        questions.push_back(joinLines(lines));
        return answer;
    };
    EXPECT_FALSE(convertSessionMeter(pages, true, ask));
    EXPECT_EQ(pages, original);
    // One question covers every conflicting page.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], joinLines(meterConversionMessage(3, 1)));

    answer = true;
    EXPECT_TRUE(convertSessionMeter(pages, true, ask));
    // One chord of the crowded bar is deleted, and the remaining three take a beat of 16 each.
    EXPECT_EQ(lengthsOf(pages[1]), (std::vector<int>{16, 16, 16, 48}));
    EXPECT_EQ(lengthsOf(pages[2]), (std::vector<int>{16, 16, 16, 16, 16, 16}));
    // Of the points at 12, 24 and 36, one is deleted and the other two sit on the 3/4 beats 16 and
    // 32.
    EXPECT_EQ(pages[2].pointCount(), 2);
    EXPECT_EQ(pages[2].pointAt(0).pos, 16);
    EXPECT_EQ(pages[2].pointAt(1).pos, 32);
}

TEST(MeterConversionTest, PresetPutOnAThreeFourSessionKeepsOtherPagesReversible) {
    std::array<GrPage, 3> pages;
    pages[0] = pageOf({12, 36, 36, 12});
    // An empty ConfirmRequest is passed because this page has no conflicts, so nothing must be
    // asked.
    ASSERT_TRUE(convertSessionMeter(pages, true, {}));
    EXPECT_EQ(lengthsOf(pages[0]), (std::vector<int>{16, 32, 32, 16}));
    pages[1] = pageOf({24, 24});
    // Page 0 is already in 3/4 and must stay as it is; only page 1, built in 4/4, is converted.
    convertAllPages(pages, true);
    EXPECT_EQ(lengthsOf(pages[0]), (std::vector<int>{16, 32, 32, 16}));
    EXPECT_EQ(lengthsOf(pages[1]), (std::vector<int>{32, 16}));
    // Going back to 4/4 restores both pages, including the one added after the first conversion.
    ASSERT_TRUE(convertSessionMeter(pages, false, {}));
    EXPECT_EQ(lengthsOf(pages[0]), (std::vector<int>{12, 36, 36, 12}));
    EXPECT_EQ(lengthsOf(pages[1]), (std::vector<int>{24, 24}));
}

TEST(PageMessagesTest, ClipboardConflictMessageNamesChordsAndPoints) {
    // Each case gives chord and point counts with the full expected text. A zero count leaves its
    // line out, and a count of one is spelled "One".
    const struct {
        int chords;
        int points;
        const char* text;
    } cases[] = {
        {1, 0,
         "The clipboard content was created with a music style in 4/4 time. \n\n"
         "One chord has to be deleted in order to align the chords in the actual 3/4 time.\n"},
        {3, 2,
         "The clipboard content was created with a music style in 4/4 time. \n\n"
         "3 chords have to be deleted in order to align the chords in the actual 3/4 time.\n"
         "2 arrangement points have to be deleted in order to align the arrangement points in the actual 3/4 time.\n"},
        {0, 1,
         "The clipboard content was created with a music style in 4/4 time. \n\n"
         "One arrangement point has to be deleted in order to align the arrangement points in the actual 3/4 "
         "time.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.chords) + " " + std::to_string(c.points));
        EXPECT_EQ(joinLines(clipboardConflictMessage(c.chords, c.points)), c.text);
    }
}

TEST(PageMessagesTest, ConversionMessageForChordsPointsOrBoth) {
    // A count of one reads "one location" and "that bar", a larger count gives the number and
    // "each of these bars", and the closing line names only the kinds that have conflicts.
    EXPECT_EQ(joinLines(meterConversionMessage(1, 0)),
              "CONVERTING MUSIC TO 3/4 TIME SIGNATURE\n"
              "\n"
              "There is one location in your chord progression where 4 chords are found within a single bar.\n"
              "Since chord changes are aligned to beats, one chord has to be deleted in that bar in order\n"
              "to convert your chord progression to 3/4 time signature.\n"
              "\n"
              "Clicking OK will delete the second chord in the problematic bar.\n");
    EXPECT_EQ(joinLines(meterConversionMessage(0, 2)),
              "CONVERTING MUSIC TO 3/4 TIME SIGNATURE\n"
              "\n"
              "There are 2 locations in your music where too many arrangement points are found within a single bar.\n"
              "Since arrangement points are aligned to beats, one arrangement point has to be deleted in each of "
              "these bars in order\n"
              "to convert your music to 3/4 time signature.\n"
              "\n"
              "Clicking OK will delete one arrangement point in each problematic bar.\n");
    EXPECT_EQ(joinLines(meterConversionMessage(3, 1)),
              "CONVERTING MUSIC TO 3/4 TIME SIGNATURE\n"
              "\n"
              "There are 3 locations in your chord progression where 4 chords are found within a single bar.\n"
              "Since chord changes are aligned to beats, one chord has to be deleted in each of these bars in order\n"
              "to convert your chord progression to 3/4 time signature.\n"
              "\n"
              "There is one location in your music where too many arrangement points are found within a single "
              "bar.\n"
              "Since arrangement points are aligned to beats, one arrangement point has to be deleted in that bar "
              "in order\n"
              "to convert your music to 3/4 time signature.\n"
              "\n"
              "Clicking OK will delete the second chord in each problematic bar and one arrangement point in the "
              "problematic bar.\n");
}

TEST(PageMessagesTest, CapacityMessages) {
    EXPECT_EQ(joinLines(pasteCapacityMessage()),
              "There is not enough free space on this page to paste the selected chords.\n"
              "A page can hold maximum 16 bars. Please select another page.\n");
    EXPECT_EQ(joinLines(presetCapacityMessage()),
              "There is not enough free space on actual page to add this chord progression.\n");
}

}  // namespace
