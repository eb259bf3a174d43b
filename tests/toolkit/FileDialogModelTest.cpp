/*
 * Checks the folder model behind the own file dialog and the helpers that build zenity's command
 * line and read its answer. SetUp lays out a temporary folder with visible and hidden files and
 * folders in mixed case. request() builds open or save requests filtered to "grs" and starting in
 * that folder. The model tests cover listing, navigation, the start-folder fallback and the
 * decision each typed name leads to. The free-function tests pin down extension adding, the zenity
 * argument vector and the first-line reading of its output.
 */
#include "ui/toolkit/FileDialogModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/TempFolder.h"
#include "ui/toolkit/ZenityArguments.h"

namespace {

class FileDialogModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // c.txt fails the filter and the dot-names are hidden, so they show which entries the
        // listing leaves out.
        for (const char* name : {"b.grs", "A.GRS", "c.txt", ".hidden.grs"}) std::ofstream(folder.file(name)) << "x";
        for (const char* name : {"Zed", "alpha", ".config"}) std::filesystem::create_directory(folder.file(name));
        std::ofstream(folder.file("alpha/inner.grs")) << "x";
    }
    FileDialogSetup request(bool save) {
        FileDialogSetup r;
        r.save = save;
        r.title = save ? "Save As" : "Open";
        r.filterName = "Grooveloom Session";
        r.extension = "grs";
        r.folder = folder.path();
        return r;
    }
    TempFolder folder;
};

}  // namespace

TEST_F(FileDialogModelTest, ListsFoldersAndMatchingFilesSorted) {
    FileDialogModel model(request(false), "", {});
    EXPECT_EQ(model.folder(), folder.path());
    // ".." comes first, ".config" is hidden, and the rest sort without regard to case, so "alpha"
    // precedes "Zed"; files match "grs" in either case.
    EXPECT_EQ(model.folders(), (std::vector<std::string>{"..", "alpha", "Zed"}));
    EXPECT_EQ(model.files(), (std::vector<std::string>{"A.GRS", "b.grs"}));
    ASSERT_TRUE(model.into("alpha"));
    EXPECT_EQ(model.folder(), folder.file("alpha"));
    EXPECT_EQ(model.files(), std::vector<std::string>{"inner.grs"});
    ASSERT_TRUE(model.up());
    EXPECT_EQ(model.folder(), folder.path());
    // A failed into leaves the folder unchanged, whether the name is missing or is a path like
    // "../.." instead of one listed folder.
    EXPECT_FALSE(model.into("missing"));
    EXPECT_FALSE(model.into("../.."));
    EXPECT_EQ(model.folder(), folder.path());
}

TEST_F(FileDialogModelTest, StartsInTheNearestFolderThatExists) {
    FileDialogSetup r = request(false);
    // The model walks up from the missing path to the nearest folder that exists.
    r.folder = folder.file("gone/deeper");
    FileDialogModel model(r, "", {});
    EXPECT_EQ(model.folder(), folder.path());
    r.folder = "";
    // With no folder asked for, the second argument is where the model starts; bookmarks whose
    // paths do not exist are dropped, leaving only "Home".
    FileDialogModel fallback(r, folder.file("Zed"), {{"Home", folder.path()}, {"Nowhere", folder.file("no")}});
    EXPECT_EQ(fallback.folder(), folder.file("Zed"));
    ASSERT_EQ(fallback.bookmarks().size(), 1u);
    EXPECT_EQ(fallback.bookmarks()[0].label, "Home");
}

