#include "world/WorldHooks.h"

constinit WorldHooks g_WorldHooks;
