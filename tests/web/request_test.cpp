// SPDX-License-Identifier: GPL-3.0-or-later
// The module's reading of the page's requests: texts with every escape JSON has,
// flags, and anything else refused rather than guessed.
#include <gtest/gtest.h>

#include "request.h"

namespace lunovid::web {
namespace {

TEST(ParseRequest, TextsFlagsAndNulls) {
    std::string why;
    // The adjacent raw literals join into one object, and being raw they leave the backslashes for
    // ParseRequest to decode.
    const auto r = ParseRequest(
        R"( { "date" : "08.03.1990", "lat":"55,75", "zone":3.5, "lunarDay":null, "asWindow":true,)"
        R"( "checkListing":false, "place":"\u041c\u043e\u0441\u043a\u0432\u0430 \"\\\/\n\t", "emoji":"\ud83c\udf15" } )",
        &why);
    ASSERT_TRUE(r) << why;
    EXPECT_EQ(r->Text("date"), "08.03.1990");
    EXPECT_EQ(r->Text("lat"), "55,75");
    // The number stands unquoted in the request, yet is read through Text like the rest.
    EXPECT_EQ(r->Text("zone"), "3.5");
    // A null reads like a key that was not sent, as "time" below.
    EXPECT_FALSE(r->Text("lunarDay"));
    EXPECT_FALSE(r->Text("time"));
    EXPECT_EQ(r->Text("place"), "Москва \"\\/\n\t");
    // The surrogate pair makes one code point, U+1F315, hence four bytes of UTF-8.
    EXPECT_EQ(r->Text("emoji"), "\xF0\x9F\x8C\x95");
    EXPECT_TRUE(r->Flag("asWindow"));
    EXPECT_FALSE(r->Flag("checkListing"));
    EXPECT_FALSE(r->Flag("date"));
    EXPECT_TRUE(ParseRequest("{}", &why));
}

TEST(ParseRequest, RefusesWhatIsNotAFlatObjectOfTexts) {
    // A surrogate half is refused on its own, whichever half it is.
    for (const char* bad : {"", "[]", "{", R"({"a"})", R"({"a":})", R"({"a":"b",})", R"({"a":"b"} x)",
                            R"({"a":{"b":"c"}})", R"({"a":["b"]})", R"({"a":"\x"})", R"({"a":"\ud83c"})",
                            R"({"a":"\udf15"})", "{\"a\":\"\x01\"}", R"({a:"b"})", R"({"a":"b")", R"({"a":tru})"}) {
        SCOPED_TRACE(bad);
        std::string why;
        EXPECT_FALSE(ParseRequest(bad, &why));
        // The string is new for each input, so an earlier refusal's reason cannot pass here.
        EXPECT_NE(why, "");
    }
}

}  // namespace
}  // namespace lunovid::web
