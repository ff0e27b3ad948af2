// SPDX-License-Identifier: GPL-3.0-or-later
// A file or a library that failed: what failed (a file's path, a table's column) and why,
// in English as the system or the library put it. With the domain's error values (a field
// and what was wrong with it) it is one of the two ways a call says it could not do its
// work; a file that a user points us at has its own, finer FileProblem.
#pragma once

#include <string>

namespace lunovid::base {

struct Failure {
    std::string what;
    std::string why;
};

// "what: why", as the terminal shows it.
std::string Describe(const Failure& f);

}  // namespace lunovid::base
