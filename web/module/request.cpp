// SPDX-License-Identifier: GPL-3.0-or-later
#include "request.h"

#include "lunovid/base/text.h"

namespace lunovid::web {

namespace {

// Reads one flat JSON object from a text and turns it into a Request that is looked up by key.
// ParseRequest drives a Parser from left to right: each call moves a shared position past what it
// accepted, and the first refusal ends the parse. Values land in two maps, one for texts, numbers
// and nulls and one for true and false, which Text and Flag then search separately.
class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    void Blanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    bool Take(char c) {
        Blanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Matches a bare prefix and does not look at what follows it. For "truex" the word is taken
    // and the leftover x makes ParseRequest fail at the next ',' or '}'.
    bool Word(std::string_view w) {
        Blanks();
        if (s_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }
    bool AtEnd() {
        Blanks();
        return pos_ == s_.size();
    }
    // Looks without consuming; '\0' at the end of the text matches no value, so ParseRequest
    // refuses it.
    char Peek() {
        Blanks();
        return pos_ < s_.size() ? s_[pos_] : '\0';
    }

    // A JSON string, its escapes resolved to UTF-8.
    std::optional<std::string> String() {
        if (!Take('"')) return std::nullopt;
        std::string out;
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            if (c == '"') return out;
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be
            // negative and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) return std::nullopt;
            const char e = s_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    auto unit = Hex4();
                    if (!unit) return std::nullopt;
                    char32_t cp = *unit;
                    // A high surrogate is only half a character, so a low one must follow; a low
                    // one that comes first is refused below.
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        if (!Word("\\u")) return std::nullopt;
                        const auto low = Hex4();
                        if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
                        // Each half carries ten bits. For D83D and DE00: 0x3D << 10 is 0xF400, the
                        // low part is 0x200, and the sum with 0x10000 is 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp < 0xE000) {
                        return std::nullopt;
                    }
                    base::AppendUtf8(out, cp);
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // A JSON number, as written.
    std::optional<std::string> Number() {
        Blanks();
        const std::size_t start = pos_;
        while (pos_ < s_.size() && std::string_view("+-.eE0123456789").find(s_[pos_]) != std::string_view::npos) ++pos_;
        if (pos_ == start) return std::nullopt;
        return std::string(s_.substr(start, pos_ - start));
    }

private:
    // Expects the position just after the 'u'; "00e9" gives 0xE9.
    std::optional<char32_t> Hex4() {
        if (s_.size() - pos_ < 4) return std::nullopt;
        char32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<char32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<char32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<char32_t>(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return v;
    }
    // Only a view, so the text must outlive the parser; the strings handed out are copies.
    std::string_view s_;
    // Never passes s_.size(), which keeps substr from throwing and the subtraction in Hex4 from
    // wrapping.
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::string> Request::Text(std::string_view key) const {
    const auto it = texts_.find(key);
    // An absent key and a stored null give the same empty result.
    return it == texts_.end() ? std::nullopt : it->second;
}

bool Request::Flag(std::string_view key) const {
    const auto it = flags_.find(key);
    return it != flags_.end() && it->second;
}

std::optional<Request> ParseRequest(std::string_view json, std::string* why) {
    Parser p(json);
    Request r;
    // Writes through why unchecked, so callers must pass a valid pointer; on success it is left
    // untouched.
    auto fail = [&](const char* what) {
        *why = what;
        return std::nullopt;
    };
    if (!p.Take('{')) return fail("no object");
    // Handles {} here, because the loop below demands a key each time round. That is also why
    // {"a":1,} is refused: after the comma comes '}' and not a string.
    if (!p.Take('}')) {
        do {
            const auto key = p.String();
            if (!key) return fail("a key is not a string");
            if (!p.Take(':')) return fail("no ':' after a key");
            const char c = p.Peek();
            if (c == '"') {
                const auto value = p.String();
                if (!value) return fail("a string is not closed or holds a bad escape");
                r.texts_[*key] = *value;
            } else if (p.Word("true") || p.Word("false")) {
                // The character peeked earlier tells which of the two words matched.
                r.flags_[*key] = c == 't';
            } else if (p.Word("null")) {
                r.texts_[*key] = std::nullopt;
            } else if (const auto number = p.Number()) {
                r.texts_[*key] = *number;
            } else {
                return fail("a value is neither a string, a number, true, false nor null");
            }
        } while (p.Take(','));
        if (!p.Take('}')) return fail("the object is not closed");
    }
    if (!p.AtEnd()) return fail("text after the object");
    return r;
}

}  // namespace lunovid::web
