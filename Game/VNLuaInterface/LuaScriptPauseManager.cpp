/*
 * Counts one script wait down in Update and ends it by setting the held instance's own wait to
 * zero; Pause and Clear keep the reference to the instance balanced, so each AddRef meets one
 * Release.
 */
#include "Game/VNLuaInterface/LuaScriptPauseManager.h"

#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/Scripting/VScriptInstance.h"

CLuaScriptPauseManager::~CLuaScriptPauseManager() { Clear(); }

void CLuaScriptPauseManager::Pause(lua_State* pState, VScriptInstance* pInstance, float fSeconds)
{
    // Taken before Clear: when the same instance waits again, Clear releases the old reference,
    // which might be the last one.
    if (pInstance)
        pInstance->AddRef();
    Clear();
    m_pState = pState;
    m_pInstance = pInstance;
    m_fRemaining = fSeconds;
    m_fSeconds = fSeconds;
    if (pInstance)
        pInstance->WaitSeconds(HOLD_SECONDS);
}

void CLuaScriptPauseManager::Update(float fDt)
{
    if (!m_pInstance)
        return;
    if (m_pInstance->HasEnded())
    {
        OrvexRunLog("script %s: a wait of %.1f s dropped: its script has ended", CVNLuaInterface::GetMissionScriptFileName(),
                    static_cast<double>(m_fSeconds));
        Clear();
        return;
    }
    m_fRemaining -= fDt;
    if (m_fRemaining > 0.0f)
        return;
    // The instance was held without end; ending its wait here lets the script go on.
    m_pInstance->WaitSeconds(0.0f);
    OrvexRunLog("script %s: a wait of %.1f s ended", CVNLuaInterface::GetMissionScriptFileName(), static_cast<double>(m_fSeconds));
    Clear();
}

void CLuaScriptPauseManager::Clear()
{
    // The record is emptied before Release, so it no longer points to an instance that Release may
    // destroy.
    VScriptInstance* pInstance = m_pInstance;
    m_pState = nullptr;
    m_pInstance = nullptr;
    m_fRemaining = 0.0f;
    if (pInstance)
        pInstance->Release();
}
