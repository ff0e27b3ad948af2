// SPDX-License-Identifier: GPL-3.0-or-later
// The domain's texts (UTF-8) as Qt shows them: one conversion for the printed pages and
// the windows alike.
#pragma once

#include <QString>

#include <string_view>

namespace lunovid::report {

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace lunovid::report
