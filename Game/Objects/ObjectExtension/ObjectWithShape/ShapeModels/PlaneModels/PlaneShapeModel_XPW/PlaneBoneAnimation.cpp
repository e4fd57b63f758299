/*
 * Turns the plane's steering, rudder, turn rate and gear extension into bone rotations. The Setup
 * methods copy matching record entries into the surface lists and the leg list, with angles in
 * radians. An update maps the inputs to values from 0 to 1 (Targets, LegTravel), and Pose blends
 * the two angles and hands the rotation to the animator. An entry remembers its last value, so an
 * unchanged one costs no animator call. Set the animator before the first update, because Pose
 * records a value even without one. Setup appends, so running it twice doubles the entries.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneBoneAnimation.h"

#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_Lod_XPW.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "OrvexEngine/Interface/Objects/Animation/DirectSkeletonAnimator.h"
#include "OrvexEngine/Interface/Objects/Bone.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Skeleton.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float BONE_RADIANS_PER_DEGREE = 2.0f * 3.14159265358979f / 360.0f;

const CBone* FindBone(const CModel3D* pModel, const OrvexString& sName)
{
    const CSkeleton* pSkeleton = pModel ? pModel->GetSkeleton() : nullptr;
    return pSkeleton ? pSkeleton->GetBone(sName.AsChar()) : nullptr;
}

void ReportMissingBone(const char* szWhere, const char* szKind, const OrvexString& sName)
{
    ORVEX_REPORT_BAD_INPUT("CPlaneBoneAnimation::Setup", szWhere ? szWhere : "",
                           "the %s bone '%s' is not in the model's skeleton; it is left out", szKind, sName.AsChar());
}
} // namespace

SControlSurfaceInputs SControlSurfaceInputs::Of(const CBasePlane* pPlane)
{
    SControlSurfaceInputs inputs;
    if (!pPlane)
        return inputs;
    const OrvexVector2f vSteering = pPlane->GetSteering();
    inputs.m_fSteeringX = vSteering.x;
    inputs.m_fSteeringY = vSteering.y;
    inputs.m_fRudder = pPlane->GetRudder();
    inputs.m_fYawShare = pPlane->GetRelativeAngularVelocity().z;
    // Without a manager the mode stays 0, which is not MODE_WITHOUT_TURN_RUDDER, so the rudder
    // then follows the turn rate.
    if (const CPlaneControllerManager* pManager = pPlane->GetControllerManager())
        inputs.m_iControllerMode = pManager->GetManualControllerMode();
    return inputs;
}

SControlSurfaceTargets CPlaneBoneAnimation::Targets(const SControlSurfaceInputs& inputs)
{
    SControlSurfaceTargets targets;
    // Maps -1 .. 1 to 0 .. 1: a centred rudder gives 0.5, and a yaw share of 0.4 then takes off
    // 0.2, leaving 0.3. The clamp below is needed because the yaw can carry the value past either
    // end.
    float fRudder = (inputs.m_fRudder + 1.0f) * 0.5f;
    if (inputs.m_iControllerMode != MODE_WITHOUT_TURN_RUDDER)
        fRudder = std::clamp(fRudder - inputs.m_fYawShare * 0.5f, 0.0f, 1.0f);
    targets.m_fRudder = fRudder;
    // Elevator and ailerons run against their input: 1 gives 0, the minimum angle, and -1 gives 1.
    // A pitch of 0.5 gives 0.25.
    targets.m_fElevator = (1.0f - inputs.m_fSteeringY) * 0.5f;
    targets.m_fAileron = (1.0f - inputs.m_fSteeringX) * 0.5f;
    return targets;
}

float CPlaneBoneAnimation::LegTravel(const SBoneEntry& leg, float fExtension)
{
    // A leg of no duration (every leg of a gear whose whole travel takes no time) is a step: down
    // once the gear is past its start (and at full extension), up before.
    if (!(leg.m_fDuration > 0.0f))
        return fExtension > leg.m_fStart || fExtension >= 1.0f ? 1.0f : 0.0f;
    // The clamp makes the leg wait before its slice and rest after it. With start 0.25 and
    // duration 0.5, an extension of 0.1 gives 0, 0.5 gives 0.5 and 0.9 gives 1.
    return std::clamp((fExtension - leg.m_fStart) / leg.m_fDuration, 0.0f, 1.0f);
}

int32_t CPlaneBoneAnimation::CountRecordBones(const SHighLODConfig& config, int32_t iVisualPart)
{
    int32_t iCount = 0;
    config.m_Steering.ForEachList([&iCount, iVisualPart](const auto& bones) {
        // The whole || expression is the condition of the ?:, so a negative part counts the bone
        // without looking at its index.
        for (int i = 0; i < bones.GetCount(); ++i)
            iCount += iVisualPart < 0 || bones[i].m_iVisualPartIdx == iVisualPart ? 1 : 0;
    });
    for (int i = 0; i < config.m_SuspensionBonesAnim.GetCount(); ++i)
        iCount += iVisualPart < 0 || config.m_SuspensionBonesAnim[i].m_iVisualPartIdx == iVisualPart ? 1 : 0;
    return iCount;
}

template <class TBone>
int32_t CPlaneBoneAnimation::SetupControlSurfaceList(EList eList, const CVectorSimple<TBone>& bones, int32_t iVisualPart,
                                                     const CModel3D* pModel, const char* szWhere)
{
    // Indexed by EList, so the names must keep its order.
    static const char* const KINDS[LIST_COUNT] = {"rudder", "elevator", "left aileron", "right aileron"};
    int32_t iMade = 0;
    for (int i = 0; i < bones.GetCount(); ++i)
    {
        const SControlSurfaceBone& source = bones[i];
        if (iVisualPart >= 0 && source.m_iVisualPartIdx != iVisualPart)
            continue;
        const CBone* pBone = FindBone(pModel, source.m_sBoneName);
        if (!pBone)
        {
            // A missing bone costs just its own entry; comparing the returned count with
            // CountRecordBones shows how many were lost.
            ReportMissingBone(szWhere, KINDS[eList], source.m_sBoneName);
            continue;
        }
        SBoneEntry entry;
        entry.m_pBone = pBone;
        entry.m_fMin = source.m_fAngleMin * BONE_RADIANS_PER_DEGREE;
        entry.m_fMax = source.m_fAngleMax * BONE_RADIANS_PER_DEGREE;
        m_aLists[eList].push_back(entry);
        ++iMade;
    }
    return iMade;
}

int32_t CPlaneBoneAnimation::SetupControlSurfaceBones(const SHighLODConfig& config, int32_t iVisualPart,
                                                      const CModel3D* pModel, const char* szWhere)
{
    const SSteering& steering = config.m_Steering;
    int32_t iMade = SetupControlSurfaceList(RUDDER, steering.m_RudderBones, iVisualPart, pModel, szWhere);
    iMade += SetupControlSurfaceList(ELEVATOR, steering.m_ElevatorBones, iVisualPart, pModel, szWhere);
    iMade += SetupControlSurfaceList(LEFT_AILERON, steering.m_LeftAileronBones, iVisualPart, pModel, szWhere);
    iMade += SetupControlSurfaceList(RIGHT_AILERON, steering.m_RightAileronBones, iVisualPart, pModel, szWhere);
    return iMade;
}

int32_t CPlaneBoneAnimation::SetupSuspensionBones(const SHighLODConfig& config, int32_t iVisualPart, const CModel3D* pModel,
                                                  const char* szWhere)
{
    // T: the end of the last leg's slice; every leg's slice is a share of it.
    float fTotal = 0.0f;
    // Taken over the legs of every visual part, not just the wanted one, so that one part of a
    // divided model folds in time with the rest. Legs running from 0 to 2 and from 1 to 4 give T =
    // 4, so the first starts at 0 and takes 0.5, the second starts at 0.25 and takes 0.75.
    for (int i = 0; i < config.m_SuspensionBonesAnim.GetCount(); ++i)
        fTotal = std::max(fTotal, config.m_SuspensionBonesAnim[i].m_fStartAnimTime + config.m_SuspensionBonesAnim[i].m_fAnimDuration);
    int32_t iMade = 0;
    for (int i = 0; i < config.m_SuspensionBonesAnim.GetCount(); ++i)
    {
        const SSuspensionBonesAnim& source = config.m_SuspensionBonesAnim[i];
        if (iVisualPart >= 0 && source.m_iVisualPartIdx != iVisualPart)
            continue;
        const CBone* pBone = FindBone(pModel, source.m_sBoneName);
        if (!pBone)
        {
            ReportMissingBone(szWhere, "landing-gear", source.m_sBoneName);
            continue;
        }
        SBoneEntry entry;
        entry.m_pBone = pBone;
        entry.m_fMin = source.m_fAngleMin * BONE_RADIANS_PER_DEGREE;
        entry.m_fMax = source.m_fAngleMax * BONE_RADIANS_PER_DEGREE;
        // A gear whose legs take no time at all: each leg is a step at the start of the travel.
        if (fTotal > 0.0f)
        {
            entry.m_fStart = source.m_fStartAnimTime / fTotal;
            entry.m_fDuration = source.m_fAnimDuration / fTotal;
        }
        m_Legs.push_back(entry);
        ++iMade;
    }
    return iMade;
}

bool CPlaneBoneAnimation::HasBones() const
{
    for (const std::vector<SBoneEntry>& list : m_aLists)
        if (!list.empty())
            return true;
    return !m_Legs.empty();
}

void CPlaneBoneAnimation::Pose(SBoneEntry& entry, float fValue)
{
    // Exact equality is enough: a resting leg recomputes to the same float, and a smoothed surface
    // is posed until its steps no longer change the value.
    if (fValue == entry.m_fLast)
        return;
    entry.m_fLast = fValue;
    entry.m_bDriven = true;
    if (!m_pAnimator || !entry.m_pBone)
        return;
    // Value 0 gives the minimum angle and 1 the maximum: -20 and 20 degrees at 0.75 give 10
    // degrees.
    const float fAngle = (1.0f - fValue) * entry.m_fMin + fValue * entry.m_fMax;
    // A rotation about X takes the sine and cosine of half the angle. The minus reverses the
    // direction, so a positive angle in the record is a negative turn about X.
    const OrvexQuaternion qTurn(std::sin(-fAngle * 0.5f), 0.0f, 0.0f, std::cos(-fAngle * 0.5f));
    const float* pfRest = static_cast<const float*>(entry.m_pBone->GetBoneDataB());
    const OrvexQuaternion qRest(pfRest[0], pfRest[1], pfRest[2], pfRest[3]);
    // The turn is combined with the rest rotation and not with the current pose, so repeated calls
    // do not add up.
    m_pAnimator->SetBoneRotation(entry.m_pBone, qTurn * qRest);
}

void CPlaneBoneAnimation::UpdateControlSurfaces(const SControlSurfaceInputs& inputs, bool bImmediate)
{
    const SControlSurfaceTargets targets = Targets(inputs);
    // Both aileron lists get the same value, so any opposite movement of the two sides has to come
    // from their angle ranges.
    const float afTargets[LIST_COUNT] = {targets.m_fRudder, targets.m_fElevator, targets.m_fAileron, targets.m_fAileron};
    for (int32_t iList = 0; iList < LIST_COUNT; ++iList)
        for (SBoneEntry& entry : m_aLists[iList])
        {
            const float fTarget = afTargets[iList];
            // The step is a share per call, not per second. From 0 towards 0.5 the value goes
            // 0.05, 0.095, 0.1355, nearing the target without overshooting.
            entry.m_fValue = bImmediate ? fTarget : entry.m_fValue + (fTarget - entry.m_fValue) * SMOOTHING;
            Pose(entry, entry.m_fValue);
        }
}

void CPlaneBoneAnimation::UpdateGear(float fExtension)
{
    // A leg's travel follows directly from the extension without smoothing, so legs leave m_fValue
    // alone and keep their state in m_fLast.
    for (SBoneEntry& leg : m_Legs)
        Pose(leg, LegTravel(leg, fExtension));
}

void CPlaneBoneAnimation::ResetControlSurfaces()
{
    // Poses nothing by itself. The bones move at the next UpdateControlSurfaces, which, unless
    // immediate, starts from 0, the minimum angle and not the middle.
    for (std::vector<SBoneEntry>& list : m_aLists)
        for (SBoneEntry& entry : list)
            entry.m_fValue = 0.0f;
}

bool CPlaneBoneAnimation::ApplyVisibilityFreeze(const CObject3D* pObject, bool bSeen)
{
    const VisBaseEntity_cl* pEntity = CPlaneShapeModel_Lod_XPW::EntityOf(pObject);
    VisAnimConfig_cl* pConfig = pEntity ? pEntity->GetAnimConfig() : nullptr;
    if (!pConfig)
        return true;
    // Works both ways: a seen plane also clears the flag that Freeze raised.
    pConfig->SetFrozen(!bSeen);
    return bSeen;
}

void CPlaneBoneAnimation::Freeze(const CObject3D* pObject)
{
    const VisBaseEntity_cl* pEntity = CPlaneShapeModel_Lod_XPW::EntityOf(pObject);
    if (VisAnimConfig_cl* pConfig = pEntity ? pEntity->GetAnimConfig() : nullptr)
        pConfig->SetFrozen(true);
}

int32_t CPlaneBoneAnimation::GetListCount(int32_t iList) const
{
    // An unknown list counts as empty, which lets GetControlSurface refuse it with the index check
    // alone.
    return iList >= 0 && iList < LIST_COUNT ? static_cast<int32_t>(m_aLists[iList].size()) : 0;
}

const CPlaneBoneAnimation::SBoneEntry* CPlaneBoneAnimation::GetControlSurface(int32_t iList, int32_t iIndex) const
{
    if (iIndex < 0 || iIndex >= GetListCount(iList))
        return nullptr;
    // Points into the vector, so a later Setup call can leave it dangling.
    return &m_aLists[iList][static_cast<size_t>(iIndex)];
}

const CPlaneBoneAnimation::SBoneEntry* CPlaneBoneAnimation::GetLeg(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < GetLegCount() ? &m_Legs[static_cast<size_t>(iIndex)] : nullptr;
}

int32_t CPlaneBoneAnimation::GetDrivenControlSurfaceCount() const
{
    int32_t iCount = 0;
    // Pose sets the flag before it looks for the animator, so entries updated without one count
    // too.
    for (const std::vector<SBoneEntry>& list : m_aLists)
        for (const SBoneEntry& entry : list)
            iCount += entry.m_bDriven ? 1 : 0;
    return iCount;
}

int32_t CPlaneBoneAnimation::GetDrivenLegCount() const
{
    int32_t iCount = 0;
    for (const SBoneEntry& leg : m_Legs)
        iCount += leg.m_bDriven ? 1 : 0;
    return iCount;
}
