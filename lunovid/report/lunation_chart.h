// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of the birth's lunation: the new moon, each moonrise with the number of the
// lunar day it begins, dates without moonrise, the birth and its lunar day.
#pragma once

#include <QImage>

#include "lunovid/lunar/calculation.h"

namespace lunovid::report {

// Needs a QGuiApplication (for the fonts). Empty when there is no preceding new moon.
QImage DrawLunation(const lunar::BirthInput& in, const lunar::LunarDayResult& r, QSize size = QSize(1000, 360));

}  // namespace lunovid::report
