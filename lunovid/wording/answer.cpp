// SPDX-License-Identifier: GPL-3.0-or-later
#include "answer.h"

#include "lunovid/lunar/local_time.h"
#include "lunovid/wording/fill.h"
#include "lunovid/wording/texts.h"
#include "lunovid/zones/zone_history.h"

namespace lunovid::wording {

// Composes the single-line texts around a birth's answer by filling patterns from texts.h.
// PlaceShown passes the coordinates through Typed, while BirthLine inserts placeShown as it is, so
// anything typed must be cut and escaped before it gets there.
std::string PlaceShown(std::string_view label, std::string_view latitude, std::string_view longitude) {
    const std::string coordinates = Fill(text::kCoordinates, {Typed(latitude), Typed(longitude)});
    return label.empty() ? coordinates : Fill(text::kPlaceWithCoordinates, {label, coordinates});
}

std::string BirthLine(const birth::Birth& b, std::string_view placeShown) {
    const std::string when = b.hasTime ? lunar::MinuteText(b.moment) : lunar::ListingText(b.moment, true);
    // The fallback is made a std::string so that both branches have one type and the result owns
    // its text.
    const std::string offset = b.hasZone ? zones::OffsetText(b.zoneMinutes) : std::string(text::kNoOffset);
    return Fill(text::kBirthLine, {when, placeShown, offset});
}

std::optional<std::string> BoundaryWarning(const birth::Answer& a) {
    // This return must stay ahead of the dereference: boundary is read only once NearBoundary has
    // accepted the answer.
    if (!a.NearBoundary()) return std::nullopt;
    const lunar::Boundary& b = *a.boundary;
    return Fill(b.event == lunar::Boundary::Event::NewMoon ? text::kNearNewMoon : text::kNearMoonrise,
                {std::to_string(b.minutes), lunar::MinuteText(b.moment)});
}

std::string LunarDayLine(int lunarDay) { return Fill(text::kLunarDayLine, {std::to_string(lunarDay)}); }

std::string LunationTitle(const birth::LunationChart& c) {
    return Fill(text::kLunationTitle, {lunar::MinuteText(c.newMoon), std::to_string(c.lunarDay)});
}

}  // namespace lunovid::wording
