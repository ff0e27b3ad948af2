// SPDX-License-Identifier: GPL-3.0-or-later
// What PlaceIndex keeps of the world atlas, and its locks (within places only).
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lunovid/places/atlas.h"
#include "lunovid/places/place_index.h"

namespace lunovid::places {

#if defined(_LIBCPP_HAS_NO_THREADS)
// WebAssembly without threads: one caller at a time by nature.
struct AtlasMutex {
    void lock() {}
    void unlock() {}
};
#else
using AtlasMutex = std::mutex;
#endif

// Holds the atlas's lock, when there is an atlas.
class AtlasLock {
public:
    explicit AtlasLock(AtlasMutex* m) : m_(m) {
        if (m_) m_->lock();
    }
    ~AtlasLock() {
        if (m_) m_->unlock();
    }
    AtlasLock(const AtlasLock&) = delete;
    AtlasLock& operator=(const AtlasLock&) = delete;

private:
    AtlasMutex* m_;
};

struct PlaceIndex::Atlas {
    explicit Atlas(std::unique_ptr<AtlasSource> s) : source(std::move(s)), search(*source) {}
    std::unique_ptr<AtlasSource> source;
    AtlasSearch search;
    // The search reads one part at a time into its cache.
    AtlasMutex mutex;
    // The atlas's place of each place of the list, once looked up.
    std::vector<bool> looked;
    std::vector<std::optional<AtlasPlace>> twins;
    // What the texts typed last meant: a batch names the same places again and again.
    AtlasMutex meaningsMutex;
    std::unordered_map<std::string, PlaceMeaning> meanings;
};

}  // namespace lunovid::places
