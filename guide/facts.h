// What the guide tells of itself: its keys, the files it reads (none), the environment and its own
// option. --help, the manual page and the docs tell these from here (the docs and the manual page
// hold them between markers that a test checks).
#pragma once

#include <string>
#include <vector>

#include "cli/facts.h"

namespace guide_facts {

cli::Section keys();
cli::Section files();
cli::Section environment();
std::vector<cli::Fact> own_options();

// What --help says after its usage line, before the options.
std::string help(cli::Where where);

}  // namespace guide_facts
