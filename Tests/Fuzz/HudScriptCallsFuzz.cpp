// The HUD_ script functions as a mission script calls them, through the HUD listeners into the
// real components: the input is a sequence of steps, each a HUD_ function (picked by a byte)
// called in a Lua state of the target's own with up to five arguments of any kind (texts cut
// from the input or keys of the objectives' statuses, numbers small, huge, negative or not
// finite, masks above 2^31, flags, nil, tables), or a frame of the common HUD and one player's
// HUD. Two names ("Convoy", "Player") are objects of the mission, so the signal and detection
// bars can measure them; any other name is none. The size of the input (the script) is checked
// first. Whatever the steps, no HUD_ function raises a script error or leaves anything on the
// stack, the score and the meters stay within their places, the health bar's display and the
// signal and detection bars stay within 0..1 (at most 35 segments lit), the data place's time is
// idle or a number, and the timer's time is never negative.
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/HudComponents.h"
#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Hud/Markers.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/PlayerHudManager.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/VNLuaInterface/LuaArguments.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/ScriptArgumentReader.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"
#include "Tests/Support/PrimedConfig.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// An object of the mission at a fixed place.
class CFuzzObject : public CInteractiveObject
{
public:
    explicit CFuzzObject(float fX) { SetPosition(OrvexVector3f(fX, 0.0f, 0.0f)); }
    SPhysicalState& GetPhysicalState() override { return m_State; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_State; }

private:
    SPhysicalState m_State;
};

// The mission's objects by name: two of them.
class CFuzzObjects : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    CInteractiveObject* GetInteractiveObject(const char* szName) override
    {
        if (szName && std::strcmp(szName, "Convoy") == 0)
            return &m_Convoy;
        return szName && std::strcmp(szName, "Player") == 0 ? &m_Player : nullptr;
    }

private:
    CFuzzObject m_Convoy{0.0f};
    CFuzzObject m_Player{700.0f};
};

// A component of no HUD kept for the process: the HUD's textures are let go with the last
// component, and are the same for every input, so they are loaded once.
class CHudTextureKeeper : public CBaseHudComponent
{
public:
    CHudTextureKeeper() : CBaseHudComponent(1) {}
    uint32_t GetGroupMask() const override { return 0; }
};

CFuzzObjects* g_pObjects = nullptr;
CHudTextureKeeper* g_pTextureKeeper = nullptr;
lua_State* g_pHudState = nullptr;
std::vector<std::string> g_vHudFunctions;
CCommonHud* g_pCommonHud = nullptr;
CCommonHudManager* g_pCommonManager = nullptr;
CPlayerHud* g_pPlayerHud = nullptr;
CPlayerHudManager* g_pPlayerManager = nullptr;

const char* const HUD_KEYS[] = {
    "STR_INF_Obj_New", "STR_INF_Obj_Bonus_New", "STR_INF_Obj_Success", "STR_INF_Obj_Bonus_Success",
    "STR_OBJ_BRITAIN_00_RENDEZVOUS", "", "Convoy", "STR_TUT_Inf_Returning", "\n\n\n\n\n\n\n", "Player",
};
constexpr size_t HUD_KEY_COUNT = sizeof(HUD_KEYS) / sizeof(HUD_KEYS[0]);

// Reads the input: numbers mostly small, often of any 32-bit value signed or not; keys of the
// statuses and others, or texts of up to 199 bytes.
class CHudFuzzReader : public SkarrowFuzz::CScriptArgumentReader
{
public:
    using CScriptArgumentReader::CScriptArgumentReader;
    double Number() { return CScriptArgumentReader::Number(160, 64, -8.0, 230, true); }
    std::string Text() { return Name(HUD_KEYS, HUD_KEY_COUNT, 200, 200); }
};

void RunHudCall(CHudFuzzReader& in)
{
    const std::string& sFunction = g_vHudFunctions[in.Byte() % g_vHudFunctions.size()];
    lua_getglobal(g_pHudState, sFunction.c_str());
    const int iArguments = in.Byte() % 6;
    for (int i = 0; i < iArguments; ++i)
    {
        switch (in.Byte() % 6)
        {
        case 0: lua_pushnil(g_pHudState); break;
        case 1: lua_pushboolean(g_pHudState, in.Byte() & 1); break;
        case 2: lua_newtable(g_pHudState); break;
        case 3:
        case 4:
        {
            const std::string sText = in.Text();
            lua_pushlstring(g_pHudState, sText.data(), sText.size());
            break;
        }
        default: lua_pushnumber(g_pHudState, in.Number()); break;
        }
    }
    SKARROW_FUZZ_CHECK(lua_pcall(g_pHudState, iArguments, LUA_MULTRET, 0) == 0);
    SKARROW_FUZZ_CHECK(lua_gettop(g_pHudState) == 0);
    lua_settop(g_pHudState, 0);
}

