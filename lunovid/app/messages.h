// SPDX-License-Identifier: GPL-3.0-or-later
// The window's Russian words for what the domain answers, as QStrings: the texts
// themselves live once in lunovid/wording, shared with the web page; this file only
// hands them over in the window's terms (its boxes' texts, an optional picked label).
#pragma once

#include <QString>

#include <optional>
#include <string_view>

#include "lunovid/base/read_file.h"
#include "lunovid/birth/birth.h"
#include "lunovid/places/place_index.h"
#include "lunovid/zones/zone_history.h"

namespace lunovid::app {

// The message for a box that could not be read.
QString MessageFor(const birth::FieldError& e);

// The message for a difference to Greenwich outside its range.
QString ZoneRangeMessage(const QString& typed);

// "Europe/Moscow, летнее время" and the like, for the label beside the offset; says
// when the time did not exist or occurred twice.
QString ZoneDescription(const zones::PlaceZone& z);
// The label beside the offset when the offset does not come from a picked place's zone.
QString ZoneFromComputerNote();
QString ZoneTypedNote();
QString NoZoneInListNote();
QString ZoneUnknownNote(const QString& zone);

// The place list that cannot be read: its path and why.
QString PlaceListUnreadableMessage(const std::string& path, const base::FileProblem& p);

// A typed name that names several places or none: the mark beside the box and the
// message.
struct PlaceProblem {
    QString mark;
    QString message;
};
PlaceProblem PlaceProblemOf(const QString& typed, const places::PlaceMeaning& meaning);
// The caption over the names a typo away among the suggestions: «Возможно, вы имели в виду:».
QString MaybeMeantCaption();

// The place as the result shows it: the picked place's label, when there is one, with the
// coordinates as typed.
QString PlaceText(const std::optional<QString>& pickedLabel, const QString& latitude, const QString& longitude);
// The place of the lunar calendar: the picked place's label, the coordinates, and the
// zone's name when its clock is followed, else the offset.
QString CalendarPlaceText(const std::optional<QString>& pickedLabel, const QString& latitude, const QString& longitude,
                          const QString& zoneName, int zoneMinutes);

// The horoscope table holds no row for the birth date.
QString NoTableRowMessage();

}  // namespace lunovid::app
