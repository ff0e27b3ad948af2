// SPDX-License-Identifier: GPL-3.0-or-later
// A text of texts.h with what it quotes filled in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace lunovid::wording {

// The pattern with %1 ... %9 replaced by the arguments, each once, as given (an argument
// holding "%1" stays as it is); a % before anything else stays.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);

// What the user typed, as a text may quote it: at most kTypedShown characters (an
// ellipsis marks the cut), control characters and bytes that are not UTF-8 escaped.
inline constexpr std::size_t kTypedShown = 40;
std::string Typed(std::string_view text);

}  // namespace lunovid::wording
