#pragma once
// Mesa's GL drivers keep caches in their own globals for the life of the
// process. When the last display connection closes, the driver would be
// unloaded with those caches stranded (a leak to the leak checker), only to
// be loaded again by the next display. Once a context exists, the drivers it
// brought in stay loaded until the process ends.

void KeepGLDriversLoaded();
