// SPDX-License-Identifier: GPL-3.0-or-later
// The window's Russian words for what the domain answers: a field it could not read, the
// zone of a place at a moment, a name of several places or of none, the warning of a
// birth near a boundary, the line that says what was calculated. One place for them, so
// that changing a message means changing this file.
#pragma once

#include <QString>

#include <optional>

#include "lunovid/base/read_file.h"
#include "lunovid/birth/birth.h"
#include "lunovid/lunar/calculation.h"
#include "lunovid/places/place_index.h"
#include "lunovid/zones/zone_history.h"

namespace lunovid::app {

// The message for a box that could not be read. The date and the zone are quoted as
// their boxes show them, the other fields as the domain read them.
QString MessageFor(const birth::FieldError& e, const QString& dateShown, const QString& zoneShown);

// The message for a difference to Greenwich outside -12..+14 hours.
QString ZoneRangeMessage(const QString& typed);

// "Europe/Moscow, летнее время" and the like, for the label beside the offset; says
// when the time did not exist or occurred twice.
QString ZoneDescription(const zones::PlaceZone& z);
// The label beside the offset when the offset does not come from a picked place's zone.
QString ZoneFromComputerNote();
QString ZoneTypedNote();
QString NoZoneInListNote();
QString ZoneUnknownNote(const QString& zone);

// Why the place list cannot be read.
QString PlaceListProblemText(const base::FileProblem& p);

// A typed name that names several places or none: the mark beside the box and the
// message.
struct PlaceProblem {
    QString mark;
    QString message;
};
PlaceProblem PlaceProblemOf(const QString& typed, const places::PlaceMeaning& meaning);

// The warning of a birth a few minutes from the boundary of its lunar day.
QString BoundaryWarning(const lunar::Boundary& b);

// "широта 55,75, долгота 37,62"; with the picked place's label before it when there is one.
QString CoordinatesText(const QString& latitude, const QString& longitude);
QString PlaceText(const std::optional<QString>& pickedLabel, const QString& latitude, const QString& longitude);
// The line above the result: what was calculated.
QString BirthLine(const QString& birth, const QString& place, const QString& zone);
// The place of the lunar calendar: the picked place's label, the coordinates, and the
// zone's name when its clock is followed, else the offset.
QString CalendarPlaceText(const std::optional<QString>& pickedLabel, const QString& latitude, const QString& longitude,
                          const QString& zoneName, int zoneMinutes);

// The horoscope table holds no row for the birth date.
QString NoTableRowMessage();

}  // namespace lunovid::app
