// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure.h"

namespace lunovid::base {

std::string Describe(const Failure& f) { return f.what + ": " + f.why; }

}  // namespace lunovid::base
