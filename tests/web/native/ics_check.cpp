// SPDX-License-Identifier: GPL-3.0-or-later
// An iCalendar file as the usual calendars read it, through libical: what it says of
// itself and whether it keeps RFC 5545's rules, as JSON for the page's tests.
//   ics_check FILE.ics
#include <libical/ical.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// A text as a JSON string (the file's own texts are UTF-8 without control characters;
// those are written escaped all the same).
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[(c >> 4) & 0xF];
            out += "0123456789abcdef"[c & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char* Or(const char* text) { return text ? text : ""; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ics_check FILE.ics\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "ics_check: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    icalcomponent* calendar = icalparser_parse_string(text.str().c_str());
    if (!calendar || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT) {
        std::cout << "{\"calendar\":false}\n";
        return 0;
    }
    // libical's check of the properties each component must, may or may not have adds
    // an X-LIC-ERROR for each fault, as the parser does for what it cannot read.
    const bool restrictions = icalrestriction_check(calendar) != 0;
    std::string errors;
    auto collect = [&](icalcomponent* c) {
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
            if (!errors.empty()) errors += ',';
            errors += Quoted(Or(icalproperty_get_xlicerror(p)));
        }
    };
    collect(calendar);
    int events = 0;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        collect(c);
        if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT) ++events;
    }
    icalproperty* prodid = icalcomponent_get_first_property(calendar, ICAL_PRODID_PROPERTY);
    icalproperty* version = icalcomponent_get_first_property(calendar, ICAL_VERSION_PROPERTY);
    icalproperty* method = icalcomponent_get_first_property(calendar, ICAL_METHOD_PROPERTY);
    std::cout << "{\"calendar\":true,\"prodid\":" << Quoted(prodid ? Or(icalproperty_get_prodid(prodid)) : "")
              << ",\"version\":" << Quoted(version ? Or(icalproperty_get_version(version)) : "")
              << ",\"method\":" << (method ? "true" : "false") << ",\"events\":" << events
              << ",\"restrictions\":" << (restrictions ? "true" : "false") << ",\"errors\":[" << errors << "]}\n";
    icalcomponent_free(calendar);
    return 0;
}
