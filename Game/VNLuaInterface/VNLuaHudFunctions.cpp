// The HUD_ and DIALOG_ functions of mission scripts: what the HUD shows (captions, timers, the
// health bar, labels and indicators), reaching every HUD listener of the script interface in list
// order, and the queued dialogue lines, reaching every dialogue listener. A required argument
// that is missing or of the wrong kind is said once per function and argument and nothing is
// called; nothing is pushed back.
#include "Game/VNLuaInterface/Listeners/DialogLuaListener.h"
#include "Game/VNLuaInterface/Listeners/HUDLuaListener.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/TextManager/OrvexLockitHashTable.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"

#include <lua.hpp>

#include <cstdint>

#include <string>

namespace
{
template <class F>
int HudCommand(const CLuaCall& call, F&& command)
{
    if (call.IsValid())
        LuaEachListener(CVNLuaInterface::GetInstance()->GetHUDListeners(), command);
    return 0;
}

// The localised text of a key; the key itself when the tables lack it (or there is no text
// manager), so a listener is never handed a null text; a null key is the empty text.
std::u16string HudLocalised(const char* szKey)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CTextManager* pTexts = pEngine ? pEngine->GetTextManager() : nullptr;
    if (const char16_t* szText = pTexts && szKey ? pTexts->GetText(szKey) : nullptr)
        return szText;
    std::u16string sKey;
    for (const char* p = szKey ? szKey : ""; *p; ++p)
        sKey.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return sKey;
}

int HUD_ToggleVisibility(lua_State* L)
{
    CLuaCall call(L, "HUD_ToggleVisibility");
    call.AtLeast(2);
    const int32_t iFlags = call.Integer(1);
    const float fTime = call.Number(2);
    return HudCommand(call, [&](IHUDLuaListener* p) { p->ToggleVisibility(iFlags, fTime); });
}

// (speaker key, line key, time): both keys looked up for each listener.
int HUD_ShowDialog(lua_State* L)
{
    CLuaCall call(L, "HUD_ShowDialog");
    call.AtLeast(3);
    const char* szSpeaker = call.Text(1);
    const char* szLine = call.Text(2);
    const float fTime = call.Number(3);
    return HudCommand(call, [&](IHUDLuaListener* p) {
        const std::u16string sSpeaker = HudLocalised(szSpeaker);
        const std::u16string sLine = HudLocalised(szLine);
        p->ShowDialog(sSpeaker.c_str(), sLine.c_str(), fTime);
    });
}

using HudCaption = void (IHUDLuaListener::*)(const char*, float, const char*);

// Says a text key of argument iIndex that the loaded tables have no text for (the key itself is
// shown); nothing while no table holds a text (none was read) or for no key.
void HudCheckKey(const char* szFunction, int32_t iIndex, const char* szKey)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CTextManager* pTexts = pEngine ? pEngine->GetTextManager() : nullptr;
    const OrvexLockitHashTable* pTable = pTexts ? pTexts->GetTable() : nullptr;
    if (pTable && pTable->GetEntryCount() > 0 && szKey && *szKey && !pTexts->GetText(szKey))
        CLuaCall::ReportUnknownName(szFunction, iIndex, szKey, "text of the localisation tables",
                                    "the key itself is shown");
}

// ([text], time, [title read only with exactly 3 arguments]); with bKeys the texts are keys of
// the localisation tables, and a key they lack is said.
int HudShowCaption(lua_State* L, const char* szFunction, HudCaption show, bool bKeys)
{
    CLuaCall call(L, szFunction);
    call.AtLeast(2);
    const char* szText = call.TextOr(1, nullptr);
    const float fTime = call.Number(2);
    const char* szTitle = call.GetCount() == 3 ? call.TextOr(3, nullptr) : nullptr;
    if (bKeys && call.IsValid())
    {
        HudCheckKey(szFunction, 1, szText);
        HudCheckKey(szFunction, 3, szTitle);
    }
    return HudCommand(call, [&](IHUDLuaListener* p) { (p->*show)(szText, fTime, szTitle); });
}

int HUD_ShowObjective(lua_State* L)
{
    return HudShowCaption(L, "HUD_ShowObjective", &IHUDLuaListener::ShowObjective, true);
}

int HUD_ShowPersistentInfo(lua_State* L)
{
    return HudShowCaption(L, "HUD_ShowPersistentInfo", &IHUDLuaListener::ShowPersistentInfo, false);
}

