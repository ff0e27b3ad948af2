// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"

#include "lunovid/app/controls.h"
#include "lunovid/wording/answer.h"
#include "lunovid/wording/calendar.h"
#include "lunovid/wording/problems.h"
#include "lunovid/wording/texts.h"

namespace lunovid::app {

namespace {

// toStdString encodes as UTF-8, so Cyrillic names reach the wording functions whole as byte
// strings.
std::string S(const QString& s) { return s.toStdString(); }
// No picked place and a picked place with an empty label both arrive at the wording functions as
// an empty string, so those cannot tell the two apart.
std::string Label(const std::optional<QString>& picked) { return picked ? S(*picked) : std::string(); }

}  // namespace

QString MessageFor(const birth::FieldError& e) { return Q(wording::FieldErrorText(e)); }

QString ZoneRangeMessage(const QString& typed) { return Q(wording::ZoneRangeText(S(typed))); }

QString ZoneDescription(const zones::PlaceZone& z) { return Q(wording::ZoneText(z)); }

QString ZoneFromComputerNote() { return Q(wording::text::kZoneFromComputer); }

QString ZoneTypedNote() { return Q(wording::text::kZoneTyped); }

QString NoZoneInListNote() { return Q(wording::text::kPlaceWithoutZone); }

QString ZoneUnknownNote(const QString& zone) { return Q(wording::UnknownZoneText(S(zone))); }

QString PlaceListUnreadableMessage(const std::string& path, const base::FileProblem& p) {
    return Q(wording::PlaceListUnreadableText(path, p));
}

// The wording function judges the typed text together with what the place index made of it. When
// it finds nothing to object to, both fields come back empty, so a caller can test either one.
// Otherwise the short note becomes the mark and the longer text the message.
PlaceProblem PlaceProblemOf(const QString& typed, const places::PlaceMeaning& meaning) {
    const auto problem = wording::PlaceNameText(S(typed), meaning);
    if (!problem) return {};
    return {Q(problem->note), Q(problem->message)};
}

QString MaybeMeantCaption() { return Q(wording::text::kMaybeMeant); }

QString PlaceText(const std::optional<QString>& pickedLabel, const QString& latitude, const QString& longitude) {
    return Q(wording::PlaceShown(Label(pickedLabel), S(latitude), S(longitude)));
}

QString CalendarPlaceText(const std::optional<QString>& pickedLabel, const QString& latitude, const QString& longitude,
                          const QString& zoneName, int zoneMinutes) {
    // The zone name and the offset are both passed on, so the choice of which one to show is made
    // in the wording function and not here.
    return Q(wording::CalendarPlace(Label(pickedLabel), S(latitude), S(longitude), S(zoneName), zoneMinutes));
}

QString NoTableRowMessage() { return Q(wording::text::kNoTableRow); }

}  // namespace lunovid::app