TEST_F(FileDialogModelTest, TypedNamesLeadToTheRightDecision) {
    using D = FileDialogModel::Decision;
    struct Case {
        bool save;
        std::string typed;
        D decision;
        std::string path;  ///< relative to the temporary folder
    };
    // Saving adds "grs" only when the typed name has none and asks before replacing an existing
    // file. A typed folder name moves into that folder, and empty or blank input stays put.
    // Opening a missing name gives notFound. Paths are relative to the model's folder.
    const std::vector<Case> cases = {
        {true, "new", D::accept, "new.grs"},
        {true, "new.grs", D::accept, "new.grs"},
        {true, "new.mid", D::accept, "new.mid"},
        {true, "b", D::askOverwrite, "b.grs"},
        {true, "b.grs", D::askOverwrite, "b.grs"},
        {true, "alpha/inner", D::askOverwrite, "alpha/inner.grs"},
        {true, "", D::stay, ""},
        {true, "alpha", D::enteredFolder, ""},
        {false, "b.grs", D::accept, "b.grs"},
        {false, "missing.grs", D::notFound, "missing.grs"},
        {false, "Zed", D::enteredFolder, ""},
        {false, "  ", D::stay, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FileDialogModel model(request(c.save), "", {});
        const auto outcome = model.accept(c.typed);
        EXPECT_EQ(outcome.decision, c.decision);
        if (!c.path.empty()) {
            EXPECT_EQ(outcome.path, folder.file(c.path));
        }
    }
    FileDialogModel model(request(true), "", {});
    // An absolute typed path is used as it stands, apart from gaining the extension.
    EXPECT_EQ(model.accept(folder.file("Zed/x")).path, folder.file("Zed/x.grs"));
}

TEST(FileDialogRulesTest, DefaultExtensionIsAddedOnlyWithoutOne) {
    // Only the last path component counts: a dot in a folder name is ignored, a leading dot does
    // not count as an extension, and a trailing dot is taken over by the added one, so "/a/song."
    // becomes "/a/song.grs".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/a/song", "/a/song.grs"},     {"/a/song.grs", "/a/song.grs"}, {"/a/song.v2", "/a/song.v2"},
        {"/a.b/song", "/a.b/song.grs"}, {"/a/.song", "/a/.song.grs"},   {"/a/song.", "/a/song.grs"},
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(withDefaultExtension(typed, "grs"), expected);
    }
    // An empty extension leaves the path alone.
    EXPECT_EQ(withDefaultExtension("/a/song", ""), "/a/song");
}

TEST(ZenityArgumentsTest, EveryValueTravelsInsideItsOption) {
    FileDialogSetup save;
    save.save = true;
    save.title = "Export To MIDI File";
    save.filterName = "MIDI Files";
    save.extension = "mid";
    // The name holds a dash and a pipe; since each value sits inside its own "--option=value"
    // argument, neither becomes an argument of its own.
    save.proposedName = "-rf | song.mid";
    // The pattern lists both cases, *.mid and *.MID, and an "All files" filter follows the
    // request's filter.
    EXPECT_EQ(
        zenityArguments("/usr/bin/zenity", save, "/home/me/Music"),
        (std::vector<std::string>{"/usr/bin/zenity", "--file-selection", "--title=Export To MIDI File", "--save",
                                  "--confirm-overwrite", "--filename=/home/me/Music/-rf | song.mid",
                                  "--file-filter=MIDI Files (*.mid) | *.mid *.MID", "--file-filter=All files | *"}));
    FileDialogSetup open;
    open.title = "Open";
    // A '|' separates a filter's name from its patterns, so one inside the name comes out as '/'.
    open.filterName = "Bad|Name";
    open.extension = "grs";
    const auto args = zenityArguments("/z", open, "/data/");
    // Without save there is no --save or --confirm-overwrite, so --filename moves to index 3; a
    // folder already ending in '/' gets no second one, and no name follows it.
    EXPECT_EQ(args[3], "--filename=/data/");
    EXPECT_EQ(args[4], "--file-filter=Bad/Name (*.grs) | *.grs *.GRS");
}

TEST(ZenityArgumentsTest, ChosenPathIsTheFirstLine) {
    EXPECT_EQ(zenityChosenPath("/home/me/a b.grs\n"), "/home/me/a b.grs");
    // Output is cut at the first line break, CR included, so "/y" is ignored.
    EXPECT_EQ(zenityChosenPath("/x\r\n/y\n"), "/x");
    // Empty output gives an empty path.
    EXPECT_EQ(zenityChosenPath(""), "");
}
