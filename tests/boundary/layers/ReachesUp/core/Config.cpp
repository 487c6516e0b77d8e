// The configuration reaching up for the input layer's names.
#include "input/Input.h"
