#pragma once

#include <string>

/// Where the product's web pages are. The build may name a real site
/// (the CMake setting GL_SITE_URL); without one every page is a section of
/// the shipped help page, opened as a file URL with an anchor.
class WebPages {
public:
    static constexpr const char* home = "/index.html";
    static constexpr const char* videos = "/videos.html";
    static constexpr const char* contact = "/contact.html";

    /// `helpFile` is the full path of the help page; `site` the site's
    /// address without a trailing slash, "" for none.
    WebPages(std::string helpFile, std::string site);
    /// The site the build names.
    static std::string builtInSite();
    /// The program's version, as "Check For Updates" names it.
    static std::string programVersion();
    /// The help page of a data folder: "Help/" + "Grooveloom" + ".html".
    static std::string helpFileIn(const std::string& dataDir);

    const std::string& helpFile() const { return helpFile_; }
    /// A page of the site ("/index.html"), or the help page's section for it.
    std::string address(const std::string& page) const;
    /// The page "Check For Updates" opens: "/update" + version + ".html".
    std::string updatePage(const std::string& version) const;
    /// What the notice about a session from a newer version names.
    std::string updateAddress() const;

private:
    std::string helpFile_;
    std::string site_;
};
