// A bare SDL + OpenGL program: a 640 x 480 window with an OpenGL 3.3 core
// context and the game's depth and stencil buffers, cleared to the game's
// colour and presented without a cap until the window is closed. The
// start-up benchmark sets the game beside it. The two GL calls come from
// SDL's loader, as bare as a GL program gets. It takes the X server alone
// (SDL would otherwise fall back on a driver that shows nothing) and, as the
// game does, tries a connection that the server turned away again.

#include "platform/win32/private/ConnectRetry.h"

#include <SDL.h>
#include <SDL_opengl.h>

using ClearColorProc = void(APIENTRY*)(GLfloat, GLfloat, GLfloat, GLfloat);
using ClearProc = void(APIENTRY*)(GLbitfield);

int main()
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (!ConnectWithRetries([] { return SDL_Init(SDL_INIT_VIDEO) == 0; }))
    {
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* pWindow = SDL_CreateWindow("Bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480,
                                           SDL_WINDOW_OPENGL);
    SDL_GLContext context = pWindow ? SDL_GL_CreateContext(pWindow) : nullptr;
    if (!context)
    {
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    const auto pfnClearColor = reinterpret_cast<ClearColorProc>(SDL_GL_GetProcAddress("glClearColor"));
    const auto pfnClear = reinterpret_cast<ClearProc>(SDL_GL_GetProcAddress("glClear"));
    for (bool bRunning = true; bRunning;)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            bRunning = bRunning && event.type != SDL_QUIT;
        }
        pfnClearColor(50.0f / 255.0f, 50.0f / 255.0f, 100.0f / 255.0f, 1.0f);
        pfnClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        SDL_GL_SwapWindow(pWindow);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(pWindow);
    SDL_Quit();
    return 0;
}
