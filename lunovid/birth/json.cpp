// SPDX-License-Identifier: GPL-3.0-or-later
#include "json.h"

#include <cmath>
#include <cstdio>

#include "lunovid/base/text.h"

namespace lunovid::birth {

// Builds JSON text by appending to one string. Each value method first calls BeforeValue, which
// writes the comma that is due; Key writes its own comma and lets the next value follow the colon
// directly. A single first_ flag serves every depth, because a closed object or array is itself an
// entry of the level around it. Nesting is not checked: callers must pair each Begin with its End
// and put a Key before each member's value.
std::string JsonString(std::string_view text) {
    // Bytes that are not UTF-8 become U+FFFD: a parser must be able to read the result.
    const std::string utf8 = base::IsUtf8(text) ? std::string(text) : [&] {
        std::string fixed;
        for (char32_t c : base::ToCodePoints(text)) base::AppendUtf8(fixed, c);
        return fixed;
    }();
    std::string out = "\"";
    // Unsigned, because where char is signed the bytes of multi-byte UTF-8 characters would be
    // negative and pass the test for control characters.
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void JsonWriter::BeforeValue() {
    // Key has already written the comma for this member, so the value only uses up the flag.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_) out_ += ',';
    first_ = false;
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    // What was just closed counts as an entry of the outer level, so the next one there gets its
    // comma, as in [{},{}].
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += JsonString(key);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    out_ += JsonString(text);
    return *this;
}

JsonWriter& JsonWriter::Number(double v) {
    BeforeValue();
    // JSON has no way to write NaN or infinity as a number.
    if (!std::isfinite(v)) {
        out_ += "null";
        return *this;
    }
    // As a stream writes it at precision 10, without a stream's weight in WebAssembly.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    out_ += buf;
    return *this;
}

JsonWriter& JsonWriter::Decimal(double v, int places) {
    BeforeValue();
    if (!std::isfinite(v)) {
        out_ += "null";
        return *this;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, v);
    out_ += buf;
    return *this;
}

JsonWriter& JsonWriter::Integer(long long v) {
    BeforeValue();
    out_ += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool v) {
    BeforeValue();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

}  // namespace lunovid::birth
