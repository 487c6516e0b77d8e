// Game code that reaches for SDL itself: must not build.
#include <SDL.h>

int ProbeSdl()
{
    return SDL_WasInit(0);
}