// The targeting components as the player's HUD manager and the mission drive them, with values
// of any size (speeds and heat not finite, kinds and counts outside their tables).
void DriveTargeting(CHudFuzzReader& in)
{
    const float fValue = static_cast<float>(in.Number());
    const int32_t iValue = static_cast<int32_t>(in.Byte() << 24 | in.Byte() << 16 | in.Byte() << 8 | in.Byte());
    CSpeedometer* pSpeedometer = g_pPlayerHud->GetSpeedometer();
    CWeaponIcon* pIcon = g_pPlayerHud->GetWeaponIcon();
    CInteractiveCrosshair* pCrosshair = g_pPlayerHud->GetCrosshair();
    switch (in.Byte() % 10)
    {
    case 0: pSpeedometer->SetTargetSpeed(fValue); break;
    case 1: pSpeedometer->SetMinSpeed(fValue); break;
    case 2: pSpeedometer->SetCruiseSpeed(fValue); break;
    case 3: pSpeedometer->SetBoostSpeed(fValue); break;
    case 4: pIcon->SetWeaponReloadTime(in.Byte() % 8, fValue); break;
    case 5: pIcon->SelectWeapon(iValue % 9); break;
    case 6: pIcon->SetAmmo(iValue % 300, in.Byte()); break;
    case 7: pCrosshair->SetHeat(fValue, in.Byte() & 1); break;
    case 8: pCrosshair->SetAceModeEnergy(fValue, in.Byte() & 1); break;
    default: g_pPlayerHud->GetMarkers()->SetKindOffscreenVisible(in.Byte() & 1, iValue % 12); break;
    }
}

// Score awards and kills as the player's counters hand them on, with values of any size.
void AwardScore(CHudFuzzReader& in)
{
    CPlayerScoreComponent* pScore = g_pPlayerHud->GetScore();
    const int32_t iValue = static_cast<int32_t>(in.Byte() << 24 | in.Byte() << 16 | in.Byte() << 8 | in.Byte());
    switch (in.Byte() % 5)
    {
    case 0: pScore->AddPopupType0(iValue); break;
    case 1: pScore->AddPopupType1(iValue, static_cast<int8_t>(in.Byte())); break;
    case 2: pScore->AddPoints(iValue); break;
    case 3: pScore->SetScore(iValue); break;
    default: g_pPlayerHud->GetKillsCounter()->OnKill(in.Byte() % 16); break;
    }
}

// The HUDs a mission makes; each input gets new ones, so that it starts from the same HUD
// whatever ran before it (and leaves no memory behind for libFuzzer's leak search).
void MakeHuds()
{
    g_pCommonHud = new CCommonHud;
    g_pCommonManager = new CCommonHudManager(g_pCommonHud);
    g_pPlayerHud = new CPlayerHud(1);
    g_pPlayerManager = new CPlayerHudManager(g_pObjects, g_pPlayerHud, 0);
}

void DeleteHuds()
{
    delete g_pPlayerManager;
    delete g_pPlayerHud;
    delete g_pCommonManager;
    delete g_pCommonHud;
    g_pPlayerManager = nullptr;
    g_pPlayerHud = nullptr;
    g_pCommonManager = nullptr;
    g_pCommonHud = nullptr;
}