// (name, seconds, [bar seconds = -1, read only with exactly 3 arguments])
int HUD_EnableTimer(lua_State* L)
{
    CLuaCall call(L, "HUD_EnableTimer");
    call.AtLeast(2);
    const char* szName = call.Text(1);
    const int32_t iSeconds = call.Integer(2);
    const int32_t iBarSeconds = call.GetCount() == 3 ? call.IntegerOr(3, -1) : -1;
    return HudCommand(call, [&](IHUDLuaListener* p) { p->EnableTimer(szName, iSeconds, iBarSeconds); });
}

using HudPlain = void (IHUDLuaListener::*)();

int HudOnAll(lua_State* L, const char* szFunction, HudPlain operation)
{
    CLuaCall call(L, szFunction);
    return HudCommand(call, [&](IHUDLuaListener* p) { (p->*operation)(); });
}

int HUD_DisableTimer(lua_State* L) { return HudOnAll(L, "HUD_DisableTimer", &IHUDLuaListener::DisableTimer); }

int HUD_DisableHealthBar(lua_State* L) { return HudOnAll(L, "HUD_DisableHealthBar", &IHUDLuaListener::DisableHealthBar); }

int HUD_DisableVariableLable(lua_State* L)
{
    return HudOnAll(L, "HUD_DisableVariableLable", &IHUDLuaListener::DisableVariableLable);
}

int HUD_DisableDetectionIndicator(lua_State* L)
{
    return HudOnAll(L, "HUD_DisableDetectionIndicator", &IHUDLuaListener::DisableDetectionIndicator);
}

int HUD_DisableSignalIndicator(lua_State* L)
{
    return HudOnAll(L, "HUD_DisableSignalIndicator", &IHUDLuaListener::DisableSignalIndicator);
}

// (name, [text], [counted], [value]): the three optional arguments are taken when of their
// kind and quietly left at none, false and 0 otherwise.
int HUD_SetHealthBar(lua_State* L)
{
    CLuaCall call(L, "HUD_SetHealthBar");
    call.AtLeast(2);
    const char* szName = call.Text(1);
    const char* szText = call.GetCount() >= 2 && lua_isstring(L, 2) ? lua_tostring(L, 2) : nullptr;
    const bool bCount = call.GetCount() >= 3 && lua_type(L, 3) == LUA_TBOOLEAN && lua_toboolean(L, 3) != 0;
    int32_t iValue = 0;
    if (call.GetCount() >= 4 && lua_isnumber(L, 4) && !CLuaCall::ToInteger(lua_tonumber(L, 4), iValue))
        iValue = 0;
    return HudCommand(call, [&](IHUDLuaListener* p) { p->SetHealthBar(szName, szText, bCount, iValue); });
}

int HUD_DisableObjectMarkerHealthBar(lua_State* L)
{
    CLuaCall call(L, "HUD_DisableObjectMarkerHealthBar");
    call.Exactly(1);
    const char* szName = call.Text(1);
    return HudCommand(call, [&](IHUDLuaListener* p) { p->DisableObjectMarkerHealthBar(szName); });
}

int HUD_EnableVariableLable(lua_State* L)
{
    CLuaCall call(L, "HUD_EnableVariableLable");
    call.AtLeast(1);
    const char* szText = call.Text(1);
    return HudCommand(call, [&](IHUDLuaListener* p) { p->EnableVariableLable(szText); });
}

int HUD_SetVariableLableValue(lua_State* L)
{
    CLuaCall call(L, "HUD_SetVariableLableValue");
    call.AtLeast(1);
    const int32_t iValue = call.Integer(1);
    return HudCommand(call, [&](IHUDLuaListener* p) { p->SetVariableLableValue(iValue); });
}

using HudIndicator = void (IHUDLuaListener::*)(const char*, const char*, const char*, int32_t, int32_t);

// (three names, near, far)
int HudEnableIndicator(lua_State* L, const char* szFunction, HudIndicator enable)
{
    CLuaCall call(L, szFunction);
    call.AtLeast(5);
    const char* szA = call.Text(1);
    const char* szB = call.Text(2);
    const char* szC = call.Text(3);
    const int32_t iNear = call.Integer(4);
    const int32_t iFar = call.Integer(5);
    return HudCommand(call, [&](IHUDLuaListener* p) { (p->*enable)(szA, szB, szC, iNear, iFar); });
}

