// SPDX-License-Identifier: GPL-3.0-or-later
// The picture module: lunovid-cli loads it for --chart and hands it the whole run.
#include "lunovid/cli/chart.h"

extern "C" __attribute__((visibility("default"))) int lunovid_chart_main(int argc, char** argv) {
    return lunovid::cli::RunWithPictures(argc, argv);
}
