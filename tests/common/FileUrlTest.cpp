#include "common/FileUrl.h"

#include <gtest/gtest.h>

TEST(FileUrlTest, EncodesEverythingButPlainCharacters) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"/usr/share/grooveloom/Help/Grooveloom.html", "videos",
         "file:///usr/share/grooveloom/Help/Grooveloom.html#videos"},
        {"/home/me/My Songs/#1 é.html", "", "file:///home/me/My%20Songs/%231%20%C3%A9.html"},
        {"/a/b?c&d", "x", "file:///a/b%3Fc%26d#x"},
    };
    for (const auto& [path, anchor, url] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fileUrl(path, anchor), url);
    }
}
