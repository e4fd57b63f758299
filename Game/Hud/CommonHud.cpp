/*
 * Builds the common HUD's components and reduces them through visibility masks. CCommonHudManager
 * listens to the script interface, passes its calls to the component concerned and swaps the HUD's
 * mask for pause, cut-scene, turn-back and pause menu. The flags m_bTurnBack and m_bCutsceneMode
 * tell whether a reduced mask is already showing, which must not be saved as the one to return to.
 */
#include "Game/Hud/CommonHud.h"

#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

CCommonHud::CCommonHud()
{
    for (int32_t iKind = 0; iKind < KINDS; ++iKind)
        if (CBaseHudComponent::IsHudSwitchOn(iKind))
            AddComponent(iKind);
    // Kept outside m_Components, so Update and the destructor handle it separately.
    m_pCutscenes = new CCutscenesComponent;
}

CCommonHud::~CCommonHud()
{
    delete m_pCutscenes;
    m_pCutscenes = nullptr;
}

void CCommonHud::AddComponent(int32_t iKind)
{
    if (iKind < 0 || iKind >= KINDS)
    {
        ORVEX_REPORT("CCommonHud::AddComponent", "CCommonHud::AddComponent: %d - no such component\n", iKind);
        return;
    }
    // An existing component is kept; replacing it here would leak it.
    if (m_Components[iKind])
        return;
    switch (iKind)
    {
    case KIND_DIALOGS:
        m_Components[iKind] = new CDialogs;
        break;
    case KIND_OBJECTIVES:
        m_Components[iKind] = new CObjectives;
        break;
    case KIND_PERSISTENT_INFO:
        m_Components[iKind] = new CPersistentInfo;
        break;
    // Only KIND_SURVIVAL_WAVES gets here, because the range was checked above.
    default:
        m_Components[iKind] = new CSurvivalWavesCounter;
        break;
    }
}

void CCommonHud::Update(float fDt)
{
    THud<4>::Update(fDt);
    if (m_pCutscenes)
        m_pCutscenes->Update(fDt);
}

CCommonHudManager::CCommonHudManager(CCommonHud* pHud) : m_pHud(pHud)
{
    // In a split-screen game even the first cut-scene takes the ordinary mask with its fade of 1,
    // not the immediate switch.
    m_bFirstCutscene = !CBaseHudComponent::IsSplitScreenGame();
    CVNLuaInterface::GetInstance()->AddHUDListener(this);
}

CCommonHudManager::~CCommonHudManager()
{
    // The interface may already be gone, and then there is no list to leave.
    if (CVNLuaInterface* pInterface = CVNLuaInterface::GetExisting())
        pInterface->RemoveHUDListener(this);
}

void CCommonHudManager::ToggleVisibility(int32_t iFlags, float fTime)
{
    m_pHud->SetVisibility(static_cast<uint32_t>(iFlags), fTime);
}

void CCommonHudManager::ShowDialog(const char16_t* szSpeaker, const char16_t* szText, float fTime)
{
    // Null when the dialogue box was not created, as its HUD switch was off; the call is then
    // dropped.
    if (CDialogs* pDialogs = m_pHud->GetDialogs())
        pDialogs->ShowDialog(szSpeaker, szText, fTime);
}

void CCommonHudManager::ShowObjective(const char* szKey, float fTime, const char* szSecondKey)
{
    if (CObjectives* pObjectives = m_pHud->GetObjectives())
        pObjectives->ShowObjective(szKey, fTime, szSecondKey);
}

void CCommonHudManager::ShowPersistentInfo(const char* szKey, float fTime, const char* szSecondKey)
{
    if (CPersistentInfo* pInfo = m_pHud->GetPersistentInfo())
        pInfo->ShowObjective(szKey, fTime, szSecondKey);
}

void CCommonHudManager::SetLetterboxed(bool bLetterboxed)
{
    if (CDialogs* pDialogs = m_pHud->GetDialogs())
        pDialogs->SetLetterboxed(bLetterboxed);
    if (CObjectives* pObjectives = m_pHud->GetObjectives())
        pObjectives->SetLetterboxed(bLetterboxed);
}

void CCommonHudManager::SetPaused(bool bPaused)
{
    if (bPaused)
    {
        // During a turn-back the current mask is the reduced one, and saving it would lose the
        // full one.
        if (!m_bTurnBack)
            m_uSavedMask = m_pHud->GetVisibility();
        m_pHud->SetVisibility(CBaseHudComponent::IsSplitScreenGame() ? MASK_PAUSED_SPLIT : MASK_PAUSED, 1.0f);
    }
    else if (!m_bTurnBack)
        m_pHud->SetVisibility(m_uSavedMask, 1.0f);
}

void CCommonHudManager::SetCutsceneMode(bool bOn)
{
    m_bCutsceneMode = bOn;
    if (bOn)
    {
        if (!m_bTurnBack)
            m_uSavedMask = m_pHud->GetVisibility();
        if (m_bFirstCutscene)
        {
            m_pHud->SetVisibility(MASK_FIRST_CUTSCENE, 0.0f);
            m_bFirstCutscene = false;
        }
        else
            m_pHud->SetVisibility(MASK_CUTSCENE, 1.0f);
        SetLetterboxed(true);
        return;
    }
    // The turn-back still needs the reduced HUD and the letterbox; SetTurnBack(false) restores
    // both, as m_bCutsceneMode is now off.
    if (m_bTurnBack)
        return;
    m_pHud->SetVisibility(m_uSavedMask, 1.0f);
    SetLetterboxed(false);
}

void CCommonHudManager::SetTurnBack(bool bOn)
{
    m_bTurnBack = bOn;
    if (bOn)
    {
        if (!m_bCutsceneMode)
            m_uSavedMask = m_pHud->GetVisibility() & ~HudGroups::MODE_BITS;
        // The mode bits are left out of the saved mask, so the restore does not bring them back.
        m_pHud->SetVisibility(MASK_TURN_BACK, 0.5f);
        SetLetterboxed(true);
        return;
    }
    if (m_bCutsceneMode)
        return;
    m_pHud->SetVisibility(m_uSavedMask, 0.5f);
    SetLetterboxed(false);
}

void CCommonHudManager::OnPauseMenu(bool bShown)
{
    if (bShown)
    {
        // A mask of its own lets the menu open over a cut-scene: closing it returns to the
        // cut-scene's mask, while m_uSavedMask still waits for the end of the cut-scene.
        m_uPauseMenuMask = m_pHud->GetVisibility();
        m_pHud->SetVisibility(1u, 1.0f);
        OrvexRunLog("common HUD: fades out under the pause menu (mask 0x%X)", static_cast<unsigned>(m_uPauseMenuMask));
    }
    else
    {
        m_pHud->SetVisibility(m_uPauseMenuMask, 1.0f);
        OrvexRunLog("common HUD: fades back in after the pause menu (mask 0x%X)", static_cast<unsigned>(m_uPauseMenuMask));
    }
}
