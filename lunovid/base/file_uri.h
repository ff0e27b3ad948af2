// SPDX-License-Identifier: GPL-3.0-or-later
// A data file's path as SQLite opens it: read-only and immutable.
#pragma once

#include <string>

namespace lunovid::base {

// A file: URI of the path, every byte that URIs reserve escaped, read-only and
// immutable: SQLite then takes no locks and never makes a journal, -wal or -shm file
// beside the file, whatever mode it was written in.
std::string ImmutableFileUri(const std::string& path);

}  // namespace lunovid::base
