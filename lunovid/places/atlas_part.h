// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of a part of the atlas, as the build writes them and the search reads them.
// Little-endian:
//   "LNA3", u32 place count, places heaviest first (ranking.h's weight):
//   u32 id, i32 latitude and i32 longitude in 1e-5 degrees, u32 population, u8 flags
//   (kCurated, kFormerNames), u8 the country's share of Russian speakers in 255ths, name
//   (u16 length, bytes), u16 region, u16 country, u16 zone (numbers in the part
//   kStringsPartKey), near (u16 length, bytes); with kFormerNames u8 count and that many
//   (name, u16 first year, u16 last year, 0 when not known); u8 key count, keys: u8 its
//   NameSource plus kStartsName when it is a whole name, with kFormer a u8 number of the
//   record's former name, the folded text from a word of that name on (u16 length,
//   bytes).
// The part kIdPartKey: "LNI1", u32 count, then by id: u32 id, 8 bytes of the part key of
// its name (zero padded). The part kStringsPartKey: "LNS1", u16 count, the names of
// regions and countries and the zones (u16 length, bytes), the first one empty: shared
// by all parts, so that each holds none of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lunovid::places::part {

inline constexpr char kMagic[4] = {'L', 'N', 'A', '3'};
inline constexpr char kIdMagic[4] = {'L', 'N', 'I', '1'};
inline constexpr char kStringsMagic[4] = {'L', 'N', 'S', '1'};
inline constexpr std::uint8_t kCurated = 1;
inline constexpr std::uint8_t kFormerNames = 2;
inline constexpr std::uint8_t kStartsName = 8;
inline constexpr std::uint8_t kSourceBits = 7;
inline constexpr double kShareSteps = 255;

inline void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
inline void PutText(std::string& out, std::string_view s) {
    const std::size_t n = s.size() < 0xFFFF ? s.size() : 0xFFFF;
    Put16(out, static_cast<std::uint32_t>(n));
    out.append(s.substr(0, n));
}

// Reads a part with every length checked against what is left.
class Reader {
public:
    explicit Reader(std::string_view bytes, std::size_t at = 0) : bytes_(bytes), pos_(at) {
        if (pos_ > bytes_.size()) ok_ = false;
    }
    bool ok() const { return ok_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    std::size_t Position() const { return pos_; }
    std::uint32_t U8() { return Take(1) ? static_cast<unsigned char>(bytes_[pos_ - 1]) : 0; }
    std::uint32_t U16() {
        if (!Take(2)) return 0;
        return Byte(pos_ - 2) | (Byte(pos_ - 1) << 8);
    }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        return lo | (U16() << 16);
    }
    std::string_view Text() {
        const std::uint32_t n = U16();
        if (!Take(n)) return {};
        return bytes_.substr(pos_ - n, n);
    }
    bool Magic(const char (&magic)[4]) {
        for (char c : magic)
            if (U8() != static_cast<unsigned char>(c)) ok_ = false;
        return ok_;
    }

private:
    std::uint32_t Byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }
    bool Take(std::size_t n) {
        if (!ok_ || bytes_.size() - pos_ < n) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace lunovid::places::part
