// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_uri.h"

namespace lunovid::base {

// Builds the URI byte by byte, so /a b becomes file:/a%20b?mode=ro&immutable=1. A ? or # in the
// path is escaped too, or SQLite would end the path there. The unsigned char keeps c >> 4 within
// kHex.
std::string ImmutableFileUri(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?mode=ro&immutable=1";
}

}  // namespace lunovid::base
