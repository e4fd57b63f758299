// The mission's curtain: a black fade that covers the screen while a cut-scene is skipped (and
// whenever the mission asks the scene manager to cover it). The mission installs it as the
// scene manager's curtain when it starts. Its pulsing logo comes with the HUD's pictures.
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/SimpleCurtain.h"

class CVNSkipCutsceneCurtain : public CSimpleCurtain
{
public:
    // s, each fade
    static constexpr float FADE_TIME = 0.7f;
    CVNSkipCutsceneCurtain() : CSimpleCurtain(0.0f, 0.0f, 0.0f, 1.0f, FADE_TIME) {}
};
