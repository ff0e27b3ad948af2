// SPDX-License-Identifier: GPL-3.0-or-later
#include <dlfcn.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "lunovid/base/data_folder.h"
#include "lunovid/cli/cli.h"
#include "lunovid/cli/input.h"
#include "lunovid/cli/line_output.h"
#include "lunovid/cli/output.h"

namespace {

// --chart runs in the picture module, which brings Qt Gui with its fonts: without it
// the program starts in a fraction of the time. The module lies beside the program as
// built, or in the library folder it was installed with (LUNOVID_MODULE_DIR, relative to
// the program's folder).
int RunInPictureModule(int argc, char** argv) {
    const std::string self = lunovid::base::ProgramFolder();
    if (self.empty()) {
        std::cerr << "lunovid-cli: --chart: the program's own folder is unknown\n";
        return 2;
    }
    std::string reasons;
    for (const std::filesystem::path& dir :
         {std::filesystem::path(self), std::filesystem::path(self) / LUNOVID_MODULE_DIR}) {
        const std::string path = (dir / "lunovid-chart.so").lexically_normal().string();
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            reasons += std::string("\n  ") + dlerror();
            continue;
        }
        using Main = int (*)(int, char**);
        if (auto run = reinterpret_cast<Main>(dlsym(module, "lunovid_chart_main"))) return run(argc, argv);
        reasons += "\n  " + path + ": no entry point lunovid_chart_main";
    }
    std::cerr << "lunovid-cli: --chart: the picture module lunovid-chart.so cannot be loaded:" << reasons << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Standard input through a buffer of its own, tied to no output: the batch reads on
    // one thread while it writes on another, and a failed read is an error, not an end.
    lunovid::cli::FdInput stdinBuffer(0);
    std::istream stdinStream(&stdinBuffer);
    // A closed pipe is a write error with a message and exit status 1, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::any_of(args.begin(), args.end(), [](const std::string& a) { return a.rfind("--chart", 0) == 0; })) {
        return RunInPictureModule(argc, argv);
    }
    // Standard output in whole lines: batches appended to one file by several runs at once
    // keep their rows whole.
    lunovid::cli::LineOutput stdoutBuffer(1);
    std::ostream stdoutStream(&stdoutBuffer);
    const int status = lunovid::cli::Run(args, stdinStream, stdoutStream, std::cerr, lunovid::base::ProgramFolder());
    // What is still buffered is part of the answer: failing to write it is an error too.
    return status == 0 && !lunovid::cli::Flushed(stdoutStream, std::cerr) ? 1 : status;
}
