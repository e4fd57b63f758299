// The GAME_ functions of mission scripts on objects, planes and groups. Each reads its arguments
// by its own count and kind rules (CLuaCall) and passes them to the game listeners of the script
// interface: commands reach every game listener in list order, queries ask the first (the
// running mission) and push their default without one; a few ask every listener and combine
// the answers. A required argument that is missing or of the wrong kind skips a command (a name
// that is no text never reaches a listener) and gives a query its default; CLuaCall says so in
// the run log once per function and argument.
#include "Game/VNLuaInterface/Listeners/GameLuaListener.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"

#include <lua.hpp>

#include <cstdint>

namespace
{
// The list is asked for at each use and not kept, so every script call works on the listeners the
// interface names at that moment.
const CVectorSimple<IGameLuaListener*>& ObjectListeners()
{
    return CVNLuaInterface::GetInstance()->GetGameListeners();
}

// Calls every game listener when the call's required arguments were good.
template <class F>
int ObjectCommand(const CLuaCall& call, F&& command)
{
    if (call.IsValid())
        LuaEachListener(ObjectListeners(), command);
    return 0;
}

// Asks the first game listener when there is one and the arguments were good; else the default.
template <class T, class F>
T ObjectQuery(const CLuaCall& call, T defaultAnswer, F&& query)
{
    const CVectorSimple<IGameLuaListener*>& vListeners = ObjectListeners();
    // A null entry at the front gives the default as well; the second listener is not tried. T
    // comes from the default, so the default's type decides what the answer is converted to: -1
    // gives an int, -1.0f a float.
    IGameLuaListener* pFirst = call.IsValid() && vListeners.GetCount() > 0 ? vListeners[0] : nullptr;
    return pFirst ? query(pFirst) : defaultAnswer;
}

// The returned 1 is the number of results for Lua, so a script function has to return what this
// gives it, and push nothing else.
int ObjectPushFlag(lua_State* L, bool bValue)
{
    lua_pushboolean(L, bValue ? 1 : 0);
    return 1;
}

int ObjectPushNumber(lua_State* L, float fValue)
{
    // A float widened to a double keeps its rounding: 0.1f reaches the script as about
    // 0.10000000149, so scripts cannot count on equality with 0.1.
    lua_pushnumber(L, static_cast<lua_Number>(fValue));
    return 1;
}

int ObjectPushInteger(lua_State* L, int32_t iValue)
{
    lua_pushinteger(L, static_cast<lua_Integer>(iValue));
    return 1;
}

// The shapes many functions share.
using ObjectFlagAsk = bool (IGameLuaListener::*)(const char*);
using ObjectName = void (IGameLuaListener::*)(const char*);
using ObjectNameFlag = void (IGameLuaListener::*)(const char*, bool);
using ObjectNameText = void (IGameLuaListener::*)(const char*, const char*);

// (name) -> the first listener's truth, false without one.
int ObjectAskFlag(lua_State* L, const char* szFunction, ObjectFlagAsk ask)
{
    CLuaCall call(L, szFunction);
    // The result is not needed: a missing name is caught again by Text, which invalidates the
    // call. The count rule goes first so that its wording is the one logged; GAME_IsPlaneFlying()
    // logs argument 1 as missing and answers false.
    call.AtLeast(1);
    const char* szName = call.Text(1);
    return ObjectPushFlag(L, ObjectQuery(call, false, [&](IGameLuaListener* p) { return (p->*ask)(szName); }));
}

// (name), at least one argument, or exactly one with bExactly.
int ObjectOnName(lua_State* L, const char* szFunction, ObjectName operation, bool bExactly = false)
{
    CLuaCall call(L, szFunction);
    // Either rule only reports. With Exactly a second argument is said and the operation still
    // runs on the first; with AtLeast extra arguments pass without a word.
    if (bExactly)
        call.Exactly(1);
    else
        call.AtLeast(1);
    const char* szName = call.Text(1);
    return ObjectCommand(call, [&](IGameLuaListener* p) { (p->*operation)(szName); });
}

// (name, true or false)
int ObjectOnNameFlag(lua_State* L, const char* szFunction, ObjectNameFlag operation)
{
    CLuaCall call(L, szFunction);
    call.AtLeast(2);
    const char* szName = call.Text(1);
    // A flag has to be a real boolean: GAME_SetActive("Plane", 1) is reported as a number where
    // true or false was expected, and no listener is called.
    const bool bFlag = call.Flag(2);
    return ObjectCommand(call, [&](IGameLuaListener* p) { (p->*operation)(szName, bFlag); });
}

// (name, name); exactly two with bExactly.
int ObjectOnNameText(lua_State* L, const char* szFunction, ObjectNameText operation, bool bExactly = false)
{
    CLuaCall call(L, szFunction);
    if (bExactly)
        call.Exactly(2);
    else
        call.AtLeast(2);
    const char* szName = call.Text(1);
    // A number passes as its decimal text, so 3 reaches the listener as "3"; a boolean or nil
    // fails the call.
    const char* szText = call.Text(2);
    return ObjectCommand(call, [&](IGameLuaListener* p) { (p->*operation)(szName, szText); });
}

// Queries about objects and groups.

int GAME_IsPlaneFlying(lua_State* L)
{
    return ObjectAskFlag(L, "GAME_IsPlaneFlying", &IGameLuaListener::IsPlaneFlying);
}

// Not the opposite of GAME_IsPlaneFlying: with a bad name or no listener both answer false, so a
// script cannot conclude one from the other.
int GAME_IsPlaneLanded(lua_State* L)
{
    return ObjectAskFlag(L, "GAME_IsPlaneLanded", &IGameLuaListener::IsPlaneLanded);
}

int GAME_IsPlaneLandingGearRetracted(lua_State* L)
{
    return ObjectAskFlag(L, "GAME_IsPlaneLandingGearRetracted", &IGameLuaListener::IsPlaneLandingGearRetracted);
}

int GAME_IsPlaneTryingToLand(lua_State* L)
{
    return ObjectAskFlag(L, "GAME_IsPlaneTryingToLand", &IGameLuaListener::IsPlaneTryingToLand);
}

// False also stands for a question that could not be asked, so a script that waits for true with
// nil as the name gets false every time.
int GAME_IsObjectDestroyed(lua_State* L)
{
    return ObjectAskFlag(L, "GAME_IsObjectDestroyed", &IGameLuaListener::IsObjectDestroyed);
}

int GAME_IsObjectEnabled(lua_State* L)
{
    return ObjectAskFlag(L, "GAME_IsObjectEnabled", &IGameLuaListener::IsObjectEnabled);
}

// A text argument is required here too: called with none, it answers false without asking the
// listener.
int GAME_IsAnyMarkerVisible(lua_State* L)
{
    return ObjectAskFlag(L, "GAME_IsAnyMarkerVisible", &IGameLuaListener::GAME_IsAnyMarkerVisible);
}

int GAME_GetNumOfObjectsInGroup(lua_State* L)
{
    CLuaCall call(L, "GAME_GetNumOfObjectsInGroup");
    call.AtLeast(1);
    const char* szGroup = call.Text(1);
    // -1 sets a failed question apart from a count of 0: a script testing for 0 is not misled by a
    // bad argument, while one testing for less than 1 is.
    return ObjectPushInteger(L, ObjectQuery(call, -1, [&](IGameLuaListener* p) { return p->GetNumOfObjectsInGroup(szGroup); }));
}

int GAME_GetNumOfActiveObjectsInGroup(lua_State* L)
{
    CLuaCall call(L, "GAME_GetNumOfActiveObjectsInGroup");
    call.AtLeast(1);
    const char* szGroup = call.Text(1);
    // Answers -1 on failure like the count of all objects, so subtracting one count from the other
    // after a group that is no text gives 0 and hides the failure.
    return ObjectPushInteger(
        L, ObjectQuery(call, -1, [&](IGameLuaListener* p) { return p->GetNumOfActiveObjectsInGroup(szGroup); }));
}

int GAME_GetObjectsHealthPoints(lua_State* L)
{
    CLuaCall call(L, "GAME_GetObjectsHealthPoints");
    call.AtLeast(1);
    const char* szName = call.Text(1);
    return ObjectPushNumber(L, ObjectQuery(call, -1.0f, [&](IGameLuaListener* p) { return p->GetObjectsHealthPoint(szName); }));
}

int GAME_GetDistance2D(lua_State* L)
{
    CLuaCall call(L, "GAME_GetDistance2D");
    call.AtLeast(2);
    const char* szA = call.Text(1);
    const char* szB = call.Text(2);
    // Both names are needed. A failed question gives -1, which also passes a test such as distance
    // < 500; a script has to look for the negative value to tell the two apart.
    return ObjectPushNumber(
        L, ObjectQuery(call, -1.0f, [&](IGameLuaListener* p) { return p->GetDistanceBetweenObjects2D(szA, szB); }));
}

int GAME_GetDistance3D(lua_State* L)
{
    CLuaCall call(L, "GAME_GetDistance3D");
    call.AtLeast(2);
    const char* szA = call.Text(1);
    const char* szB = call.Text(2);
    return ObjectPushNumber(
        L, ObjectQuery(call, -1.0f, [&](IGameLuaListener* p) { return p->GetDistanceBetweenObjects3D(szA, szB); }));
}

int GAME_GetObjectAltitude(lua_State* L)
{
    CLuaCall call(L, "GAME_GetObjectAltitude");
    // An extra argument is reported under index 2, yet the altitude is still asked for, since just
    // the name decides whether the call is valid.
    call.Exactly(1);
    const char* szName = call.Text(1);
    return ObjectPushNumber(L, ObjectQuery(call, -1.0f, [&](IGameLuaListener* p) { return p->GetObjectAltitude(szName); }));
}

int GAME_GetObjectPathPosition(lua_State* L)
{
    CLuaCall call(L, "GAME_GetObjectPathPosition");
    call.Exactly(1);
    const char* szName = call.Text(1);
    // The default -1 is also what GAME_SetObjectPathPosition hands on when it gets no usable
    // number.
    return ObjectPushNumber(L,
                            ObjectQuery(call, -1.0f, [&](IGameLuaListener* p) { return p->GetObjectPathPosition(szName); }));
}

int GAME_IsInsideAABox(lua_State* L)
{
    CLuaCall call(L, "GAME_IsInsideAABox");
    call.AtLeast(2);
    const char* szName = call.Text(1);
    const char* szBox = call.Text(2);
    return ObjectPushFlag(L, ObjectQuery(call, false, [&](IGameLuaListener* p) { return p->IsInsideAABox(szName, szBox); }));
}

// Every listener is asked; true when any answers true.
int GAME_IsObjectInCloud(lua_State* L)
{
    CLuaCall call(L, "GAME_IsObjectInCloud");
    call.Exactly(2);
    const char* szName = call.Text(1);
    // Fractions are cut off, so 2.9 asks for layer 2; a negative layer is passed on as it is.
    const int32_t iLayer = call.Integer(2);
    bool bAny = false;
    // The listener's answer stands left of ||, so it is asked even when bAny is already true; with
    // the two sides swapped, the first true would silence the rest.
    if (call.IsValid())
        LuaEachListener(ObjectListeners(), [&](IGameLuaListener* p) { bAny = p->IsObjectInCloud(szName, iLayer) || bAny; });
    return ObjectPushFlag(L, bAny);
}

// Every listener is asked; the last answer other than -1 is pushed (-1 without one).
int GAME_GetPlaneSkin(lua_State* L)
{
    CLuaCall call(L, "GAME_GetPlaneSkin");
    call.AtLeast(1);
    const char* szPlane = call.Text(1);
    int32_t iSkin = -1;
    if (call.IsValid())
        LuaEachListener(ObjectListeners(), [&](IGameLuaListener* p) {
            const int iAnswer = p->GetPlaneSkin(szPlane);
            // Answers of 3, 5 and -1 in list order push 5: a later skin replaces an earlier one,
            // and -1 replaces nothing.
            if (iAnswer != -1)
                iSkin = iAnswer;
        });
    return ObjectPushInteger(L, iSkin);
}

int ObjectPushText(lua_State* L, const char* szText)
{
    // Null becomes nil, so the script gets one result either way and can test it. lua_pushstring
    // copies the text, so the listener's buffer need not outlive the call.
    if (szText)
        lua_pushstring(L, szText);
    else
        lua_pushnil(L);
    return 1;
}

int GAME_GetPlaneCamouflage(lua_State* L)
{
    CLuaCall call(L, "GAME_GetPlaneCamouflage");
    call.AtLeast(1);
    const char* szPlane = call.Text(1);
    // The cast fixes T as const char*; a bare nullptr would make T std::nullptr_t, and the query's
    // text could not be returned as that. The script sees nil on failure.
    return ObjectPushText(L, ObjectQuery(call, static_cast<const char*>(nullptr),
                                         [&](IGameLuaListener* p) { return p->GetPlaneCamouflage(szPlane); }));
}

int GAME_GetPlaneType(lua_State* L)
{
    CLuaCall call(L, "GAME_GetPlaneType");
    call.AtLeast(1);
    const char* szPlane = call.Text(1);
    return ObjectPushText(L, ObjectQuery(call, static_cast<const char*>(nullptr),
                                         [&](IGameLuaListener* p) { return p->GetPlaneType(szPlane); }));
}

// Commands on objects and groups.

int GAME_ActivateGroup(lua_State* L) { return ObjectOnName(L, "GAME_ActivateGroup", &IGameLuaListener::ActivateGroup); }

int GAME_SetActive(lua_State* L) { return ObjectOnNameFlag(L, "GAME_SetActive", &IGameLuaListener::SetActive); }

int GAME_Immortalize(lua_State* L) { return ObjectOnNameFlag(L, "GAME_Immortalize", &IGameLuaListener::MakeImmortal); }

int GAME_DestroyObject(lua_State* L) { return ObjectOnName(L, "GAME_DestroyObject", &IGameLuaListener::KillObject); }

// The part is counted from 1 in scripts and from 0 by the listener; none is -1 (every part).
int GAME_SetObjectHitPoints(lua_State* L)
{
    CLuaCall call(L, "GAME_SetObjectHitPoints");
    call.AtLeast(2);
    const char* szName = call.Text(1);
    // Passed on without a range check; 1.5 or -1 reaches the listener as given.
    const float fRatio = call.Number(2);
    // 0 given by the script means the same as no part at all. A third argument of the wrong kind
    // is reported and also ends as -1, while the call stays valid and the command runs.
    const int32_t iPart = call.IntegerOr(3, 0);
    return ObjectCommand(call, [&](IGameLuaListener* p) {
        // Widened to 64 bits because -2147483648 - 1 would overflow an int; script part 1 becomes
        // 0, part 4 becomes 3.
        p->SetObjectHitPointsNormalized(szName, fRatio, static_cast<int>(static_cast<int64_t>(iPart) - 1));
    });
}

using ObjectDifficultyValues = void (IGameLuaListener::*)(const char*, float, float, float);

// (name, easy, normal, hard): a count other than four is said and the four are read all the same.
int ObjectOnDifficulties(lua_State* L, const char* szFunction, ObjectDifficultyValues operation)
{
    CLuaCall call(L, szFunction);
    // Called with three arguments, the rule reports the fourth and Number(4) then fails the call;
    // called with five, the fifth is reported and the command still runs.
    call.Exactly(4);
    const char* szName = call.Text(1);
    const float fEasy = call.Number(2);
    const float fNormal = call.Number(3);
    const float fHard = call.Number(4);
    return ObjectCommand(call, [&](IGameLuaListener* p) { (p->*operation)(szName, fEasy, fNormal, fHard); });
}

int GAME_ChangeObjectHitPoints(lua_State* L)
{
    return ObjectOnDifficulties(L, "GAME_ChangeObjectHitPoints", &IGameLuaListener::ChangeObjectHitPoints);
}

int GAME_SetDamageMultiplier(lua_State* L)
{
    return ObjectOnDifficulties(L, "GAME_SetDamageMultiplier", &IGameLuaListener::SetDamageMultiplier);
}

int GAME_ArmObject(lua_State* L) { return ObjectOnName(L, "GAME_ArmObject", &IGameLuaListener::ArmObject); }

int GAME_DisarmObject(lua_State* L) { return ObjectOnName(L, "GAME_DisarmObject", &IGameLuaListener::DisarmObject); }

int GAME_SetConflictSide(lua_State* L)
{
    // The side is handed on as a plain text; a word the game does not know is not caught or
    // reported here.
    return ObjectOnNameText(L, "GAME_SetConflictSide", &IGameLuaListener::SetConflictSide);
}

int GAME_SetPilotSkill(lua_State* L) { return ObjectOnNameText(L, "GAME_SetPilotSkill", &IGameLuaListener::SetPilotSkill); }

int GAME_SetTurnBackEnabled(lua_State* L)
{
    return ObjectOnNameFlag(L, "GAME_SetTurnBackEnabled", &IGameLuaListener::SetTurnBackEnabled);
}

int GAME_SetEvadeEnabled(lua_State* L)
{
    return ObjectOnNameFlag(L, "GAME_SetEvadeEnabled", &IGameLuaListener::SetEvadeEnabled);
}

int GAME_KeepClose(lua_State* L)
{
    CLuaCall call(L, "GAME_KeepClose");
    call.AtLeast(4);
    const char* szName = call.Text(1);
    const char* szTarget = call.Text(2);
    const float fA = call.Number(3);
    // Both numbers are required: GAME_KeepClose with three arguments is reported at argument 4 and
    // reaches no listener.
    const float fB = call.Number(4);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->SetKeepClose(szName, szTarget, fA, fB); });
}

