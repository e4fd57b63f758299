// What the GOAL_ script functions reach: the goal listener of the script interface (the
// mission's goal manager). Each operation looks the names up, makes one goal that calls the
// script function named by szCallback once its condition holds, keeps it and returns it (null
// when no goal could be made); the caller then hands it the extra names of the script's call.
// Names are narrow texts owned by the caller, valid during the call only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>

class IGoal;

class IGoalLuaListener
{
public:
    virtual ~IGoalLuaListener() = default;
    // Two objects, an object and a group, or two groups closer than fDistance (m).
    virtual IGoal* CreateDistanceGoal(const char* szA, const char* szB, float fDistance, const char* szCallback,
                                      bool b3D) = 0;
    virtual IGoal* CreateLeaveAreaGoal(const char* szA, const char* szB, float fDistance, const char* szCallback,
                                       bool b3D) = 0;
    virtual IGoal* CreateHPGoal(const char* szName, float fThreshold, const char* szCallback) = 0;
    virtual IGoal* CreatePositionGoal(const char* szName, const OrvexVector3f& vPoint, float fRadius,
                                      const char* szCallback) = 0;
    virtual IGoal* CreateTimerGoal(float fTime, int32_t iRepeat, const char* szCallback) = 0;
    virtual IGoal* CreateHitByWeapon(const char* szName, int32_t iWeaponFlags, const char* szCallback) = 0;
    virtual IGoal* CreateNumOfObjectsInGroupGoal(const char* szGroup, int32_t iCount, const char* szCallback) = 0;
    virtual IGoal* CreateParatrooperLandedSuccessfullyGoal(const char* szName, const char* szCallback) = 0;
    virtual IGoal* CreateParatrooperLandedFailedGoal(const char* szName, const char* szCallback) = 0;
    virtual IGoal* CreatePlaneLandedGoal(const char* szName, const char* szCallback) = 0;
    virtual IGoal* CreatePlaneLandedAndStoppedGoal(const char* szName, const char* szCallback) = 0;
    virtual IGoal* CreatePlaneCrashedGoal(const char* szName, const char* szCallback) = 0;
    virtual IGoal* CreateTurretsDestroyed(const char* szName, const char* szCallback) = 0;
    virtual IGoal* CreatePlaneStratShootGoal(const char* szName, const char* szCallback) = 0;
    virtual IGoal* CreateObjectivesCountGoal(const char* szGroup, int32_t iCount, const char* szCallback) = 0;
    virtual IGoal* CreateTakingOffFinishGoal(const char* szName, const char* szCallback) = 0;
    virtual IGoal* CreateEnterCloudGoal(const char* szName, int32_t iLayer, const char* szCallback) = 0;
    virtual IGoal* CreateLeaveCloudGoal(const char* szName, int32_t iLayer, const char* szCallback) = 0;
    // fFovScale multiplies the camera's field of view; iPlayer selects whose view.
    virtual IGoal* CreateEnterFrustumGoal(const char* szName, float fFovScale, float fDistance, int32_t iPlayer,
                                          const char* szCallback) = 0;
    virtual IGoal* CreateLeaveFrustumGoal(const char* szName, float fFovScale, float fDistance, int32_t iPlayer,
                                          const char* szCallback) = 0;
    virtual IGoal* CreatePathProgressGoal(const char* szName, const char* szPath, float fProgress,
                                          const char* szCallback) = 0;
    virtual IGoal* CreateAABoxGoal(const char* szName, const char* szBox, bool bEntering, const char* szCallback) = 0;
    virtual IGoal* CreatePlayersDistanceGoal(const char* szName, float fDistance, const char* szCallback, bool b3D) = 0;
};
