// SPDX-License-Identifier: GPL-3.0-or-later
// Looking a typed name up in the place list, as --place and the batch's place column
// do: whatever is typed, the places found carry that name, the nearest names are names
// of the list, and a birth read at a place has that place's coordinates and that name
// or one that begins so.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lunovid/birth/birth.h"
#include "lunovid/places/fold.h"
#include "lunovid/places/place_index.h"

namespace {

const lunovid::places::PlaceIndex& Index() {
    static const lunovid::places::PlaceIndex index(
        lunovid::places::ReadPlaceList("Москва;55°45';37°37';Europe/Moscow\n"
                                       "Щёлково;55°55';38°00';Europe/Moscow\n"
                                       "Щелково;55°55';38°01'\n"
                                       "Троицк;55°29';37°18';Europe/Moscow\n"
                                       "Троицк;54°05';61°34';Asia/Yekaterinburg\n"
                                       "Нью-Йорк;40°43';-74°00';America/New_York\n"
                                       "Orel;52°58';36°04'\n"
                                       "Без координат\n"
                                       "Ü-Stadt;+47,5;8,5;Europe/Zurich\n")
            .places);
    return index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lunovid;
    const std::string typed(reinterpret_cast<const char*>(data), size);
    const places::PlaceIndex& index = Index();
    const std::string folded = places::FoldName(typed);
    for (const places::Place* p : index.Named(typed)) {
        if (places::FoldName(p->name) != folded) __builtin_trap();
    }
    for (const places::Place* p : index.Containing(typed)) {
        if (places::FoldName(p->name).find(folded) == std::string::npos) __builtin_trap();
    }
    const std::vector<std::string> nearest = index.Nearest(typed);
    if (nearest.size() > 3) __builtin_trap();
    for (const std::string& name : nearest) {
        if (std::count(nearest.begin(), nearest.end(), name) != 1) __builtin_trap();
        if (index.Named(name).empty()) __builtin_trap();
    }
    birth::BirthText text;
    text.date = "08.03.1990";
    text.time = "12:00";
    text.zone = "3";
    text.place = typed;
    const auto read = birth::ReadBirth(text, &index, {});
    if (const auto* b = std::get_if<birth::Birth>(&read)) {
        // The place of that name, or the one place a word of whose name begins so.
        if (!b->place) __builtin_trap();
        const std::string name = places::FoldName(b->place->name);
        bool begins = name == folded;
        for (std::size_t at = 0; !begins && at != std::string::npos; at = name.find(' ', at + 1))
            begins = name.compare(at == 0 ? 0 : at + 1, folded.size(), folded) == 0;
        if (!begins) __builtin_trap();
        if (b->latitudeDeg != b->place->latitudeDeg || b->longitudeDeg != b->place->longitudeDeg) __builtin_trap();
    }
    return 0;
}