int GAME_SetPlaneKamikaze(lua_State* L)
{
    return ObjectOnNameFlag(L, "GAME_SetPlaneKamikaze", &IGameLuaListener::SetPlaneKamikaze);
}

// Exactly three arguments or nothing is done.
int GAME_ShipKamikaze(lua_State* L)
{
    CLuaCall call(L, "GAME_ShipKamikaze");
    // Here the count decides, unlike in the shared helpers: a fourth argument stops the command
    // even when the first three are good. Returning before the readers also keeps the report to
    // one.
    if (!call.Exactly(3))
        return 0;
    const char* szShip = call.Text(1);
    const char* szTarget = call.Text(2);
    const float fValue = call.Number(3);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->ShipKamikaze(szShip, szTarget, fValue); });
}

int GAME_MakePlaneFalling(lua_State* L)
{
    return ObjectOnName(L, "GAME_MakePlaneFalling", &IGameLuaListener::MakePlaneFalling);
}

int GAME_MakeGroupFalling(lua_State* L)
{
    return ObjectOnName(L, "GAME_MakeGroupFalling", &IGameLuaListener::MakeGroupFalling);
}

int GAME_LandingGearOpen(lua_State* L)
{
    return ObjectOnNameFlag(L, "GAME_LandingGearOpen", &IGameLuaListener::LandingGearOpen);
}

