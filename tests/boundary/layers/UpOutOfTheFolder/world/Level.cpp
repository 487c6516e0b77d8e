// Up and out of its folder to the game object.
#include "../app/Game.h"
