// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of the birth's lunation: the new moon, each moonrise with the number of the
// lunar day it begins, dates without moonrise, the birth and its lunar day, with a legend
// of its marks. Moments are shown to the minute, as everywhere else.
#pragma once

#include <QImage>

#include "lunovid/lunar/calculation.h"

class QPaintDevice;

namespace lunovid::report {

// Needs a QGuiApplication (for the fonts). Empty when there is no preceding new moon.
QImage DrawLunation(const lunar::BirthInput& in, const lunar::LunarDayResult& r, QSize size = QSize(1000, 360));

// The same picture on any paint device of its size (a printer's page, a test's recorder).
void PaintLunation(QPaintDevice* device, const lunar::BirthInput& in, const lunar::LunarDayResult& r);

}  // namespace lunovid::report
