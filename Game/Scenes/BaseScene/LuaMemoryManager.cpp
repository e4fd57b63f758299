#include "Game/Scenes/BaseScene/LuaMemoryManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/BaseScene/SceneTables.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstring>

namespace
{
int32_t LuaMemoryCurrentScene()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_session.m_currentScene : -1;
}

bool LuaMemoryTextFits(const char* szText, const char* szWhat)
{
    if (std::strlen(szText) <= CLuaMemoryManager::MAX_TEXT)
        return true;
    ORVEX_REPORT("CLuaMemoryManager", "The %s is longer than %d characters; not kept", szWhat,
                 static_cast<int>(CLuaMemoryManager::MAX_TEXT));
    return false;
}
} // namespace

CLuaMemoryManager& CLuaMemoryManager::GetInstance()
{
    static CLuaMemoryManager s_Memory;
    return s_Memory;
}

void CLuaMemoryManager::SetEntry(const char* szKey, const char* szValue)
{
    if (!szKey || !szValue)
    {
        ORVEX_REPORT("CLuaMemoryManager::SetEntry", "No key or no value");
        return;
    }
    if (!LuaMemoryTextFits(szKey, "key") || !LuaMemoryTextFits(szValue, "value"))
        return;
    for (auto& entry : m_vEntries)
        if (entry.first == szKey)
        {
            entry.second = szValue;
            return;
        }
    if (m_vEntries.size() >= MAX_ENTRIES)
    {
        ORVEX_REPORT("CLuaMemoryManager::SetEntry", "The memory holds %d values already; %s is not kept",
                     static_cast<int>(MAX_ENTRIES), szKey);
        return;
    }
    m_vEntries.emplace_back(szKey, szValue);
}

const char* CLuaMemoryManager::GetEntry(const char* szKey) const
{
    if (!szKey)
        return nullptr;
    for (const auto& entry : m_vEntries)
        if (entry.first == szKey)
            return entry.second.c_str();
    return nullptr;
}

void CLuaMemoryManager::SetCheckpoint(const char* szFunction)
{
    if (!szFunction || !LuaMemoryTextFits(szFunction, "checkpoint function"))
        return;
    m_sFunction = szFunction;
    const char* szScene = GetSceneFileNameForMission(LuaMemoryCurrentScene());
    m_sMission = szScene ? szScene : "";
}

const char* CLuaMemoryManager::GetCheckpointFunction() const
{
    if (m_sFunction.empty() || m_sMission.empty())
        return nullptr;
    if (GetSceneEnumFromFileName(m_sMission.c_str()) != LuaMemoryCurrentScene())
        return nullptr;
    return m_sFunction.c_str();
}

void CLuaMemoryManager::Clear()
{
    m_vEntries.clear();
    m_sFunction.clear();
    m_sMission.clear();
}
