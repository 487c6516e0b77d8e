#pragma once
// Every file the engine opens or tests for goes through here. Game paths are
// written with '\' and '/' and in whatever case a script chose; on disk there
// is one spelling. '\' becomes '/', the exact path is tried first, and then
// each component is matched ignoring ASCII case.

#include <cstdio>
#include <string>

// The on-disk spelling of an existing file or folder, or the path with '/'
// separators when nothing matches.
std::string ResolvePath(const std::string& path);

// As ResolvePath, for a file about to be written: an existing file keeps its
// spelling, a new one is created in the resolved folder under the given name.
std::string ResolvePathForWrite(const std::string& path);

// fopen through the resolver; the mode decides which of the two is used. A
// folder never opens as a file: null, with errno EISDIR.
FILE* OpenFile(const std::string& path, const char* mode);

// Forgets the cached folder listings (tests that create files call it).
void FlushPathCache();
