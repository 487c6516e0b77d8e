// An area still to come, sitting with the actors, below the menus.
#include "ui/Menu.h"