int GAME_BlockLandingGear(lua_State* L)
{
    return ObjectOnNameFlag(L, "GAME_BlockLandingGear", &IGameLuaListener::BlockLandingGear);
}

int GAME_SetPlaneBox(lua_State* L) { return ObjectOnNameText(L, "GAME_SetPlaneBox", &IGameLuaListener::SetPlaneBox); }

int GAME_ChangeSecondWeapon(lua_State* L)
{
    return ObjectOnNameText(L, "GAME_ChangeSecondWeapon", &IGameLuaListener::ChangeSecondWeapon, true);
}

// (player, weapon name); no count rule, but a weapon that is no text is not handed on.
int GAME_AddSecondaryWeapon(lua_State* L)
{
    CLuaCall call(L, "GAME_AddSecondaryWeapon");
    // Without a count rule a missing argument is reported by its reader, which names the kind
    // expected. The player number is not checked against any range.
    const int32_t iPlayer = call.Integer(1);
    const char* szWeapon = call.Text(2);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->AddSecondaryWeapon(iPlayer, szWeapon); });
}

// Registered with the mixed-case prefix scripts use.
int Game_EnablePlaneFloatingEffect(lua_State* L)
{
    CLuaCall call(L, "Game_EnablePlaneFloatingEffect");
    const char* szPlane = call.Text(1);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->EnablePlaneFloatingEffect(szPlane); });
}

