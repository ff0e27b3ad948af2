// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's atlas: db/atlas.sqlite, opened read-only, one row a part
// (table parts: key, data), read as the search asks for it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "atlas.h"
#include "lunovid/base/failure.h"
#include "lunovid/base/sqlite_file.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lunovid::places {

// 2: with the part kIdPartKey; 3: parts that carry former names, the kind of each
// name and the country's share of Russian speakers; 4: the names of regions, countries
// and zones in the one part kStringsPartKey.
inline constexpr int kAtlasFormat = 4;
// The largest part of the world atlas has 1.4 MB.
inline constexpr int kMaxPartBytes = 16 * 1024 * 1024;

class SqliteAtlasSource : public AtlasSource {
public:
    // The atlas at `path`, or why it cannot be read (missing, not a regular file, not an
    // atlas, another format). A query that does not end (a view over an endless one) is
    // stopped, and the part is an error.
    static std::variant<std::unique_ptr<SqliteAtlasSource>, base::Failure> Open(const std::string& path);
    ~SqliteAtlasSource() override;
    SqliteAtlasSource(const SqliteAtlasSource&) = delete;
    SqliteAtlasSource& operator=(const SqliteAtlasSource&) = delete;

    PartResult Part(const std::string& key) override;
    long PlaceCount() const { return places_; }

private:
    SqliteAtlasSource() = default;
    std::string path_;
    std::unique_ptr<base::SqliteFile> file_;
    sqlite3_stmt* part_ = nullptr;
    long places_ = 0;
};

// Writes a new atlas file at `path` in pages of 64 KiB (a part spans few of them),
// replacing one that is there only when the whole file was written: the parts and the
// place count. What failed and why when it cannot.
std::optional<base::Failure> WriteSqliteAtlas(const std::string& path, const std::map<std::string, std::string>& parts,
                                              long places);

}  // namespace lunovid::places
