// SPDX-License-Identifier: GPL-3.0-or-later
// The argument parser and the reading of one birth, arguments split at NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lunovid/birth/birth.h"
#include "lunovid/cli/arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    lunovid::cli::Options o;
    if (lunovid::cli::ParseOptions(args, o)) return 0;
    lunovid::birth::BirthText text;
    text.date = o.date;
    text.time = o.time;
    text.zone = o.zone;
    text.latitude = o.lat;
    text.longitude = o.lon;
    text.lunarDay = o.lunarDay;
    const auto birth = lunovid::birth::ReadBirth(text, nullptr, {});
    if (const auto* b = std::get_if<lunovid::birth::Birth>(&birth)) {
        // What is read is what the calculation accepts.
        if (b->userLunarDay == 0 && lunovid::lunar::CheckBirthInput(b->Input())) __builtin_trap();
        if (b->userLunarDay < 0 || b->userLunarDay > 30) __builtin_trap();
    }
    return 0;
}
