// The text entry controls and the drawn file dialog with the real font. When
// GL_PICTURE_DIR is set, the pictures are also written there (PPM) to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "files/TempFolder.h"
#include "platform/gui/FreeTypeRasterizer.h"
#include "toolkit/FakeWindowSystem.h"
#include "ui/toolkit/ControlHost.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Painter.h"
#include "ui/toolkit/TextEdit.h"
#include "ui/toolkit/TextServices.h"

namespace {

// Does nothing unless GL_PICTURE_DIR is set. Otherwise it writes a P6 PPM with width × 3 bytes per
// row.
void keep(const Limage& image, const std::string& name) {
    const char* dir = std::getenv("GL_PICTURE_DIR");
    if (!dir) return;
    std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << image.width() << " " << image.height() << "\n255\n";
    for (int y = 0; y < image.height(); ++y) out.write(reinterpret_cast<const char*>(image.row(y)), image.width() * 3);
}

/// Pixels inside `r` that differ from `background`.
int inked(const Limage& image, const Rect& r, int background) {
    // Both right and bottom edges are included. For example, Rect::make(20, 20, 200, 34) covers
    // 181 × 15 = 2715 pixels, so any count is at most that.
    int n = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) n += image.pixel(x, y) != background;
    return n;
}

}  // namespace

TEST(TextEntryPicturesTest, EditorsAndListBoxDrawTheirTextSelectionAndCaret) {
    FreeTypeRasterizer fonts;
    ASSERT_TRUE(fonts.valid());
    ManualClock clock;
    ControlHost host(clock);
    LocalTextServices services;
    Limage image;
    image.create(420, 260);
    // A grey host background that differs from the controls' own fields.
    host.paintBackground = [](Painter& p) { p.fill(Colours::make(80, 80, 80)); };

    TextEdit line(fonts, services, false);
    line.setRect(Rect::make(16, 16, 403, 37));
    line.setMaxLength(80);
    host.add(line);
    host.setFocus(&line);
    // The text holds an em dash and ñ, which are multi-byte in UTF-8, so the line must measure and
    // draw non-ASCII glyphs.
    host.textInput("1 2 2 3 [4 5] x2 — señor");
    InputState ctrlShift;
    ctrlShift.ctrl = ctrlShift.shift = true;
    // Ctrl+Shift+Left extends the selection back over the last word, leaving the caret at the
    // word's start. The band check below counts from there.
    host.keyDown(KeyCode::left, ctrlShift);

    TextEdit notes(fonts, services, true);
    notes.setRect(Rect::make(16, 48, 203, 243));
    notes.setText("Verse: play softly\nChorus: full band\n\nBridge — only bass and drums,\nthen a fill");
    host.add(notes);

    ListBox list(fonts, clock);
    list.setRect(Rect::make(216, 48, 403, 163));
    std::vector<std::string> items;
    for (const char* s : {" I - IV - V - I", " ii - V - I", " I - vi - IV - V", " Twelve-bar blues", " Minor blues",
                          " Andalusian cadence", " Circle of fifths", " I - V - vi - IV", " Doo-wop"})
        items.push_back(s);
    list.setItems(items);
    // Row 2 is selected while the line editor keeps the focus, so the list draws it in its
    // inactive selection colour.
    list.select(2);
    host.add(list);
    host.invalidateAll();
    host.present(image, &fonts, nullptr);
    keep(image, "text-entry");

    // Letters inked in each, the selection band behind the last word, the caret.
    EXPECT_GT(inked(image, Rect::make(20, 20, 200, 34), TextEdit::backgroundColour), 50);
    // Thresholds of 50 and 100 differing pixels show that glyphs were drawn, without pinning the
    // exact rendering.
    EXPECT_GT(inked(image, Rect::make(20, 52, 200, 120), TextEdit::backgroundColour), 100);
    // caretRect is in the editor's own coordinates, so it is moved by the editor's 16, 16 origin
    // to get image coordinates.
    const Rect caret = line.caretRect().offset(16, 16);
    EXPECT_EQ(image.pixel(caret.left, caret.top + 2), TextEdit::textColour);
    int band = 0;
    // Counts selection-coloured pixels on one row, from the caret to the editor's right edge at
    // 403.
    for (int x = caret.left; x < 403; ++x) band += image.pixel(x, caret.top + 1) == TextEdit::selectionColour;
    EXPECT_GT(band, 10);
    // Row 2's y is the list top 48, plus the padding, plus two row heights, plus 1 to land inside
    // the row.
    const int row2 = 48 + ListBox::padding + 2 * list.rowHeight() + 1;
    EXPECT_EQ(image.pixel(300, row2), ListBox::inactiveSelectionColour);
}

TEST(TextEntryPicturesTest, FileDialogDrawsItsPartsWithTheRealFont) {
    FreeTypeRasterizer fonts;
    ASSERT_TRUE(fonts.valid());
    TempFolder folder;
    // Three folders and four files. lyrics.txt has no grs extension, so the filter can leave it
    // out of the list.
    for (const char* d : {"Songs", "Band practice", "Gigs 2026"}) std::filesystem::create_directory(folder.file(d));
    for (const char* f : {"Songs/Autumn.grs", "Songs/blues in G.grs", "Songs/Bossa étude.grs", "Songs/lyrics.txt"})
        std::ofstream(folder.file(f)) << "x";
    FakeWindowSystem windows;
    LocalTextServices services;
    ManualClock clock;
    FileDialog dialog(windows, fonts, services, clock, {});
    FileDialogSetup request;
    request.save = true;
    request.title = "Save As";
    request.filterName = "Grooveloom Session";
    request.extension = "grs";
    request.folder = folder.file("Songs");
    request.proposedName = "Autumn.grs";
    // The three named places all point inside the temporary folder, so the dialog reads only what
    // this test created.
    FileDialogModel model(request, "",
                          {{"Home", folder.path()}, {"Documents", folder.path()}, {"Samples", folder.file("Songs")}});
    dialog.prepare(model);
    dialog.fileList().select(0);
    dialog.present();
    keep(dialog.image(), "file-dialog");

    const Limage& image = dialog.image();
    // The title must put over 30 non-band pixels into its corner of the band.
    EXPECT_GT(inked(image, Rect::make(12, 4, 120, 20), FileDialog::bandColour), 30);  // the title
    const Rect files = dialog.fileList().rect();
    EXPECT_GT(inked(image, files.offset(0, 0), ListBox::backgroundColour), 200);
    const Rect accept = dialog.acceptButtonRect();
    // The button's own fill is sampled 2 pixels inside its left edge. The check area is inset by
    // 30 and 4 pixels so that only the caption is counted.
    EXPECT_GT(inked(image, Rect::make(accept.left + 30, accept.top + 4, accept.right - 30, accept.bottom - 4),
                    image.pixel(accept.left + 2, accept.centreY())),
              10);  // "Save" on the button
}
