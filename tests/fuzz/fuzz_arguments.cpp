// SPDX-License-Identifier: GPL-3.0-or-later
// The argument parser and the reading of one birth, arguments split at NUL bytes; what
// cannot be read is said in a message that quotes it short and escaped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lunovid/base/text.h"
#include "lunovid/birth/birth.h"
#include "lunovid/cli/arguments.h"
#include "lunovid/lunar/limits.h"
#include "lunovid/wording/problems.h"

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
        if (b->userLunarDay < 0 || b->userLunarDay > lunovid::lunar::kLastLunarDay) __builtin_trap();
        return 0;
    }
    // A message quotes at most 40 characters of what was typed, each at most four bytes
    // (\xNN): far below a kilobyte, whatever was typed.
    const std::string message = lunovid::wording::FieldErrorText(std::get<lunovid::birth::FieldError>(birth));
    if (message.empty() || message.size() > 1024 || !lunovid::base::IsUtf8(message)) __builtin_trap();
    for (const unsigned char c : message)
        if (c < 0x20 || c == 0x7F) __builtin_trap();
    return 0;
}
