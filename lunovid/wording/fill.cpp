// SPDX-License-Identifier: GPL-3.0-or-later
#include "fill.h"

#include "lunovid/base/text.h"

namespace lunovid::wording {

// Copies the pattern in one pass from left to right, putting arguments in place of their markers.
// Inserted text goes straight to the output and is not scanned again.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const auto index = static_cast<std::size_t>(next - '1');
        // A marker beyond the arguments is copied literally: with two arguments, "%3" has index 2
        // and fails the last test.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && index < args.size()) {
            out += *(args.begin() + index);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string Typed(std::string_view text) { return base::Excerpt(text, kTypedShown); }

}  // namespace lunovid::wording