void EndHudFuzz()
{
    DeleteHuds();
    delete g_pTextureKeeper;
    g_pTextureKeeper = nullptr;
    delete g_pObjects;
    g_pObjects = nullptr;
    if (g_pHudState)
        lua_close(g_pHudState);
    g_pHudState = nullptr;
    CVNLuaInterface::DestroyInstance();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowVisionFuzz::QuietReports();
    // The skip hint names the players' keys: the configuration is read once, from a Config.xml
    // of its own, before any HUD is made.
    TestSupport::PrimeConfigData();
    g_pObjects = new CFuzzObjects;
    g_pTextureKeeper = new CHudTextureKeeper;
    // One HUD made and let go first: what the first HUD of a process makes for good (the HUD's
    // textures, the engine's own parts) is then made before any input runs.
    MakeHuds();
    DeleteHuds();
    g_pHudState = luaL_newstate();
    SKARROW_FUZZ_CHECK(g_pHudState != nullptr);
    const SLuaFunctionGroup group = LuaHudFunctions();
    for (int32_t i = 0; i < group.m_iCount; ++i)
    {
        lua_register(g_pHudState, group.m_pFunctions[i].m_szName, group.m_pFunctions[i].m_pFunction);
        g_vHudFunctions.push_back(group.m_pFunctions[i].m_szName);
    }
    SKARROW_FUZZ_CHECK(!g_vHudFunctions.empty());
    SKARROW_FUZZ_CHECK(CVNLuaInterface::GetInstance()->GetHUDListeners().GetCount() == 0);
    std::atexit(&EndHudFuzz);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    CLuaCall::ForgetReports();
    MakeHuds();
    SKARROW_FUZZ_CHECK(CVNLuaInterface::GetInstance()->GetHUDListeners().GetCount() == 2);
    CHudFuzzReader in(pData, uSize);
    for (int iSteps = 0; iSteps < 256 && !in.AtEnd(); ++iSteps)
    {
        const uint8_t uStep = in.Byte();
        if (uStep < 200)
            RunHudCall(in);
        else if (uStep < 220)
            AwardScore(in);
        else if (uStep < 230)
            DriveTargeting(in);
        else
        {
            const float fDt = static_cast<float>(in.Byte()) * 0.02f;
            g_pCommonHud->Update(fDt);
            g_pPlayerHud->Update(fDt);
        }
    }
    const CPlayerScoreComponent* pScore = g_pPlayerHud->GetScore();
    SKARROW_FUZZ_CHECK(pScore->GetScore() >= 0 && pScore->GetScore() <= CPlayerScoreComponent::MAX_SCORE);
    for (int32_t i = 0; i < CPlayerScoreComponent::PLACES; ++i)
        SKARROW_FUZZ_CHECK(pScore->GetDigit(i) >= 0 && pScore->GetDigit(i) <= 9);
    for (int32_t p = 0; p < CPlayerScoreComponent::POPUPS; ++p)
        for (const CTextureNumberMeter* pMeter : {pScore->GetPopup(p).m_pValueMeter, pScore->GetPopup(p).m_pMultiplierMeter})
            for (int32_t i = 0; i < pMeter->GetDigits(); ++i)
                SKARROW_FUZZ_CHECK(pMeter->GetDigitValue(i) >= 0 && pMeter->GetDigitValue(i) <= 9);
    SKARROW_FUZZ_CHECK(g_pPlayerHud->GetKillsCounter()->GetNumber() <= CKillsCounterComponent::NUMBER_MAX);
    const float fShown = g_pPlayerHud->GetHealthBar()->GetShownHealth();
    SKARROW_FUZZ_CHECK(fShown >= 0.0f && fShown <= 1.0f);
    SKARROW_FUZZ_CHECK(g_pPlayerHud->GetTimer()->GetRemaining() >= 0.0f);
    const CSpeedometer* pSpeedometer = g_pPlayerHud->GetSpeedometer();
    SKARROW_FUZZ_CHECK(pSpeedometer->GetShownNumber() <= CSpeedometer::MAX_SHOWN);
    for (int32_t i = 0; i < 3; ++i)
        SKARROW_FUZZ_CHECK(pSpeedometer->GetDigitShown(i) >= 0 && pSpeedometer->GetDigitShown(i) <= 9);
    for (int32_t s = 0; s < CWeaponIcon::SLOTS; ++s)
        SKARROW_FUZZ_CHECK(g_pPlayerHud->GetWeaponIcon()->GetItemCount(s) <= CWeaponIcon::MAX_ITEMS);
    const CSignalIndicator* pSignal = g_pPlayerHud->GetSignalIndicator();
    SKARROW_FUZZ_CHECK(pSignal->GetShownStrength() >= 0.0f && pSignal->GetShownStrength() <= 1.0f);
    SKARROW_FUZZ_CHECK(pSignal->GetStrength() >= 0.0f && pSignal->GetStrength() <= 1.0f);
    SKARROW_FUZZ_CHECK(pSignal->CountLitSegments() <= DistanceBar::SEGMENTS);
    const CDetectionIndicator* pDetection = g_pPlayerHud->GetDetectionIndicator();
    SKARROW_FUZZ_CHECK(pDetection->GetShownValue() >= 0.0f && pDetection->GetShownValue() <= 1.0f);
    SKARROW_FUZZ_CHECK(pDetection->CountLitSegments() <= DistanceBar::SEGMENTS);
    const float fTimeLeft = g_pPlayerHud->GetDataPlace()->GetTimeLeft();
    SKARROW_FUZZ_CHECK(fTimeLeft == -1.0f || std::isfinite(fTimeLeft));
    DeleteHuds();
    CLuaCall::ForgetReports();
    lua_gc(g_pHudState, LUA_GCCOLLECT, 0);
    return 0;
}
