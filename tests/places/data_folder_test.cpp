// SPDX-License-Identifier: GPL-3.0-or-later
// The files of the desktop: the place list read from a file, the data folder found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
