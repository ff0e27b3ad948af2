// SPDX-License-Identifier: GPL-3.0-or-later
// What is wrong, in Russian: a field that cannot be read or checked, a name of several
// places or of none, the clock of a place, data that did not come. The window shows these
// texts in its message boxes and labels, the web page at the field concerned.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lunovid/base/read_file.h"
#include "lunovid/birth/birth.h"
#include "lunovid/places/place_index.h"
#include "lunovid/zones/zone_history.h"

namespace lunovid::wording {

// Any problem of a birth's or a calendar's field, what was typed quoted.
std::string FieldErrorText(const birth::FieldError& e);

// The difference to Greenwich outside its range, or not a difference at all.
std::string ZoneRangeText(std::string_view typed);

// A name typed and not picked that names several places or none (PlaceIndex::Meaning):
// the message, and the window's short note beside its place box. Nothing for one place.
struct PlaceNameProblem {
    std::string message;
    std::string note;
};
std::optional<PlaceNameProblem> PlaceNameText(std::string_view typed, const places::PlaceMeaning& meaning);

// The offset of a place's clock at a reading, beside the difference to Greenwich:
// "Europe/Moscow, летнее время", a time skipped or shown twice, an uncertain old date.
std::string ZoneText(const zones::PlaceZone& z);
// A zone the zone database does not have, and (the web page) one that did not arrive:
// the network failed, or what came was damaged.
std::string UnknownZoneText(std::string_view zoneName);
std::string ZoneNotLoadedText(std::string_view zoneName, bool damaged = false);
// The web page's data that did not arrive: `what` kPlaceListNotLoaded or
// kPlacePartNotLoaded, with why.
std::string NotLoadedText(std::string_view what, bool damaged);

// The place list that cannot be read: its path and why.
std::string PlaceListUnreadableText(std::string_view path, const base::FileProblem& p);

}  // namespace lunovid::wording
