// Game code that reaches for OpenGL itself: must not build.
#include <GL/gl.h>

void ProbeGl()
{
    glFlush();
}