int GAME_DisablePlaneFloatingEffect(lua_State* L)
{
    CLuaCall call(L, "GAME_DisablePlaneFloatingEffect");
    const char* szPlane = call.Text(1);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->DisablePlaneFloatingEffect(szPlane); });
}

// (name, [number]): the number is read only when exactly two arguments are given.
int GAME_JumpParatrooper(lua_State* L)
{
    CLuaCall call(L, "GAME_JumpParatrooper");
    call.AtLeast(1);
    const char* szName = call.Text(1);
    // With three or more arguments the second is ignored and 0 is handed on: ("Man", 4) gives 4,
    // ("Man", 4, true) gives 0. A second argument of the wrong kind is reported and gives 0, and
    // the command still runs.
    const int32_t iValue = call.GetCount() == 2 ? call.IntegerOr(2, 0) : 0;
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->JumpParatrooper(szName, iValue); });
}

int GAME_SetTurretRotation(lua_State* L)
{
    CLuaCall call(L, "GAME_SetTurretRotation");
    call.AtLeast(2);
    const char* szTurret = call.Text(1);
    const float fAzimuth = call.Number(2);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->SetTurretAzimuthOrientation(szTurret, fAzimuth); });
}

int GAME_TankFakeShotFire(lua_State* L)
{
    CLuaCall call(L, "GAME_TankFakeShotFire");
    const char* szName = call.Text(1);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->TankFakeShotFire(szName); });
}

