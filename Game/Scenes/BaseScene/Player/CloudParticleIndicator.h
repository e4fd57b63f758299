// The in-cloud look of one player's view: a particle effect (the physics data's cloud-particle
// emitter) kept ahead of the player's camera, further ahead the faster the camera moves, while
// a script has switched it on, the player's plane flies and the player looks through one of
// the plane's outside cameras (steering far, nose or ace). Otherwise the emitter is stopped.
// It starts switched off; a script switches it with GAME_EnableInCloudEffect, and the cloud
// particles' enable setting of the physics data can keep it off. The player makes it, updates
// it every frame and deletes it. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>
#include <memory>

class CParticleEmitterCached;
class IObjectAccess;

// What the indicator needs of its player's view in a frame.
struct SCloudIndicatorView
{
    bool m_bFlying = false;      // the player's plane is in state Flying
    bool m_bPlaneCamera = false; // the current camera is the plane's camera 0, 2 or 3
    OrvexVector3f m_vCameraPosition{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vCameraDirection{1.0f, 0.0f, 0.0f};
};

class CCloudParticleIndicator
{
public:
    // For the player (its viewport and index; the index finds the player through the object
    // access) with an emitter of the particle type; switched off, both distance factors 1.
    CCloudParticleIndicator(IObjectAccess* pObjects, int32_t iViewport, int32_t iPlayer, const char* szEmitterType);
    ~CCloudParticleIndicator();
    CCloudParticleIndicator(const CCloudParticleIndicator&) = delete;
    CCloudParticleIndicator& operator=(const CCloudParticleIndicator&) = delete;

    // On only while the physics data's cloud particles are enabled; answers the new state.
    bool SetActive(bool bOn);
    bool IsActive() const { return m_bActive; }
    // The emitter is placed speed x multiplier + constant ahead of the camera.
    void SetDistanceFactors(float fMultiplier, float fConstant);
    float GetDistanceMultiplier() const { return m_fDistanceMultiplier; }
    float GetConstDistanceModifier() const { return m_fConstDistanceModifier; }

    // The frame's step with the player's view as the player finds it (GetView).
    void Update(float fDt);
    // The frame's step with the view given: nothing for dt 0; the emitter stopped unless the
    // indicator is on and the view shows the flying plane from its outside camera; else
    // started (restarted first when it was stopped) ahead of the camera, facing its way.
    void Update(float fDt, const SCloudIndicatorView& view);
    // The view of the player: whether its plane flies, whether its screen shows the plane's
    // steering-far, nose or ace camera, and where the player's camera is and looks.
    SCloudIndicatorView GetView() const;

    CParticleEmitterCached* GetEmitter() const { return m_pEmitter.get(); }
    void SetViewportIndex(int32_t iViewport) { m_iViewport = iViewport; }
    int32_t GetViewportIndex() const { return m_iViewport; }
    int32_t GetPlayerIndex() const { return m_iPlayer; }

private:
    IObjectAccess* m_pObjects; // not owned
    std::unique_ptr<CParticleEmitterCached> m_pEmitter;
    bool m_bActive = false;
    int32_t m_iViewport;
    int32_t m_iPlayer;
    float m_fDistanceMultiplier = 1.0f;
    float m_fConstDistanceModifier = 1.0f;
    OrvexVector3f m_vPreviousPosition{0.0f, 0.0f, 0.0f};
};
