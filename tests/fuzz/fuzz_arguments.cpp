// SPDX-License-Identifier: GPL-3.0-or-later
// The argument parser and the reading of one birth, arguments split at NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
    lunovid::cli::BirthFields f{o.date, o.time, o.zone, o.lat, o.lon, std::nullopt, o.lunarDay.has_value(), false};
    const auto birth = lunovid::cli::ReadBirth(f, nullptr, true);
    if (const auto* in = std::get_if<lunovid::lunar::BirthInput>(&birth)) {
        // What is read is what the calculation accepts.
        if (!f.userLunarDay && lunovid::lunar::CheckBirthInput(*in)) __builtin_trap();
    }
    return 0;
}