int HUD_EnableDetectionIndicator(lua_State* L)
{
    return HudEnableIndicator(L, "HUD_EnableDetectionIndicator", &IHUDLuaListener::SetEnableDetectionIndicator);
}

int HUD_EnableSignalIndicator(lua_State* L)
{
    return HudEnableIndicator(L, "HUD_EnableSignalIndicator", &IHUDLuaListener::SetEnableSignalIndicator);
}

int HUD_EnableDataPlace(lua_State* L)
{
    CLuaCall call(L, "HUD_EnableDataPlace");
    call.AtLeast(3);
    const char* szA = call.Text(1);
    const char* szB = call.Text(2);
    const int32_t iValue = call.Integer(3);
    return HudCommand(call, [&](IHUDLuaListener* p) { p->EnableDataPlace(szA, szB, iValue); });
}

template <class F>
int DialogCommand(const CLuaCall& call, F&& command)
{
    if (call.IsValid())
        LuaEachListener(CVNLuaInterface::GetInstance()->GetDialogListeners(), command);
    return 0;
}

// (speaker, line, [hold time = 2 from 3 arguments], [line time = 0 from 4], [callback with 5]).
int DIALOG_EnqueueDialog(lua_State* L)
{
    CLuaCall call(L, "DIALOG_EnqueueDialog");
    if (!call.AtLeast(2))
        return 0;
    const char* szSpeaker = call.Text(1);
    const char* szLine = call.Text(2);
    const float fHold = call.GetCount() >= 3 ? call.NumberOr(3, 2.0f) : 2.0f;
    const float fLineTime = call.GetCount() >= 4 ? call.NumberOr(4, 0.0f) : 0.0f;
    const char* szCallback = call.GetCount() == 5 ? call.TextOr(5, nullptr) : nullptr;
    return DialogCommand(call, [&](IDialogLuaListener* p) { p->EnqueueDialog(szSpeaker, szLine, fHold, fLineTime, szCallback); });
}

// Arguments are said and the queue is cleared all the same.
int DIALOG_ClearDialogQueue(lua_State* L)
{
    CLuaCall call(L, "DIALOG_ClearDialogQueue");
    call.Exactly(0);
    return DialogCommand(call, [](IDialogLuaListener* p) { p->ClearDialogQueue(); });
}

const SLuaScriptFunction g_aLuaHudFunctions[] = {
    {"HUD_ShowDialog", &HUD_ShowDialog},
    {"HUD_ShowObjective", &HUD_ShowObjective},
    {"HUD_ToggleVisibility", &HUD_ToggleVisibility},
    {"HUD_DisableTimer", &HUD_DisableTimer},
    {"HUD_DisableVariableLable", &HUD_DisableVariableLable},
    {"HUD_EnableTimer", &HUD_EnableTimer},
    {"HUD_EnableVariableLable", &HUD_EnableVariableLable},
    {"HUD_EnableDetectionIndicator", &HUD_EnableDetectionIndicator},
    {"HUD_DisableDetectionIndicator", &HUD_DisableDetectionIndicator},
    {"HUD_EnableSignalIndicator", &HUD_EnableSignalIndicator},
    {"HUD_DisableSignalIndicator", &HUD_DisableSignalIndicator},
    {"HUD_SetHealthBar", &HUD_SetHealthBar},
    {"HUD_DisableHealthBar", &HUD_DisableHealthBar},
    {"HUD_SetVariableLableValue", &HUD_SetVariableLableValue},
    {"HUD_EnableDataPlace", &HUD_EnableDataPlace},
    {"HUD_ShowPersistentInfo", &HUD_ShowPersistentInfo},
    {"HUD_DisableObjectMarkerHealthBar", &HUD_DisableObjectMarkerHealthBar},
};

const SLuaScriptFunction g_aLuaDialogFunctions[] = {
    {"DIALOG_EnqueueDialog", &DIALOG_EnqueueDialog},
    {"DIALOG_ClearDialogQueue", &DIALOG_ClearDialogQueue},
};
} // namespace

SLuaFunctionGroup LuaHudFunctions() { return MakeLuaFunctionGroup(g_aLuaHudFunctions); }
SLuaFunctionGroup LuaDialogFunctions() { return MakeLuaFunctionGroup(g_aLuaDialogFunctions); }
