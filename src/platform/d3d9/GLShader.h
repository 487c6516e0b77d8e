#pragma once
// Compiling and linking a GL program from GLSL sources: what the generated
// fixed-function programs and the effects share.

#include "core/Types.h"

#include <string>

// The program, or 0 with the compiler's or linker's log in log.
u32 BuildGLProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& log);
