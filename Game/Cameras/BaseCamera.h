// The base of every camera the game shows: an engine-layer camera with a name, the player
// whose screen it renders for, and a field of view applied for that screen's shape (the
// vertical angle is the horizontal one times the factor over the screen's width / height). The
// player's screen is the render manager's screen viewport number player + 1; a player without
// one is given the aspect 1. The factor is 1, or in the side-by-side split layout 0.9 on a wide
// display and 0.7 on a 4:3 one.
//
// A camera manager starts, stops and steps it through ICameraForVNCameraManager. The base's
// frame step keeps the camera above the ground: at least 1 above the terrain under it and never
// below z = 1. Main thread only.
#pragma once

#include "Game/Cameras/CameraForVNCameraManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>

class IObjectAccess;
struct SScreenViewport;

class CBaseCamera : public CCamera, public ICameraForVNCameraManager
{
public:
    // 60 degrees.
    static constexpr float BASE_FIELD_OF_VIEW = 1.0471976f;
    // The vertical factors of the side-by-side split layout, wide and 4:3 displays.
    static constexpr float SPLIT_FACTOR_WIDE = 0.9f;
    static constexpr float SPLIT_FACTOR_NARROW = 0.7f;
    // The least height over the terrain the frame step keeps, and the lowest z.
    static constexpr float MIN_GROUND_CLEARANCE = 1.0f;
    // Length of the ray KeepAboveSurface looks down with.
    static constexpr float SURFACE_RAY_LENGTH = 100.0f;

    // The base field of view applied for the player's screen; the 3D engine keeps the
    // camera's orientation as Euler angles.
    explicit CBaseCamera(int32_t iPlayerIndex = 0);
    ~CBaseCamera() override;

    // The base field of view again, applied for the player's screen (a layout change).
    void UpdateFieldOfView() override;
    // Scene cameras look up what they name when the mission has its objects.
    virtual void InitFromScene(IObjectAccess* /*pObjects*/) {}
    // The field of view SetPlayerIndex applies; derived cameras point at their own value.
    virtual float* GetFieldOfViewPointer() { return &m_fBaseFieldOfView; }
    // The base field of view and the split factor of the present layout.
    virtual void ResetFieldOfView();

    // ICameraForVNCameraManager.
    void Activate() override { m_bActive = true; }
    void Deactivate() override { m_bActive = false; }
    bool IsActive() const override { return m_bActive; }
    // The ground clamp; derived cameras place themselves first and end with it.
    void Update(float fDt) override;
    // Stores the index and applies the field of view GetFieldOfViewPointer gives.
    void SetPlayerIndex(int32_t iIndex) override;

    // The camera's debug view, drawn for the frame (lifetime 0): a sphere of DEBUG_RADIUS at its
    // place (DebugDrawAt: at a camera's place, whatever drives that camera).
    void DebugDraw() const { DebugDrawAt(GetGlobalPosition()); }
    static void DebugDrawAt(const OrvexVector3f& vPosition);
    static constexpr float DEBUG_RADIUS = 1.0f;
    static constexpr uint32_t DEBUG_COLOUR = 0xFF00FFFFu;

    // Lifts the camera onto the first surface (terrain, static mesh or water) under it so that
    // it stands fMinHeight above it: a ray of SURFACE_RAY_LENGTH down from fMinHeight below
    // the point SURFACE_RAY_LENGTH above the camera. False, the camera unmoved, when the ray
    // hits nothing.
    bool KeepAboveSurface(float fMinHeight);

    // Stores the horizontal angle (radians) and applies it for the player's screen.
    void SetFieldOfView(float fAngle);
    // Applies the horizontal angle for the player's screen without storing it.
    void ApplyFieldOfView(float fAngle);
    float GetFieldOfViewAngle() const { return m_fFieldOfView; }
    float GetBaseFieldOfView() const { return m_fBaseFieldOfView; }
    float GetFieldOfViewFactor() const { return m_fFieldOfViewFactor; }
    int32_t GetPlayerIndex() const { return m_iPlayerIndex; }
    OrvexString& GetName() { return m_sName; }
    const OrvexString& GetName() const { return m_sName; }

    // The screen viewport of a player (null when there is none) and its aspect (1 without one).
    static SScreenViewport* GetPlayerScreen(int32_t iPlayerIndex);
    static float GetPlayerScreenAspect(int32_t iPlayerIndex);

    using CCamera::SetFieldOfView;

protected:
    bool m_bActive = false;
    int32_t m_iPlayerIndex;
    float m_fFieldOfView = BASE_FIELD_OF_VIEW;     // radians, last applied
    OrvexString m_sName;
    float m_fBaseFieldOfView = BASE_FIELD_OF_VIEW;
    float m_fFieldOfViewFactor = 1.0f;
};
