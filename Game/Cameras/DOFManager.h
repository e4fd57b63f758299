// The depth of field of one player's view: drives the depth-of-field post-process component of
// the player's renderer node (focus distance, focus depth, blur radius): switched on and off
// with a blend of the two shaping values, and focused on an object, the focus distance kept at
// the distance from the player's screen camera to the blended focus point. A blur radius below
// 1 is the effect off. Single screen only: in split screen it is never switched on. Without a
// component on the player's renderer every call does nothing but keep what was asked. Main
// thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

class CEntity3D;
class CPlayerVNCameraManager;

class CDOFManager
{
public:
    // The focus depth of a fade out, and the blur radius at which the effect is off.
    static constexpr float FADED_FOCUS_DEPTH = 1000.0f;
    static constexpr float OFF_BLUR_RADIUS = 1.0f;

    // pOwner: the player's camera manager (its player index finds the view); not owned.
    explicit CDOFManager(CPlayerVNCameraManager* pOwner);
    virtual ~CDOFManager() = default;

    // Finds the player's depth-of-field component, takes its parameters and switches it off.
    void AttachToRenderer();
    bool HasEffect() const { return m_bEffect; }
    bool IsRunning() const { return m_bRunning; }

    void SetEnabled(bool bEnabled, float fBlendTime);
    // pObject: what the focus follows (may be null); fParam2 the focus depth, fParam3 the blur
    // radius to blend to (below 1: ignored).
    void SetFocusPoint(CEntity3D* pObject, float fParam2, float fParam3, float fBlendTime);
    void SetParam1(float fValue);
    void SetParam2(float fValue);
    void SetParam3(float fValue);
    // The blends and the focus distance; dt in s.
    void Update(float fDt);
    void SetPlayerIndex(int /*iIndex*/) {}

    // What was asked last (also without a component).
    bool IsEnabled() const { return m_bEnabledAsked; }
    CEntity3D* GetFocusObject() const { return m_pFocusObject; }
    float GetNear() const { return m_fNearAsked; }
    float GetFar() const { return m_fFarAsked; }
    float GetBlendTime() const { return m_fBlendTimeAsked; }
    CPlayerVNCameraManager* GetOwner() const { return m_pOwner; }
    // The parameters last sent: focus distance, focus depth, blur radius.
    float GetParam(int iIndex) const { return iIndex >= 0 && iIndex < 3 ? m_afCurrent[iIndex] : 0.0f; }

private:
    int Node() const;
    void Send();
    void SetActive(bool bActive);

    CPlayerVNCameraManager* m_pOwner;
    bool m_bEffect = false;
    float m_afAttached[3] = {0.0f, 0.0f, 0.0f};
    float m_afCurrent[3] = {0.0f, 0.0f, 0.0f};
    float m_fBlendTime = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fFactor = 0.0f;
    CEntity3D* m_pFocusObject = nullptr; // not owned
    OrvexVector3f m_vFocusStart{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vFocusPoint{0.0f, 0.0f, 0.0f};
    float m_fStart3 = 0.0f;
    float m_fTarget3 = 0.0f;
    float m_fStart2 = 0.0f;
    float m_fTarget2 = 0.0f;
    bool m_bRunning = false;
    bool m_bEnabledAsked = false;
    float m_fNearAsked = 0.0f;
    float m_fFarAsked = 0.0f;
    float m_fBlendTimeAsked = 0.0f;
};