// (name, four numbers): no count rule; a missing name or number skips the shooting.
int GAME_TankShoot(lua_State* L)
{
    CLuaCall call(L, "GAME_TankShoot");
    const char* szName = call.Text(1);
    // All readers run before the call is judged, so one call with several bad numbers reports each
    // of them, under indexes 2 to 5.
    const float fA = call.Number(2);
    const float fB = call.Number(3);
    const float fC = call.Number(4);
    const float fD = call.Number(5);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->TankShoot(szName, fA, fB, fC, fD); });
}

// (player, intensity, damage): the two numbers pass as texts; a word hands 0.
int GAME_FakeFragWeapon(lua_State* L)
{
    CLuaCall call(L, "GAME_FakeFragWeapon");
    call.AtLeast(3);
    const int32_t iPlayer = call.Integer(1);
    // 0.5 and "0.5" both give 0.5, and "strong" gives 0 with the command still run; a missing
    // value or a boolean skips it. The player is read more strictly: a word there fails the call.
    const float fIntensity = call.NumberFromText(2);
    const float fDamage = call.NumberFromText(3);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->FakeFragWeapon(iPlayer, fIntensity, fDamage); });
}

int GAME_SetGroupExplosionLimit(lua_State* L)
{
    CLuaCall call(L, "GAME_SetGroupExplosionLimit");
    call.Exactly(2);
    const char* szGroup = call.Text(1);
    const float fLimit = call.Number(2);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->SetGroupExplosionLimit(szGroup, fLimit); });
}

