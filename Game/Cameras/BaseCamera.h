// The base of every camera the game shows: an engine-layer camera with a name, the player
// whose screen it renders for, and a field of view applied for that screen's shape (the
// vertical angle is the horizontal one times the factor over the screen's width / height).
// Main thread only.
//
// Activation and the per-frame steering of cameras come with the game's camera managers;
// until then a camera holds its place, its name and its field of view.
#pragma once

#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>

class IObjectAccess;

class CBaseCamera : public CCamera
{
public:
    // 60 degrees.
    static constexpr float BASE_FIELD_OF_VIEW = 1.0471976f;

    explicit CBaseCamera(int32_t iPlayerIndex = 0);
    ~CBaseCamera() override;

    // The base field of view again, applied for the player's screen.
    void UpdateFieldOfView() override;
    // Scene cameras look up what they name when the mission has its objects.
    virtual void InitFromScene(IObjectAccess* /*pObjects*/) {}
    virtual float* GetFieldOfViewPointer() { return &m_fBaseFieldOfView; }
    virtual void ResetFieldOfView();

    // Stores the horizontal angle (radians) and applies it for the player's screen.
    void SetFieldOfView(float fAngle);
    float GetFieldOfViewAngle() const { return m_fFieldOfView; }
    float GetFieldOfViewFactor() const { return m_fFieldOfViewFactor; }
    int32_t GetPlayerIndex() const { return m_iPlayerIndex; }
    bool IsActive() const override { return m_bActive; }
    OrvexString& GetName() { return m_sName; }
    const OrvexString& GetName() const { return m_sName; }

    using CCamera::SetFieldOfView;

private:
    // (angle, factor x angle / aspect of the player's screen) to the camera.
    void ApplyFieldOfView(float fAngle);

    bool m_bActive = false;
    int32_t m_iPlayerIndex;
    float m_fFieldOfView = BASE_FIELD_OF_VIEW;     // radians, last applied
    OrvexString m_sName;
    float m_fBaseFieldOfView = BASE_FIELD_OF_VIEW;
    float m_fFieldOfViewFactor = 1.0f;
};
