// SPDX-License-Identifier: GPL-3.0-or-later
// The one JSON writer of the programs: every text is escaped, every number written the
// same way, whatever the answer.
#pragma once

#include <string>
#include <string_view>

namespace lunovid::birth {

// Appends a JSON document in order: Begin/End objects and arrays, Key before each
// member's value; commas come by themselves.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view text);  // UTF-8 in, escaped as JSON asks
    JsonWriter& Number(double v);               // ten significant digits, as 5.5 or 37.62
    JsonWriter& Integer(long long v);
    JsonWriter& Decimal(double v, int places);  // a fixed number of decimals: 25.10
    JsonWriter& Bool(bool v);
    JsonWriter& Null();
    // A string, or null when there is nothing.
    JsonWriter& StringOrNull(bool present, std::string_view text) { return present ? String(text) : Null(); }

    const std::string& Text() const { return out_; }

private:
    void BeforeValue();
    std::string out_;
    bool first_ = true;  // no member or element yet at this level
    bool afterKey_ = false;
};

// A text as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace lunovid::birth
