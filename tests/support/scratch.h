// scratch.h -- the one scratch directory of a test or benchmark process.
#pragma once
#include <string>

// A directory of this process under the system's temporary folder, made on
// first use and removed with everything in it when the process ends.
const std::string &scratchdir();
std::string scratchpath(const std::string &name);  // name inside it