int GAME_SetCheckTurretBulletsWithStaticMeshes(lua_State* L)
{
    return ObjectOnNameFlag(L, "GAME_SetCheckTurretBulletsWithStaticMeshes",
                            &IGameLuaListener::SetCheckTurretBulletsWithStaticMeshes);
}

int GAME_EnableVehicleSimulation(lua_State* L)
{
    return ObjectOnNameFlag(L, "GAME_EnableVehicleSimulation", &IGameLuaListener::EnableVehicleSimulation);
}

int GAME_SetParticlePause(lua_State* L)
{
    return ObjectOnNameFlag(L, "GAME_SetParticlePause", &IGameLuaListener::SetParticlePause);
}

int GAME_AttachObject(lua_State* L) { return ObjectOnNameText(L, "GAME_AttachObject", &IGameLuaListener::AttachObject); }

int GAME_AttachObjectWithoutRotation(lua_State* L)
{
    return ObjectOnNameText(L, "GAME_AttachObjectWithoutRotation", &IGameLuaListener::AttachObjectWithoutRotation);
}

// Takes only the object's name: a second name, as GAME_AttachObject needs, is ignored without a
// report.
int GAME_DetachObject(lua_State* L) { return ObjectOnName(L, "GAME_DetachObject", &IGameLuaListener::DetachObject); }

// (name, target, [speed]): the speed is read only when exactly three arguments are given.
int GAME_TeleportObject(lua_State* L)
{
    CLuaCall call(L, "GAME_TeleportObject");
    call.AtLeast(2);
    const char* szName = call.Text(1);
    const char* szTarget = call.Text(2);
    // -1 tells the listener that no speed was given. ("A", "B", 50) hands 50; with a fourth
    // argument the 50 is ignored and -1 goes out; a third that is no number is reported and gives
    // -1 too.
    const float fSpeed = call.GetCount() == 3 ? call.NumberOr(3, -1.0f) : -1.0f;
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->TeleportObject(szName, szTarget, fSpeed); });
}

int GAME_SphereTeleportObject(lua_State* L)
{
    CLuaCall call(L, "GAME_SphereTeleportObject");
    call.AtLeast(3);
    const char* szName = call.Text(1);
    const char* szTarget = call.Text(2);
    // Unlike the speed of GAME_TeleportObject the radius is required, so a missing one stops the
    // command and no default takes its place.
    const float fRadius = call.Number(3);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->SphereTeleportObject(szName, szTarget, fRadius); });
}

int GAME_RotateObject(lua_State* L)
{
    CLuaCall call(L, "GAME_RotateObject");
    call.Exactly(5);
    const char* szName = call.Text(1);
    const float fX = call.Number(2);
    const float fY = call.Number(3);
    const float fZ = call.Number(4);
    const float fTime = call.Number(5);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->RotateObject(szName, fX, fY, fZ, fTime); });
}

int GAME_EnforcedPathFollowing(lua_State* L)
{
    CLuaCall call(L, "GAME_EnforcedPathFollowing");
    call.AtLeast(3);
    const char* szName = call.Text(1);
    const char* szPath = call.Text(2);
    // Taken from a number or a text: "12" and 12 are the same, and a text that is no number
    // becomes 0 without failing the call.
    const float fValue = call.NumberFromText(3);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->EnforcedPathFollowing(szName, szPath, fValue); });
}

// (name, path, speed, [loop = false from 4 arguments], [start = -1 with 5]).
int GAME_SmoothPathFollow(lua_State* L)
{
    CLuaCall call(L, "GAME_SmoothPathFollow");
    call.AtLeast(3);
    const char* szName = call.Text(1);
    const char* szPath = call.Text(2);
    const float fSpeed = call.NumberFromText(3);
    // The optional values follow the count: 3 arguments give loop 0 and start -1, a fourth of true
    // gives loop 1, and a fifth of 0.25 gives start 0.25. A loop given as 1 is no boolean; it is
    // reported and counts as false.
    const bool bLoop = call.GetCount() >= 4 ? call.FlagOr(4, false) : false;
    const float fStart = call.GetCount() >= 5 ? call.NumberOr(5, -1.0f) : -1.0f;
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->SmoothPathFollow(szName, szPath, fSpeed, bLoop ? 1 : 0, fStart); });
}

