// SPDX-License-Identifier: GPL-3.0-or-later
// Any file in the place of db/bd.sqlite (fuzz_sqlite_table) or db/atlas.sqlite
// (fuzz_sqlite_atlas): each is read to its end or refused with a message naming it, in
// bounded time and memory (a view over an endless query is stopped), never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "lunovid/horoscope/sqlite_table.h"
#include "lunovid/places/atlas_sqlite.h"

namespace {

// A file of this process's own, rewritten for every input, removed at the end.
const std::string& FilePath() {
    static const struct File {
        std::string path = (::access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
                           "/lunovid-fuzz-" + std::to_string(::getpid()) + ".sqlite";
        ~File() { ::unlink(path.c_str()); }
    } file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = FilePath();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
#if defined(LUNOVID_FUZZ_TABLE)
    using namespace lunovid::horoscope;
    auto opened = SqliteTable::Open(path);
    if (auto* failure = std::get_if<lunovid::base::Failure>(&opened)) {
        if (failure->what != path) __builtin_trap();
        return 0;
    }
    const SqliteTable& table = *std::get<std::unique_ptr<SqliteTable>>(opened);
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) (void)table.Find(month, day);
    }
    for (PictureField f : {PictureField::Period, PictureField::Massage, PictureField::Gymnastics,
                           PictureField::AmuletMale, PictureField::AmuletFemale}) {
        const PictureBytes picture = table.Picture(f);
        if (const auto* failure = std::get_if<lunovid::base::Failure>(&picture); failure && failure->why.empty())
            __builtin_trap();
    }
#else
    using namespace lunovid::places;
    auto opened = SqliteAtlasSource::Open(path);
    if (auto* failure = std::get_if<lunovid::base::Failure>(&opened)) {
        if (failure->what != path) __builtin_trap();
        return 0;
    }
    AtlasSearch search(*std::get<std::unique_ptr<SqliteAtlasSource>>(opened));
    for (const char* typed : {"мо", "москва", "нью й", "or"}) {
        const SearchResult found = search.Find(typed);
        if (!found.error.empty() && !found.matches.empty()) __builtin_trap();
    }
    (void)search.FindId(524901);
#endif
    return 0;
}
