// The game's camera manager: an engine-layer camera manager (which blends its own view from the
// outgoing camera's to the new one's) that knows whether it shows one of its leaf cameras or a
// sub-manager, and which of them it showed before, and starts, stops and steps them. Managers
// nest: the player's manager shows the plane's camera manager, which shows one of its cameras.
//
// A switch with stopOld keeps the outgoing camera moving through the blend and stops it when
// the blend ends; a switch with stopOld stops it at once and blends from the view it had. A
// switch during a running blend always stops the outgoing one at once. Nothing here is owned:
// the derived manager that makes a camera or sub-manager deletes it. Main thread only.
//
// The two static queries measure |dx| + |dy| + |dz| from a point to the cameras the render
// manager's screen viewports show (sound and effects cull by them).
#pragma once

#include "Game/Cameras/CameraForVNCameraManager.h"
#include "OrvexEngine/Interface/Objects/OrvexCameraManager.h"

#include <cstdint>

class CBaseCamera;
class IObjectAccess;
class OrvexVector3f;

class CVNCameraManager : public COrvexCameraManager, public ICameraForVNCameraManager
{
public:
    CVNCameraManager(IObjectAccess* pObjects, int32_t iPlayerIndex);
    ~CVNCameraManager() override;

    // The manager's own table first, then the scene's cameras; null when neither has it.
    CCamera* GetCamera(const OrvexString& sName) const override;
    // Deactivates the outgoing camera or manager unless the last switch stopped it already.
    void OnSwitchFinished() override;
    // False with nothing shown; a shown sub-manager's answer; else the base's own blend.
    bool IsSwitching() const override;

    // Shows the manager or the camera (see the class comment); the one already shown changes
    // nothing.
    virtual void SetCurrentCameraManager(CVNCameraManager* pManager, float fBlendTime, bool bStopOld);
    virtual void SetCurrentCamera(CBaseCamera* pCamera, float fBlendTime, bool bStopOld);
    CBaseCamera*& GetCurrentCameraRef() { return m_pCurrentCamera; }
    // The leaf camera on screen through any depth of nesting, or null.
    virtual CBaseCamera* GetActiveCamera() const;
    // Shows what was shown before the last switch; nothing when there was none.
    virtual void ReturnToPrevious(float fBlendTime, bool bStopOld);

    CVNCameraManager* GetCurrentManager() const { return m_pCurrentManager; }
    CBaseCamera* GetPreviousCamera() const { return m_pPreviousCamera; }
    CVNCameraManager* GetPreviousManager() const { return m_pPreviousManager; }
    IObjectAccess* GetObjectAccess() const { return m_pObjectAccess; }
    int32_t GetManagerPlayerIndex() const { return m_iPlayerIndex; }

    // ICameraForVNCameraManager. Activate and Deactivate pass on to what is shown; with
    // nothing shown they do nothing.
    void Activate() override;
    void Deactivate() override;
    bool IsActive() const override { return m_bActive; }
    // Steps the outgoing one while a stopOld-false blend runs, then the shown one, then the
    // base's blend. Nothing at all while nothing is shown.
    void Update(float fDt) override;
    void SetPlayerIndex(int32_t iIndex) override { m_iPlayerIndex = iIndex; }

    static float GetDistanceToCameras(const OrvexVector3f& vPosition);
    // The largest float without a camera.
    static float GetMinDistanceToCameras(const OrvexVector3f& vPosition);

protected:
    IObjectAccess* m_pObjectAccess; // not owned
    int32_t m_iPlayerIndex;
    bool m_bActive = false;
    CBaseCamera* m_pCurrentCamera = nullptr;
    CVNCameraManager* m_pCurrentManager = nullptr;
    CBaseCamera* m_pPreviousCamera = nullptr;
    CVNCameraManager* m_pPreviousManager = nullptr;

private:
    // The switch both setters make; exactly one of the pair is set.
    void Switch(CBaseCamera* pCamera, CVNCameraManager* pManager, float fBlendTime, bool bStopOld);
    // The base's camera as one of the two kinds, or null.
    ICameraForVNCameraManager* AsShown(const CCamera* pBaseCamera, CBaseCamera* pCamera, CVNCameraManager* pManager) const;
};
