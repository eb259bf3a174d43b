/*
 * Builds the argument vector for zenity's file-selection dialog from a FileDialogSetup, and reads
 * the chosen path back from its output. zenityArguments adds the title, the save flags, a start
 * filename, an optional extension filter and a catch-all filter in that order, using filterName
 * and upper to prepare the filter text. zenityChosenPath keeps only the first output line.
 */
#include "ui/toolkit/ZenityArguments.h"

#include "ui/toolkit/Utf8.h"

namespace {

/// zenity splits a filter at "|" and its patterns at blanks; a filter name
/// with a bar would lose its patterns.
std::string filterName(std::string name) {
    for (char& c : name)
        if (c == '|') c = '/';
    return name;
}

std::string upper(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

std::vector<std::string> zenityArguments(const std::string& zenityPath, const FileDialogSetup& request,
                                         const std::string& startFolder) {
    std::vector<std::string> args = {zenityPath, "--file-selection"};
    if (!request.title.empty()) args.push_back("--title=" + request.title);
    if (request.save) {
        args.push_back("--save");
        args.push_back("--confirm-overwrite");
    }
    // A trailing slash makes zenity start inside the folder with no name.
    std::string start = startFolder;
    // An empty start folder becomes "/".
    if (start.empty() || start.back() != '/') start += '/';
    // Only the proposed name's last path part is kept, so "a/b.txt" yields "b.txt" and cannot move
    // the start folder.
    const std::size_t slash = request.proposedName.find_last_of('/');
    const std::string name = slash == std::string::npos ? request.proposedName : request.proposedName.substr(slash + 1);
    args.push_back("--filename=" + start + name);
    if (!request.extension.empty()) {
        const std::string& ext = request.extension;
        std::string patterns = "*." + ext;
        // Extension "wav" yields "*.wav *.WAV"; an already upper-case "WAV" yields just "*.WAV".
        if (upper(ext) != ext) patterns += " *." + upper(ext);
        args.push_back("--file-filter=" + filterName(filterLabel(request)) + " | " + patterns);
    }
    // The catch-all filter is always added last.
    args.push_back("--file-filter=All files | *");
    return args;
}

std::string zenityChosenPath(const std::string& output) {
    // Without a newline npos takes the whole output, and a trailing carriage return from a CRLF
    // line end is dropped.
    const std::size_t end = output.find('\n');
    std::string path = output.substr(0, end);
    if (!path.empty() && path.back() == '\r') path.pop_back();
    return path;
}
