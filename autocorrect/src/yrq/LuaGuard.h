// Carries a C++ failure of a native function across Lua's protected call, so that the export reports it with
// its own status (out of memory, a missing engine) rather than as a script error.
#pragma once

#include <exception>
#include <string>

namespace yrq::detail {

void stashFailure(std::exception_ptr failure, const std::string& text);
// The stashed failure when the Lua error that ended the call is its text; clears the stash either way.
std::exception_ptr takeFailure(const std::string& errorText);
void clearFailure();

}  // namespace yrq::detail
