/*
 * Blends a player's depth-of-field parameters over time and sends them to the script render
 * settings. AttachToRenderer must find an effect first, as it records the default parameters that
 * later fades return to. SetEnabled and SetFocusPoint only set up start values, targets and a
 * blend time; Update then moves the current values, measures the focus distance and sends the
 * result. The m_bRunning flag gates Update, and a fade out clears it only once the blur radius has
 * dropped below the off limit.
 */
#include "Game/Cameras/DOFManager.h"

#include "Game/Cameras/BasePlaneCamera.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/World/ScriptRenderSettings.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"

namespace
{
// Without an engine or render manager this answers false, the same as a single screen.
bool DofSplitScreen()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    return pRenderManager && pRenderManager->GetScreenLayout() != SCREEN_LAYOUT_SINGLE;
}
} // namespace

CDOFManager::CDOFManager(CPlayerVNCameraManager* pOwner) : m_pOwner(pOwner)
{
    AttachToRenderer();
}

// Asked of the owner on each call, so a changed player index takes effect at once; without an
// owner it is 0.
int CDOFManager::Node() const
{
    return m_pOwner ? m_pOwner->GetPlayerIndex() : 0;
}

void CDOFManager::SetActive(bool bActive)
{
    CScriptRenderSettings::SetDepthOfFieldActive(Node(), bActive);
}

void CDOFManager::Send()
{
    CScriptRenderSettings::SetDepthOfFieldParams(Node(), m_afCurrent[0], m_afCurrent[1], m_afCurrent[2]);
}

void CDOFManager::AttachToRenderer()
{
    float afParams[3] = {0.0f, 0.0f, 0.0f};
    m_bEffect = CScriptRenderSettings::GetDepthOfFieldParams(Node(), afParams);
    if (!m_bEffect)
        return;
    // The attached copy stays as the default to fade towards, while the current copy is what
    // blends change and Send passes on.
    for (int i = 0; i < 3; ++i)
        m_afAttached[i] = m_afCurrent[i] = afParams[i];
    SetActive(false);
    m_bRunning = false;
    m_pFocusObject = nullptr;
    m_fStart2 = m_fTarget2 = m_fStart3 = m_fTarget3 = 0.0f;
    m_fBlendTime = m_fElapsed = 0.0f;
}

void CDOFManager::SetEnabled(bool bEnabled, float fBlendTime)
{
    m_bEnabledAsked = bEnabled;
    m_fBlendTimeAsked = fBlendTime;
    // The request is recorded above even when nothing follows from it, so the getters report what
    // was asked last.
    if (!m_bEffect || bEnabled == m_bRunning)
        return;
    if (bEnabled)
    {
        // Leaves before m_bRunning is set, so in split screen Update has nothing to step.
        if (DofSplitScreen())
            return;
        m_bRunning = true;
        SetActive(true);
    }
    else if (fBlendTime == 0.0f)
    {
        // An immediate switch off also clears m_bRunning, so the fade set up further down is not
        // stepped.
        SetActive(false);
        m_bRunning = false;
    }
    // With no object to focus on there is no fade in: the attached values apply from this call on.
    if (bEnabled && !m_pFocusObject)
    {
        for (int i = 0; i < 3; ++i)
            m_afCurrent[i] = m_afAttached[i];
        // The frame steps hold these values (targets left at 0 would switch it off at once).
        m_fStart2 = m_fTarget2 = m_afAttached[1];
        m_fStart3 = m_fTarget3 = m_afAttached[2];
        m_fBlendTime = 0.0f;
        Send();
        return;
    }
    // Restarts the blend clock. Enabling fades from a depth of 1000 and radius 0 to the attached
    // values, and disabling goes from the current values back to those two.
    m_fBlendTime = fBlendTime;
    m_fElapsed = 0.0f;
    m_fFactor = 0.0f;
    if (bEnabled)
    {
        m_fStart2 = FADED_FOCUS_DEPTH;
        m_fTarget2 = m_afAttached[1];
        m_fStart3 = 0.0f;
        m_fTarget3 = m_afAttached[2];
    }
    else
    {
        m_fStart2 = m_afCurrent[1];
        m_fTarget2 = FADED_FOCUS_DEPTH;
        m_fStart3 = m_afCurrent[2];
        m_fTarget3 = 0.0f;
    }
}

