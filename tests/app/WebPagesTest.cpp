/*
 * Checks how page addresses are built. With an empty site, each page is an anchor in the local
 * help file given as a file URL; the contact page uses the support anchor, and both update calls
 * ignore the version. With a site, the page name is appended to it, a version goes between update
 * and .html, and the update address is the site without its trailing slash. The last test reads
 * the shipped help file and looks for each anchor as an id attribute.
 */
#include "app/WebPages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(WebPagesTest, WithoutASitePagesAreSectionsOfTheHelpPage) {
    const WebPages pages("/opt/gl/Help/Grooveloom.html", "");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {pages.address(WebPages::home), "file:///opt/gl/Help/Grooveloom.html#home"},
        {pages.address(WebPages::videos), "file:///opt/gl/Help/Grooveloom.html#videos"},
        {pages.address(WebPages::contact), "file:///opt/gl/Help/Grooveloom.html#support"},
        {pages.updatePage("0.1.0"), "file:///opt/gl/Help/Grooveloom.html#updates"},
        {pages.updateAddress(), "file:///opt/gl/Help/Grooveloom.html#updates"},
    };
    for (const auto& [address, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(address, expected);
    }
}

TEST(WebPagesTest, ASiteGivenToTheBuildIsUsedAsItIs) {
    const WebPages pages("/opt/gl/Help/Grooveloom.html", "https://example.org/gl/");
    EXPECT_EQ(pages.address(WebPages::videos), "https://example.org/gl/videos.html");
    EXPECT_EQ(pages.updatePage("2.7"), "https://example.org/gl/update2.7.html");
    EXPECT_EQ(pages.updateAddress(), "https://example.org/gl");
}

TEST(WebPagesTest, TheShippedHelpPageHasEverySection) {
    std::ifstream in(WebPages::helpFileIn(GL_SOURCE_DATA_DIR));
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* anchor : {"home", "videos", "support", "updates", "links"}) {
        SCOPED_TRACE(anchor);
        EXPECT_NE(text.str().find(std::string("id=\"") + anchor + "\""), std::string::npos);
    }
}
