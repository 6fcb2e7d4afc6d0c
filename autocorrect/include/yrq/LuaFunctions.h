// The native functions a profile script calls: image operations, statistics and reset_analyzer.
#pragma once

struct lua_State;

namespace yrq {

// Sets every image function as a global of the state.
void registerImageFunctions(lua_State* L);

// The number of functions registerImageFunctions sets.
int imageFunctionCount();

}  // namespace yrq
