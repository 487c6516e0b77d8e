// A folder the order does not name.
#include "core/Types.h"
