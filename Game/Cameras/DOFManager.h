// The depth of field of one player's view: switched on and off with a blend and focused on an
// object with two shaping values (near, far) and a blend time. The post-process effect it
// drives comes with the renderer's depth of field; until then the manager keeps what it was
// asked. Main thread only.
#pragma once

class CEntity3D;
class CPlayerVNCameraManager;

class CDOFManager
{
public:
    // pOwner: the player's camera manager (its player index finds the view); not owned.
    explicit CDOFManager(CPlayerVNCameraManager* pOwner) : m_pOwner(pOwner) {}

    void SetEnabled(bool bEnabled, float fBlendTime)
    {
        m_bEnabled = bEnabled;
        m_fBlendTime = fBlendTime;
    }
    bool IsEnabled() const { return m_bEnabled; }
    // pObject: what the focus follows (none: the focus stays); not owned.
    void SetFocusPoint(CEntity3D* pObject, float fNear, float fFar, float fBlendTime)
    {
        m_pFocusObject = pObject;
        m_fNear = fNear;
        m_fFar = fFar;
        m_fBlendTime = fBlendTime;
    }
    CEntity3D* GetFocusObject() const { return m_pFocusObject; }
    float GetNear() const { return m_fNear; }
    float GetFar() const { return m_fFar; }
    float GetBlendTime() const { return m_fBlendTime; }
    CPlayerVNCameraManager* GetOwner() const { return m_pOwner; }

private:
    CPlayerVNCameraManager* m_pOwner;
    bool m_bEnabled = false;
    CEntity3D* m_pFocusObject = nullptr;
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
    float m_fBlendTime = 0.0f;
};
