// SPDX-License-Identifier: GPL-3.0-or-later
// Text as the place list and the batch meet it: UTF-8 or the Windows-1251 of Russian
// spreadsheets and editors, names compared as a reader compares them.
#pragma once

#include <string>
#include <string_view>

namespace lunovid::base {

// True when text is valid UTF-8; a sequence cut off at the very end counts as valid
// when cutEndAllowed (the text is the head of a longer input).
bool IsUtf8(std::string_view text, bool cutEndAllowed = false);

// Windows-1251 to UTF-8 (the one byte it leaves undefined becomes U+FFFD).
std::string Cp1251ToUtf8(std::string_view text);

// A record or line of a file that may mix encodings: UTF-8 when it is valid UTF-8,
// else Windows-1251.
std::string DecodeLine(std::string_view bytes);

// How the bytes of one record of a file that may mix encodings read, judged as a whole.
enum class TextKind {
    Utf8,             // valid UTF-8
    Cp1251,           // not UTF-8: Windows-1251
    MostlyUtf8,       // UTF-8 but for a few stray bytes (more sequences of UTF-8 than bytes
                      // that are not), as a UTF-8 file with one Latin-1 letter
    Cp1251Undefined,  // not UTF-8, and holds 0x98, the byte Windows-1251 leaves undefined
};
TextKind JudgeText(std::string_view bytes);

// The bytes as UTF-8, read as their kind: Utf8 as they are, MostlyUtf8 with each stray
// byte as U+FFFD, the others from Windows-1251. The result is always UTF-8.
std::string DecodeAs(std::string_view bytes, TextKind kind);

// Spaces and control characters removed at both ends.
std::string_view TrimBlanks(std::string_view text);

// Edits (insert, delete, replace of a character) from a to b, by code points.
int EditDistance(std::string_view a, std::string_view b);

// Input shown back to the user: at most `limit` characters (an ellipsis marks a cut),
// control characters and bytes that are not UTF-8 escaped, so that a bad line of a
// file never floods a terminal or a message.
std::string Excerpt(std::string_view text, std::size_t limit = 60);

// Code points of UTF-8 text (invalid bytes as U+FFFD) and back: the programs' one UTF-8
// encoder, which writes U+FFFD for a surrogate or a number past U+10FFFF.
std::u32string ToCodePoints(std::string_view text);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace lunovid::base
