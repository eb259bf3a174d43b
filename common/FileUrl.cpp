/*
 * Builds a file URL: letters, digits, '/', '-', '_', '.' and '~' are copied, and every other byte
 * is percent-encoded.
 */
#include "common/FileUrl.h"

std::string fileUrl(const std::string& absolutePath, const std::string& anchor) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : absolutePath) {
        // Unsigned, so bytes above 127 index hex with 8 to 15: a space (0x20) becomes %20.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    if (!anchor.empty()) url += "#" + anchor;
    return url;
}
