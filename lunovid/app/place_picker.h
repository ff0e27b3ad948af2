// SPDX-License-Identifier: GPL-3.0-or-later
// The place picker of the calculator: the place box that searches the user's list and the
// world atlas as one types, its list of suggestions, and the latitude and longitude that
// a pick fills in or the user types. A name typed and left is taken when it names one
// place; a name of several places or of none marks the box and says why.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

#include "lunovid/birth/birth.h"
#include "lunovid/places/place_index.h"

class QComboBox;
class QCompleter;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace lunovid::app {

class PlacePicker : public QObject {
    Q_OBJECT
public:
    // Builds the place group at its place on page.
    explicit PlacePicker(QWidget* page);

    // The places to search: the user's list fills the box's own list.
    void SetPlaces(places::PlaceIndex index);
    const places::PlaceIndex& Places() const { return places_; }
    // Empty coordinates, as at start.
    void ClearCoordinates();

    // Picks the place the text names, when it names one.
    void PickPlace(const QString& text);
    // The box's text as the place of the birth: nothing when it names one place (picked
    // then), or nothing, or coordinates were typed instead; else the box is marked and
    // the message says why.
    std::optional<QString> ReadTypedPlace();

    // The latitude and longitude as typed (or as the pick wrote them).
    void ReadCoordinates(birth::BirthText& t) const;
    QString Latitude() const;
    QString Longitude() const;
    // The picked place's label while the coordinates are still the ones it wrote.
    std::optional<QString> PickedLabel() const;

    // The list of suggestions is open: Enter chooses from it.
    bool ListOpen() const;

    // In the window's Tab order: the place box, the latitude, the longitude.
    std::vector<QWidget*> TabStops() const;

signals:
    // A place was picked: its IANA zone, empty when the list gives none.
    void picked(const QString& zone);
    // A mouse press outside the open list, at this point of the screen; it closes the list.
    void pressedBesideList(QPoint global);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildGroup(QWidget* page);
    void Connect();
    void PlaceChosen(int index);
    void FindPlaces(const QString& typed);
    void Pick(const places::FoundPlace& place);
    void Left();
    void Mark(const QString& problem);

    places::PlaceIndex places_;
    std::optional<places::FoundPlace> picked_;
    QString pickedText_;                           // the box's text as the pick wrote it
    QString pickedLatitude_, pickedLongitude_;     // as the last pick wrote them
    std::vector<places::FoundPlace> suggestions_;  // the finder's rows

    QGroupBox* group_;         // GroupBox1
    QComboBox* placeBox_;      // ComboBox1
    QCompleter* finder_;       // placeFinder
    QLabel* problemLabel_;     // placeProblemLabel
    QLabel* latitudeLabel_;    // Label11
    QLineEdit* latitudeBox_;   // Edit2
    QLabel* longitudeLabel_;   // Label12
    QLineEdit* longitudeBox_;  // Edit3
};

}  // namespace lunovid::app
