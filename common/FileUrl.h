#pragma once

#include <string>

/// The file URL of an absolute local path, with an optional anchor (without
/// "#"): every byte outside the unreserved set and "/" is percent-encoded.
std::string fileUrl(const std::string& absolutePath, const std::string& anchor = "");
