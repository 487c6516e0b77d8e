// The platform layer may use the game's number types, not the rest of core.
#include "core/Log.h"
#include "core/Types.h"
