/*
 * Checks how checkLink sorts a typed link against a folder of real files. Web and mail links pass
 * through, and paths and file URLs are resolved against the base folder. Anything naming a
 * program, a desktop entry, a missing file or an unknown scheme is refused with a LinkProblem. One
 * loop runs the whole table and also checks that no accepted argument starts with a dash. Further
 * tests point HOME at a temporary folder for tilde expansion and check the message lines
 * linkProblemLines gives for a refusal.
 */
#include "ui/toolkit/LinkCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "files/TempFolder.h"

namespace {

// Writes the text and sets the mode bits (0755 when executable, else 0644), so cases can rely on
// the execute permission as well as on content or name.
void writeFile(const std::string& path, const char* text, bool executable = false) {
    std::ofstream(path) << text;
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}

}  // namespace

TEST(LinkCheckTest, SessionLinksAreOpenedOrRefusedByWhatTheyName) {
    TempFolder folder;
    writeFile(folder.file("notes.txt"), "notes");
    writeFile(folder.file("song chart.pdf"), "%PDF");
    // The literal is split because a hex escape takes every following hex digit, so in one literal
    // the E would join the \x7f escape.
    writeFile(folder.file("tool"),
              "\x7f"
              "ELF",
              true);
    writeFile(folder.file("script.txt"), "#!/bin/sh\n", true);
    writeFile(folder.file("Player.desktop"), "[Desktop Entry]\nExec=x\n");
    writeFile(folder.file("setup.EXE"), "MZ");
    writeFile(folder.file("app.AppImage"), "x");
    // readme.txt has a text name but links to the desktop entry, and the table expects it refused
    // as desktopEntry, so a link is judged by its target.
    std::filesystem::create_symlink(folder.file("Player.desktop"), folder.file("readme.txt"));
    std::filesystem::create_directory(folder.file("Charts"));

    struct Case {
        std::string link;
        LinkProblem problem;
        std::string argument;  ///< "" when not checked
    };
    const std::string base = folder.path();
    const std::vector<Case> cases = {
        {"https://example.org/page?a=1", LinkProblem::none, "https://example.org/page?a=1"},
        {"HTTP://example.org", LinkProblem::none, "HTTP://example.org"},
        {"www.example.org", LinkProblem::none, "https://www.example.org"},
        {"  https://example.org  ", LinkProblem::none, "https://example.org"},
        {"mailto:band@example.org", LinkProblem::none, "mailto:band@example.org"},
        {"", LinkProblem::empty, ""},
        {"   ", LinkProblem::empty, ""},
        {base + "/notes.txt", LinkProblem::none, base + "/notes.txt"},
        {"notes.txt", LinkProblem::none, base + "/notes.txt"},
        {"./Charts/../notes.txt", LinkProblem::none, base + "/notes.txt"},
        {base + "/Charts", LinkProblem::none, base + "/Charts"},
        {"file://" + base + "/song%20chart.pdf", LinkProblem::none, "file://" + base + "/song%20chart.pdf"},
        {"file://localhost" + base + "/notes.txt#part", LinkProblem::none, ""},
        {base + "/missing.txt", LinkProblem::notFound, ""},
        {"file://" + base + "/missing.txt", LinkProblem::notFound, ""},
        {"C:\\Songs\\chart.pdf", LinkProblem::notFound, ""},
        {"-notes.txt", LinkProblem::notFound, base + "/-notes.txt"},
        {base + "/tool", LinkProblem::program, ""},
        {"script.txt", LinkProblem::program, ""},
        {"setup.EXE", LinkProblem::program, ""},
        {"app.AppImage", LinkProblem::program, ""},
        {"/bin/sh", LinkProblem::program, ""},
        {"file://" + base + "/tool", LinkProblem::program, ""},
        {base + "/Player.desktop", LinkProblem::desktopEntry, ""},
        {"file://" + base + "/Player%2Edesktop", LinkProblem::desktopEntry, ""},
        {"readme.txt", LinkProblem::desktopEntry, ""},
        {"javascript:alert(1)", LinkProblem::unsupported, ""},
        {"steam://run/1", LinkProblem::unsupported, ""},
        {"file://otherhost/share/a.txt", LinkProblem::unsupported, ""},
        {"/dev/null", LinkProblem::unsupported, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const LinkTarget target = checkLink(c.link, base);
        EXPECT_EQ(target.problem, c.problem);
        // An empty expected argument means the case leaves it unchecked, as for every refusal.
        if (!c.argument.empty()) {
            EXPECT_EQ(target.argument, c.argument);
        }
        // No accepted argument may start with '-'; the "-notes.txt" row shows a relative name
        // handed on as base/-notes.txt.
        if (target.problem == LinkProblem::none) {
            EXPECT_NE(target.argument.front(), '-');
        }
    }
}

TEST(LinkCheckTest, HomeFolderLinksAreExpanded) {
    TempFolder folder;
    writeFile(folder.file("a.txt"), "a");
    // HOME is saved and set back right after the call, so later tests see the environment as
    // before.
    const char* old = std::getenv("HOME");
    const std::string saved = old ? old : "";
    ::setenv("HOME", folder.path().c_str(), 1);
    // No base is passed here; the tilde alone is expected to lead to the file.
    const LinkTarget target = checkLink("~/a.txt");
    ::setenv("HOME", saved.c_str(), 1);
    EXPECT_EQ(target.problem, LinkProblem::none);
    EXPECT_EQ(target.path, folder.file("a.txt"));
}

TEST(LinkCheckTest, RefusalsSayWhy) {
    // A missing file gives one line, a desktop entry gives at least four with the path as the
    // fourth, and no problem gives none.
    EXPECT_EQ(linkProblemLines(LinkProblem::notFound, "x"), std::vector<std::string>{"File not found."});
    const auto lines = linkProblemLines(LinkProblem::desktopEntry, "/tmp/x.desktop");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], "/tmp/x.desktop");
    EXPECT_TRUE(linkProblemLines(LinkProblem::none, "x").empty());
}