void CDOFManager::SetFocusPoint(CEntity3D* pObject, float fParam2, float fParam3, float fBlendTime)
{
    m_fNearAsked = fParam2;
    m_fFarAsked = fParam3;
    m_fBlendTimeAsked = fBlendTime;
    // An ignored request keeps the focus as it was: the caller may drop the object it named.
    if (!m_bEffect || fParam3 < OFF_BLUR_RADIUS || DofSplitScreen())
        return;
    m_pFocusObject = pObject;
    if (pObject)
        m_vFocusStart = pObject->GetGlobalPosition();
    // Blends from the values in force now, so changing focus in the middle of a blend does not
    // jump.
    m_fStart2 = m_afCurrent[1];
    m_fTarget2 = fParam2;
    m_fStart3 = m_afCurrent[2];
    m_fTarget3 = fParam3;
    m_fBlendTime = fBlendTime;
    m_fElapsed = 0.0f;
    m_fFactor = 0.0f;
    m_bRunning = true;
    SetActive(true);
}

void CDOFManager::SetParam1(float fValue)
{
    if (!m_bEffect)
        return;
    m_afCurrent[0] = fValue;
    Send();
}

void CDOFManager::SetParam2(float fValue)
{
    if (!m_bEffect)
        return;
    m_afCurrent[1] = fValue;
    Send();
}

void CDOFManager::SetParam3(float fValue)
{
    if (!m_bEffect)
        return;
    m_afCurrent[2] = fValue;
    Send();
}

void CDOFManager::Update(float fDt)
{
    if (!m_bRunning || !m_bEffect)
        return;
    m_fElapsed += fDt;
    // A blend time of 0 fails this test, so the targets apply on the very next update. While
    // blending, a factor of 0.5 between depths 1000 and 200 gives 600.
    if (m_fBlendTime > m_fElapsed && m_fBlendTime > 0.0f)
    {
        m_fFactor = CameraEase(m_fElapsed / m_fBlendTime);
        if (m_pFocusObject)
            m_vFocusPoint = m_vFocusStart + (m_pFocusObject->GetGlobalPosition() - m_vFocusStart) * m_fFactor;
        m_afCurrent[1] = m_fStart2 + (m_fTarget2 - m_fStart2) * m_fFactor;
        m_afCurrent[2] = m_fStart3 + (m_fTarget3 - m_fStart3) * m_fFactor;
    }
    else
    {
        m_fElapsed = 1.0f;
        m_fFactor = 1.0f;
        // Clearing the blend time keeps later frames in this branch, where they hold the targets
        // and follow the object's present position.
        m_fBlendTime = 0.0f;
        if (m_pFocusObject)
            m_vFocusPoint = m_pFocusObject->GetGlobalPosition();
        m_afCurrent[1] = m_fTarget2;
        m_afCurrent[2] = m_fTarget3;
        // A finished fade out ends at radius 0, below the limit of 1, and this is where the effect
        // really goes off.
        if (m_afCurrent[2] < OFF_BLUR_RADIUS)
        {
            SetActive(false);
            m_bRunning = false;
        }
    }
    // The focus distance is measured again each frame, because both the camera and the object may
    // move; without a screen camera the last distance stays.
    if (m_pFocusObject)
        if (const SScreenViewport* pScreen = CBaseCamera::GetPlayerScreen(Node()))
            if (pScreen->m_pCamera)
                m_afCurrent[0] = (m_vFocusPoint - pScreen->m_pCamera->GetGlobalPosition()).Length();
    Send();
}
