#pragma once

#include <string>
#include <string_view>

/// Writes `contents` to `path` whole: into a temporary file in the same
/// folder, flushed to disk, then renamed over the target. On any failure the
/// temporary file is removed, the target is left as it was and false is
/// returned (with a short reason in `error` when given).
bool writeFileAtomically(const std::string& path, std::string_view contents, std::string* error = nullptr);

/// Reads a whole file; false when it cannot be opened or read, or is larger
/// than `maxBytes`.
bool readWholeFile(const std::string& path, std::string& contents, std::size_t maxBytes = std::size_t(1) << 30);