int GAME_SetObjectPathPosition(lua_State* L)
{
    CLuaCall call(L, "GAME_SetObjectPathPosition");
    call.Exactly(2);
    const char* szName = call.Text(1);
    // NumberOr and not Number: with the name alone, the missing argument is reported, but the call
    // stays valid and -1 is handed on.
    const float fT = call.NumberOr(2, -1.0f);
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->SetObjectPathPosition(szName, fT); });
}

int GAME_CheckpointStoreObjectPathPosition(lua_State* L)
{
    // Exactly one name is asked for; a second is reported and the listener is still called.
    return ObjectOnName(L, "GAME_CheckpointStoreObjectPathPosition", &IGameLuaListener::CheckpointStoreObjectPathPosition,
                        true);
}

int GAME_CheckpointRestoreObjectPathPosition(lua_State* L)
{
    // Nothing here ties a restore to an earlier store: a restore without one is passed to the
    // listener all the same.
    return ObjectOnName(L, "GAME_CheckpointRestoreObjectPathPosition",
                        &IGameLuaListener::CheckpointRestoreObjectPathPosition, true);
}

int GAME_SetMarkerVisible(lua_State* L)
{
    return ObjectOnNameFlag(L, "GAME_SetMarkerVisible", &IGameLuaListener::SetMarkerVisible);
}

int GAME_SetTurretMarkerVisible(lua_State* L)
{
    return ObjectOnNameFlag(L, "GAME_SetTurretMarkerVisible", &IGameLuaListener::SetTurretMarkerVisible);
}

int GAME_MarkAsObjective(lua_State* L)
{
    return ObjectOnNameFlag(L, "GAME_MarkAsObjective", &IGameLuaListener::MarkAsObjective);
}

int GAME_MarkTurretAsObjective(lua_State* L)
{
    return ObjectOnNameFlag(L, "GAME_MarkTurretAsObjective", &IGameLuaListener::MarkTurretAsObjective);
}

// (visible, [name]) with one or two arguments, else nothing; the name is read only with two.
int GAME_ShowOrdinaryMarkersWhenOffscreen(lua_State* L)
{
    CLuaCall call(L, "GAME_ShowOrdinaryMarkersWhenOffscreen");
    // Tested before any reading, so a call with none or three arguments yields a single report for
    // the call as a whole (index 0) and no listener is reached.
    if (call.GetCount() < 1 || call.GetCount() > 2)
    {
        call.Report(0, "takes one or two arguments; nothing is done");
        return 0;
    }
    const bool bVisible = call.Flag(1);
    // Null, and not "", tells the listener that no name was given. A second argument of the wrong
    // kind is reported and also becomes null, so the command then runs as if no name had been
    // passed.
    const char* szName = call.GetCount() == 2 ? call.TextOr(2, nullptr) : nullptr;
    return ObjectCommand(call, [&](IGameLuaListener* p) { p->SetOrdinaryMarkersVisibleWhenOffscreen(bVisible, szName); });
}

