// SPDX-License-Identifier: GPL-3.0-or-later
// The files of the desktop: the place list read from a file, the data folder found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <sys/stat.h>

#include "lunovid/base/data_folder.h"
#include "lunovid/places/place_list.h"

namespace lunovid::places {
namespace {

// Only a regular file is read; a FIFO, a folder or a file over the bound is refused
// before anything is read from it.
TEST(LoadPlaceList, OnlyRegularFilesOfBoundedSize) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lunovid-places-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "atlas.ini").string();
    std::ofstream(file) << "Москва;55°45';37°37'\n";
    const auto ok = LoadPlaceList(file);
    ASSERT_TRUE(std::holds_alternative<PlaceList>(ok));
    EXPECT_EQ(std::get<PlaceList>(ok).places.size(), 1u);
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto refused = LoadPlaceList(fifo);
    ASSERT_TRUE(std::holds_alternative<base::FileProblem>(refused));
    EXPECT_EQ(std::get<base::FileProblem>(refused).kind, base::FileProblem::Kind::NotARegularFile);
    EXPECT_EQ(std::get<base::FileProblem>(refused).path, fifo);  // what failed, for the message
    EXPECT_EQ(std::get<base::FileProblem>(LoadPlaceList(dir.string())).kind, base::FileProblem::Kind::NotARegularFile);
    EXPECT_EQ(std::get<base::FileProblem>(LoadPlaceList((dir / "missing").string())).kind,
              base::FileProblem::Kind::CannotOpen);
    EXPECT_EQ(std::get<base::FileProblem>(base::ReadRegularFile(file, 4)).kind, base::FileProblem::Kind::TooBig);
    // A list's bounds, each just kept and just passed: bytes, and lines (blank ones
    // count, as they count in the numbers of the lines).
    const std::string place = "Москва;55°45';37°37'\n";
    const struct {
        std::string bytes;
        std::optional<base::FileProblem::Kind> refused;
        std::size_t limit;
    } bounds[] = {
        {place + std::string(kMaxPlaceListBytes - place.size(), ' '), std::nullopt, 0},
        {place + std::string(kMaxPlaceListBytes - place.size() + 1, ' '), base::FileProblem::Kind::TooBig,
         kMaxPlaceListBytes},
        {place + std::string(kMaxPlaceListLines - 1, '\n'), std::nullopt, 0},
        {place + std::string(kMaxPlaceListLines - 3, '\n') + "\r\n\rx", base::FileProblem::Kind::TooManyLines,
         kMaxPlaceListLines},
    };
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.bytes.size());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << b.bytes;
        const auto read = LoadPlaceList(file);
        if (!b.refused) {
            ASSERT_TRUE(std::holds_alternative<PlaceList>(read)) << base::Describe(std::get<base::FileProblem>(read));
            EXPECT_EQ(std::get<PlaceList>(read).places.size(), 1u);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<base::FileProblem>(read));
        EXPECT_EQ(std::get<base::FileProblem>(read).kind, *b.refused);
        EXPECT_EQ(std::get<base::FileProblem>(read).limit, b.limit);
        EXPECT_EQ(std::get<base::FileProblem>(read).path, file);
    }
    EXPECT_EQ(base::Describe({base::FileProblem::Kind::TooManyLines, 0, 200000, file}), "has more than 200000 lines");
    std::filesystem::remove_all(dir);
}

// The current folder when its db/ holds both files, else the program's own; every
// folder tried is named.
TEST(FindDataFolder, Order) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "lunovid-data-test";
    fs::remove_all(root);
    for (const char* d : {"here/db", "app/db", "app/Lunovid"}) fs::create_directories(root / d);
    for (const char* f : {"app/db/atlas.ini", "app/db/bd.sqlite", "here/db/atlas.ini"}) std::ofstream(root / f) << "x";
    const base::DataSearch s = base::FindDataFolder((root / "here").string(), (root / "app/Lunovid").string());
    ASSERT_TRUE(s.folder);
    EXPECT_EQ(*s.folder, (root / "app").string());
    EXPECT_EQ(s.looked.front(), (root / "here").string());
    std::ofstream(root / "here/db/bd.sqlite") << "x";
    EXPECT_EQ(*base::FindDataFolder((root / "here").string(), (root / "app/Lunovid").string()).folder,
              (root / "here").string());
    EXPECT_FALSE(base::FindDataFolder("/nonexistent", "").folder);
    fs::remove_all(root);
}

}  // namespace
}  // namespace lunovid::places
