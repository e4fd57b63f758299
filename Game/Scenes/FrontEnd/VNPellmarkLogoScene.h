// The game's company-logo scene: the engine layer's logo sequence, with the logo's sound held
// from the start-up screens' event project while the logos show (it is fetched, not started)
// and released when the scene ends. Main thread only, like every scene.
#pragma once

#include "OrvexEngine/Interface/Objects/Scenes/PellmarkLogoScene.h"

class COverlayCurtain;

namespace FMOD
{
class Event;
}

// A console's audio group; it has no effect on this platform.
class IAudioGroupWii
{
public:
    virtual ~IAudioGroupWii() = default;
    virtual void SetGroupVolume(float /*fVolume*/) {}
    virtual float GetGroupVolume() const { return 0.0f; }
    virtual void SetGroupMuted(bool /*bMuted*/) {}
    virtual bool IsGroupMuted() const { return false; }
};

class VNPellmarkLogoScene : public CPellmarkLogoScene, public IAudioGroupWii
{
public:
    explicit VNPellmarkLogoScene(COverlayCurtain* pCurtain, COrvexSceneManager* pSceneManager = nullptr)
        : CPellmarkLogoScene(pCurtain, pSceneManager)
    {
    }
    // Releases a sound still held (DeInit did not run).
    ~VNPellmarkLogoScene() override;
    const char* GetName() const override { return "VNPellmarkLogoScene"; }
    // The logo sequence, then the logo sound is fetched and held (run log "company logos: sound
    // Sounds/PellmarkLogo held"); without it the logos show silently (reported).
    void Init() override;
    // The sequence's content goes, then the held sound is stopped at once and released.
    void DeInit() override;

    FMOD::Event* GetLogoSound() const { return m_pLogoSound; }

private:
    FMOD::Event* m_pLogoSound = nullptr; // held from Init to DeInit
};
