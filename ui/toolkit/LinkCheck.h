#pragma once

#include <string>
#include <vector>

/// Why a link is not handed to the desktop.
enum class LinkProblem {
    none,
    empty,         ///< nothing to open
    notFound,      ///< a file or folder that does not exist
    program,       ///< an executable file, or a type the desktop would run
    desktopEntry,  ///< a .desktop launcher
    unsupported,   ///< an address scheme other than the web, mail or a local file; or a device
};

/// A link ready for the desktop's opener, or the reason it is refused.
struct LinkTarget {
    LinkProblem problem = LinkProblem::none;
    /// What the opener gets: a web or mail address, or an absolute path (or a
    /// file URL, which keeps its anchor). Never begins with "-".
    std::string argument;
    /// The local file or folder the link names; empty for addresses.
    std::string path;
};

/// Looks at a link stored in a session or typed by the user: web addresses
/// ("http://", "https://", "www.", "mailto:"), file URLs and paths (absolute,
/// "~/" for the home folder, or relative to `baseFolder`; the current folder
/// when that is empty). A session may come from anyone, so a link to a program,
/// a desktop launcher or an unknown address scheme (which could start any
/// registered handler) is refused.
LinkTarget checkLink(const std::string& link, const std::string& baseFolder = "");

/// The lines of the message shown for a refused link: a title, then text.
std::vector<std::string> linkProblemLines(LinkProblem problem, const std::string& link);
