// The loading curtain that covers a scene while the next one is built. Until the loading
// screen comes it is a black curtain with short fades.
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/SimpleCurtain.h"

class CVNFadingSceneCurtain : public CSimpleCurtain
{
public:
    // s, each fade
    static constexpr float FADE_TIME = 0.1f;
    CVNFadingSceneCurtain() : CSimpleCurtain(0.0f, 0.0f, 0.0f, 1.0f, FADE_TIME) {}
};
