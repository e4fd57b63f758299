/*
 * Answers lookups by player number and by object name. The player getters go through
 * GetScenePlayer and give null, or false for the terrain assist, when the index is wrong or that
 * player is absent. The name lookup asks one kind of object after another and returns the first
 * hit as an interactive object.
 */
#include "Game/Scenes/BaseScene/VorennaSceneBaseObjectAccess.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "Game/Objects/Weapons/FragZone/FragObject.h"
#include "Game/Objects/WayPoints/RacePoint.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "OrvexEngine/Interface/Useful/Report.h"

// Reports a wrong index under the calling method's name, so the caller has only to return null.
bool CVorennaSceneBaseObjectAccess::IsPlayerIndex(int32_t iPlayer, const char* szMethod)
{
    if (iPlayer == 0 || iPlayer == 1)
        return true;
    ORVEX_REPORT(szMethod, "Player %d does not exist (players are 0 and 1)", iPlayer);
    return false;
}

CInteractiveObject* CVorennaSceneBaseObjectAccess::GetPlayerObject(int32_t iPlayer)
{
    if (!IsPlayerIndex(iPlayer, "CVorennaSceneBaseObjectAccess::GetPlayerObject"))
        return nullptr;
    const CPlayer* pPlayer = GetScenePlayer(iPlayer);
    return pPlayer ? pPlayer->GetControlledObject() : nullptr;
}

CPlayer* CVorennaSceneBaseObjectAccess::GetPlayer(int32_t iPlayer)
{
    if (!IsPlayerIndex(iPlayer, "CVorennaSceneBaseObjectAccess::GetPlayer"))
        return nullptr;
    return GetScenePlayer(iPlayer);
}

// Unlike the other player getters, this one tests the index itself and reports nothing: a wrong
// index simply reads as off.
bool CVorennaSceneBaseObjectAccess::IsPlayerTerrainAssistOn(int32_t iPlayer)
{
    const CPlayer* pPlayer = iPlayer == 0 || iPlayer == 1 ? GetScenePlayer(iPlayer) : nullptr;
    return pPlayer && pPlayer->IsRetardedMode();
}

CInteractiveObject* CVorennaSceneBaseObjectAccess::GetPlayerTarget(int32_t iPlayer)
{
    if (!IsPlayerIndex(iPlayer, "CVorennaSceneBaseObjectAccess::GetPlayerTarget"))
        return nullptr;
    const CPlayer* pPlayer = GetScenePlayer(iPlayer);
    return pPlayer ? pPlayer->GetAutoTargetHighlighter().GetTarget() : nullptr;
}

// The order of the tests decides between equal names: a plane hides a ship called the same. A hit
// ends the search even when AsInteractiveObject has no entry for it, and the result is then null.
// Groups, airports, paths, cameras, boxes and particle emitters are not looked in.
CInteractiveObject* CVorennaSceneBaseObjectAccess::GetInteractiveObject(const char* szName)
{
    if (CBasePlane* pPlane = GetPlane(szName))
        return AsInteractiveObject(pPlane);
    if (CWayPoint* pPoint = GetWayPoint(szName))
        return pPoint;
    if (CSpawnPoint* pPoint = GetSpawnPoint(szName))
        return pPoint;
    if (CRacePoint* pPoint = GetRacePoint(szName))
        return static_cast<CWayPoint*>(pPoint);
    if (CFragObject* pZone = GetFragObject(szName))
        return pZone;
    if (CBaseShip* pShip = GetShip(szName))
        return AsInteractiveObject(pShip);
    if (CBaseGroundVehicle* pVehicle = GetGroundVehicle(szName))
        return AsInteractiveObject(pVehicle);
    if (CBaseAirVehicle* pVehicle = GetAirVehicle(szName))
        return AsInteractiveObject(pVehicle);
    if (CBaseBuilding* pBuilding = GetBuilding(szName))
        return AsInteractiveObject(pBuilding);
    if (CTrainCarriege* pCarriage = GetTrainCarriege(szName))
        return pCarriage;
    if (CParatrooper* pParatrooper = GetParatrooper(szName))
        return AsInteractiveObject(pParatrooper);
    return nullptr;
}

// A carriage registered under the name wins over one held inside a train; among the trains, the
// first in the collection's order that has such a carriage gives it.
CTrainCarriege* CVorennaSceneBaseObjectAccess::GetTrainCarriege(const char* szName)
{
    if (CTrainCarriege* pTrain = m_TrainCarrieges.Find(szName))
        return pTrain;
    // A carriage that a train holds is found among its train's own carriages.
    for (int i = 0; i < m_TrainCarrieges.GetCount(); ++i)
        if (const CTrainCarriege* pTrain = m_TrainCarrieges.GetAt(i))
            if (CTrainCarriege* pCarriage = pTrain->FindCarriage(szName))
                return pCarriage;
    return nullptr;
}
