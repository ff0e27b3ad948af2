// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_folder.h"

#include <algorithm>
#include <filesystem>

namespace lunovid::base {

namespace fs = std::filesystem;

// Finds the data folder by testing candidates in a fixed order: the current folder, then the
// program's folder and its two parents, each alone and with share/lunovid, then the installed
// folder. The first for which HoldsData is true wins. ProgramFolder and InstalledDataFolder give
// strings that FindDataFolder can take, and an empty one drops its candidates.
bool HoldsData(const std::string& dir) {
    std::error_code ec;
    const fs::path db = fs::path(dir) / "db";
    return fs::is_regular_file(db / "atlas.ini", ec) && fs::is_regular_file(db / "bd.sqlite", ec);
}

DataSearch FindDataFolder(const std::string& currentDir, const std::string& programDir,
                          const std::string& installedDir) {
    DataSearch s;
    std::vector<fs::path> candidates{fs::path(currentDir)};
    // The assembled folder keeps db/ beside the launcher and the command line, one
    // level above the calculator; an install keeps it in share/lunovid.
    if (!programDir.empty()) {
        for (const char* up : {".", "..", "../.."}) {
            const fs::path base = fs::path(programDir) / up;
            candidates.push_back(base);
            candidates.push_back(base / "share/lunovid");
        }
    }
    if (!installedDir.empty()) candidates.emplace_back(installedDir);
    for (const fs::path& c : candidates) {
        std::error_code ec;
        fs::path absolute = fs::absolute(c, ec);
        // A path that cannot be made absolute is passed over and not listed in looked.
        if (ec) continue;
        // For a program in /opt/l/bin, the candidate /opt/l/bin/.. normalizes to /opt/l/. The
        // slash is cut so that equal folders compare equal, while the root / keeps its own.
        const std::string dir = absolute.lexically_normal().string();
        const std::string clean = dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
        if (std::find(s.looked.begin(), s.looked.end(), clean) != s.looked.end()) continue;
        s.looked.push_back(clean);
        if (HoldsData(clean)) {
            s.folder = clean;
            break;
        }
    }
    return s;
}

std::string ProgramFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

std::string InstalledDataFolder() {
#ifdef LUNOVID_INSTALLED_DATA_DIR
    return LUNOVID_INSTALLED_DATA_DIR;
#else
    return {};
#endif
}

}  // namespace lunovid::base
