// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlas_sqlite.h"

#include <sqlite3.h>

#include <cstdio>

namespace lunovid::places {

// Reads an atlas kept in a SQLite file one part at a time, and writes such a file. Opening checks
// the format row and then prepares a single statement, which each later part lookup binds, steps
// and resets, so lookups on one source share state and must not overlap. Writing fills a temporary
// file beside the target and renames it over the target as the last step.
std::variant<std::unique_ptr<SqliteAtlasSource>, base::Failure> SqliteAtlasSource::Open(const std::string& path) {
    const auto fail = [&](const std::string& why) -> std::variant<std::unique_ptr<SqliteAtlasSource>, base::Failure> {
        return base::Failure{path, why};
    };
    auto opened = base::SqliteFile::Open(path, kMaxPartBytes);
    if (auto* problem = std::get_if<base::SqliteFile::Problem>(&opened)) return fail(problem->why);
    std::unique_ptr<SqliteAtlasSource> source(new SqliteAtlasSource);
    source->path_ = path;
    source->file_ = std::move(std::get<std::unique_ptr<base::SqliteFile>>(opened));
    sqlite3* db = source->file_->Db();
    // Renewed here and again before the step of each part, so that a lookup does not pay for what
    // earlier queries used up.
    source->file_->NewBudget();
    // Parts are read through the page cache of the system, not copied page by page.
    sqlite3_exec(db, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
    sqlite3_stmt* meta = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT format, places FROM atlas", -1, &meta, nullptr) != SQLITE_OK)
        return fail("not an atlas (" + source->file_->Why() + ")");
    const int step = sqlite3_step(meta);
    const bool row = step == SQLITE_ROW;
    const int format = row ? sqlite3_column_int(meta, 0) : 0;
    source->places_ = row ? sqlite3_column_int64(meta, 1) : 0;
    // Taken before the finalize, while the connection still reports on this step.
    const std::string why = step == SQLITE_ROW || step == SQLITE_DONE ? "no format row" : source->file_->Why();
    sqlite3_finalize(meta);
    if (!row) return fail("not an atlas (" + why + ")");
    if (format != kAtlasFormat)
        return fail("atlas format " + std::to_string(format) + ", expected " + std::to_string(kAtlasFormat));
    if (sqlite3_prepare_v2(db, "SELECT data FROM parts WHERE key = ?", -1, &source->part_, nullptr) != SQLITE_OK)
        return fail("not an atlas (" + source->file_->Why() + ")");
    return source;
}

// The body runs before the members are destroyed, so the statement is finalized while file_ still
// holds its connection. After a failed Open part_ can be null, which sqlite3_finalize ignores.
SqliteAtlasSource::~SqliteAtlasSource() { sqlite3_finalize(part_); }

PartResult SqliteAtlasSource::Part(const std::string& key) {
    sqlite3_reset(part_);
    sqlite3_bind_text(part_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    PartResult result;
    file_->NewBudget();
    const int rc = sqlite3_step(part_);
    if (rc == SQLITE_ROW) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(part_, 0));
        result.status = PartResult::Status::kFound;
        // An empty blob comes back as a null pointer, hence the literal. The bytes are copied
        // before the reset below, which ends the life of the pointer.
        result.bytes.assign(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(part_, 0)));
    } else if (rc != SQLITE_DONE) {
        result.status = PartResult::Status::kError;
        result.error = path_ + ": " + file_->Why();
    }
    sqlite3_reset(part_);
    return result;
}

std::optional<base::Failure> WriteSqliteAtlas(const std::string& path, const std::map<std::string, std::string>& parts,
                                              long places) {
    const std::string temporary = path + ".part";
    // A leftover of an interrupted run could already hold the tables, and CREATE TABLE would then
    // fail.
    std::remove(temporary.c_str());
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    // Finalizes before closing, as sqlite3_close refuses a connection with open statements; both
    // calls accept null. `why` already holds a copy of the message, so it outlives the connection.
    const auto fail = [&](const std::string& why) {
        sqlite3_finalize(insert);
        sqlite3_close(db);
        std::remove(temporary.c_str());
        return std::optional<base::Failure>(base::Failure{temporary, why});
    };
    if (sqlite3_open(temporary.c_str(), &db) != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : "cannot be created");
    // The page size has to be set before the first table is created. No rollback journal is
    // needed, since a failed file is deleted whole, and one transaction spans the inserts up to
    // COMMIT.
    const std::string schema =
        "PRAGMA journal_mode=OFF; PRAGMA page_size=65536; BEGIN;"
        "CREATE TABLE atlas(format INTEGER NOT NULL, places INTEGER NOT NULL);"
        "INSERT INTO atlas VALUES(" +
        std::to_string(kAtlasFormat) + "," + std::to_string(places) +
        ");"
        "CREATE TABLE parts(key TEXT PRIMARY KEY, data BLOB NOT NULL);";
    if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return fail(sqlite3_errmsg(db));
    if (sqlite3_prepare_v2(db, "INSERT INTO parts VALUES(?, ?)", -1, &insert, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));
    for (const auto& [key, data] : parts) {
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert, 2, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) return fail(sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // Null keeps `fail` from finalizing it twice. VACUUM comes after COMMIT because it cannot run
    // inside a transaction.
    insert = nullptr;
    if (sqlite3_exec(db, "COMMIT; VACUUM;", nullptr, nullptr, nullptr) != SQLITE_OK) return fail(sqlite3_errmsg(db));
    if (sqlite3_close(db) != SQLITE_OK) {
        db = nullptr;
        return fail("cannot be closed");
    }
    // Closed already: `fail` must not close it again when the rename fails.
    db = nullptr;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot be renamed to " + path);
    return std::nullopt;
}

}  // namespace lunovid::places
