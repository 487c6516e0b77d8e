#pragma once
// The view of a level, the game's only camera: from the viewer's side of the
// level path, a little above it, looking at the stretch of the path that
// begins at the level's starting point.

#include "graphics/Camera.h"

class CLevel;

class CStartCamera : public CCamera
{
public:
    // How far from the path the eye stands, how far ahead along the path
    // and how high above the starting point it looks, and how much higher
    // the eye is.
    static constexpr float DISTANCE = 380.0f;
    static constexpr float LOOK_AHEAD = 200.0f;
    static constexpr float LOOK_HEIGHT = 70.0f;
    static constexpr float EYE_RISE = 50.0f;

    // The view stays as it was set.
    void Update() override {}
    // Looks at the level from beside its starting point.
    void View(const CLevel& level);
};

extern CStartCamera g_StartCamera;
