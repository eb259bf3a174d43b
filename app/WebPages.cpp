/*
 * Builds the addresses the program opens for its web pages. When a site is configured, the page
 * path is appended to the site; otherwise each page maps to an anchor in the shipped help file,
 * given as a file URL. Without compile definitions, the version is "0.0.0" and the site is empty.
 */
#include "app/WebPages.h"

#include "common/FileUrl.h"

#ifndef GL_VERSION
#define GL_VERSION "0.0.0"
#endif
#ifndef GL_SITE_URL
#define GL_SITE_URL ""
#endif

namespace {

/// The help page's section standing in for a page of the site.
const char* anchorFor(const std::string& page) {
    if (page == WebPages::videos) return "videos";
    if (page == WebPages::contact) return "support";
    // Any page starting with "/update", including those updatePage builds, opens the updates
    // section.
    if (page.rfind("/update", 0) == 0) return "updates";
    return "home";
}

}  // namespace

WebPages::WebPages(std::string helpFile, std::string site) : helpFile_(std::move(helpFile)), site_(std::move(site)) {
    while (!site_.empty() && site_.back() == '/') site_.pop_back();
}

std::string WebPages::builtInSite() { return GL_SITE_URL; }

std::string WebPages::programVersion() { return GL_VERSION; }

std::string WebPages::helpFileIn(const std::string& dataDir) { return dataDir + "/Help/Grooveloom.html"; }

std::string WebPages::address(const std::string& page) const {
    if (!site_.empty()) return site_ + page;
    return fileUrl(helpFile_, anchorFor(page));
}

std::string WebPages::updatePage(const std::string& version) const { return address("/update" + version + ".html"); }

std::string WebPages::updateAddress() const { return site_.empty() ? address("/update") : site_; }
