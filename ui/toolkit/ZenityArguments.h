#pragma once

#include <string>
#include <vector>

#include "ui/toolkit/FileDialogModel.h"

/// The argument vector of zenity's file selection for a request, starting in
/// `startFolder` (absolute). Every value travels in "--option=value" form, so
/// a title or a name starting with "-" is never read as an option.
std::vector<std::string> zenityArguments(const std::string& zenityPath, const FileDialogSetup& request,
                                         const std::string& startFolder);

/// The path zenity printed (its first line), or "" when it printed none.
std::string zenityChosenPath(const std::string& output);