// The strings are the names scripts call, so changing one breaks scripts that use it, whatever the
// C++ function is called. A function left out of this table cannot be reached from a script. The
// array is static because the group keeps just a pointer to it and the entry count, taken from the
// array's size.
const SLuaScriptFunction g_aLuaGameFunctions[] = {
    {"GAME_IsPlaneFlying", &GAME_IsPlaneFlying},
    {"GAME_IsPlaneLanded", &GAME_IsPlaneLanded},
    {"GAME_IsPlaneLandingGearRetracted", &GAME_IsPlaneLandingGearRetracted},
    {"GAME_IsObjectDestroyed", &GAME_IsObjectDestroyed},
    {"GAME_GetNumOfObjectsInGroup", &GAME_GetNumOfObjectsInGroup},
    {"GAME_GetNumOfActiveObjectsInGroup", &GAME_GetNumOfActiveObjectsInGroup},
    {"GAME_GetObjectsHealthPoints", &GAME_GetObjectsHealthPoints},
    {"GAME_ActivateGroup", &GAME_ActivateGroup},
    {"GAME_SetMarkerVisible", &GAME_SetMarkerVisible},
    {"GAME_SetTurretMarkerVisible", &GAME_SetTurretMarkerVisible},
    {"GAME_MarkAsObjective", &GAME_MarkAsObjective},
    {"GAME_MarkTurretAsObjective", &GAME_MarkTurretAsObjective},
    {"GAME_SetTurnBackEnabled", &GAME_SetTurnBackEnabled},
    {"GAME_SetActive", &GAME_SetActive},
    {"GAME_GetDistance2D", &GAME_GetDistance2D},
    {"GAME_GetDistance3D", &GAME_GetDistance3D},
    {"GAME_Immortalize", &GAME_Immortalize},
    {"GAME_DestroyObject", &GAME_DestroyObject},
    {"GAME_SetObjectHitPoints", &GAME_SetObjectHitPoints},
    {"GAME_KeepClose", &GAME_KeepClose},
    {"GAME_TankFakeShotFire", &GAME_TankFakeShotFire},
    {"GAME_SetEvadeEnabled", &GAME_SetEvadeEnabled},
    {"GAME_JumpParatrooper", &GAME_JumpParatrooper},
    {"GAME_MakePlaneFalling", &GAME_MakePlaneFalling},
    {"GAME_MakeGroupFalling", &GAME_MakeGroupFalling},
    {"GAME_BlockLandingGear", &GAME_BlockLandingGear},
    {"GAME_SetTurretRotation", &GAME_SetTurretRotation},
    {"GAME_ChangeObjectHitPoints", &GAME_ChangeObjectHitPoints},
    {"GAME_SetDamageMultiplier", &GAME_SetDamageMultiplier},
    {"GAME_TankShoot", &GAME_TankShoot},
    {"GAME_EnforcedPathFollowing", &GAME_EnforcedPathFollowing},
    {"GAME_AttachObject", &GAME_AttachObject},
    {"GAME_DetachObject", &GAME_DetachObject},
    {"GAME_TeleportObject", &GAME_TeleportObject},
    {"GAME_SphereTeleportObject", &GAME_SphereTeleportObject},
    {"GAME_SetPlaneBox", &GAME_SetPlaneBox},
    {"GAME_FakeFragWeapon", &GAME_FakeFragWeapon},
    {"GAME_ArmObject", &GAME_ArmObject},
    {"GAME_DisarmObject", &GAME_DisarmObject},
    {"GAME_SetPilotSkill", &GAME_SetPilotSkill},
    {"GAME_LandingGearOpen", &GAME_LandingGearOpen},
    {"GAME_SetConflictSide", &GAME_SetConflictSide},
    {"Game_EnablePlaneFloatingEffect", &Game_EnablePlaneFloatingEffect},
    {"GAME_DisablePlaneFloatingEffect", &GAME_DisablePlaneFloatingEffect},
    {"GAME_IsObjectInCloud", &GAME_IsObjectInCloud},
    {"GAME_GetObjectAltitude", &GAME_GetObjectAltitude},
    {"GAME_GetObjectPathPosition", &GAME_GetObjectPathPosition},
    {"GAME_SetObjectPathPosition", &GAME_SetObjectPathPosition},
    {"GAME_CheckpointStoreObjectPathPosition", &GAME_CheckpointStoreObjectPathPosition},
    {"GAME_CheckpointRestoreObjectPathPosition", &GAME_CheckpointRestoreObjectPathPosition},
    {"GAME_RotateObject", &GAME_RotateObject},
    {"GAME_AttachObjectWithoutRotation", &GAME_AttachObjectWithoutRotation},
    {"GAME_SetParticlePause", &GAME_SetParticlePause},
    {"GAME_ChangeSecondWeapon", &GAME_ChangeSecondWeapon},
    {"GAME_EnableVehicleSimulation", &GAME_EnableVehicleSimulation},
    {"GAME_IsInsideAABox", &GAME_IsInsideAABox},
    {"GAME_SmoothPathFollow", &GAME_SmoothPathFollow},
    {"GAME_SetGroupExplosionLimit", &GAME_SetGroupExplosionLimit},
    {"GAME_ShipKamikaze", &GAME_ShipKamikaze},
    {"GAME_ShowOrdinaryMarkersWhenOffscreen", &GAME_ShowOrdinaryMarkersWhenOffscreen},
    {"GAME_SetPlaneKamikaze", &GAME_SetPlaneKamikaze},
    {"GAME_AddSecondaryWeapon", &GAME_AddSecondaryWeapon},
    {"GAME_IsObjectEnabled", &GAME_IsObjectEnabled},
    {"GAME_SetCheckTurretBulletsWithStaticMeshes", &GAME_SetCheckTurretBulletsWithStaticMeshes},
    {"GAME_GetPlaneSkin", &GAME_GetPlaneSkin},
    {"GAME_GetPlaneType", &GAME_GetPlaneType},
    {"GAME_GetPlaneCamouflage", &GAME_GetPlaneCamouflage},
    {"GAME_IsPlaneTryingToLand", &GAME_IsPlaneTryingToLand},
    {"GAME_IsAnyMarkerVisible", &GAME_IsAnyMarkerVisible},
};
} // namespace

// The one name this source file lets out; everything above sits in the unnamed namespace, so these
// functions are reached through the table alone.
SLuaFunctionGroup LuaGameObjectFunctions() { return MakeLuaFunctionGroup(g_aLuaGameFunctions); }
