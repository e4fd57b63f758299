// The plane's body: its parts, its damage rules, its reaction to every kind of contact, the
// crash steps, the landing places it sits on and the respawn of a player's plane.
#include "Game/Objects/Planes/BasePlane.h"

#include "Game/Controllers/PlaneEngines/PlaneEngine.h"
#include "Game/GlobalData/DifficultySource.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/RumbleManager.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Math/Obb3d.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Contact kinds of the body's contact report (one bit each).
constexpr int CONTACT_TERRAIN = 2;
constexpr int CONTACT_WATER = 4;
constexpr int CONTACT_STATIC_MESH = 8;
constexpr int CONTACT_OBSTACLE = 16;
constexpr int CONTACT_PLANE = 64;
constexpr int CONTACT_OBSTACLE_2 = 128;
constexpr int CONTACT_OBSTACLE_3 = 256;
constexpr int CONTACT_EXPLOSION = 0x40000;
constexpr int CONTACT_LANDING_PLACE = 0x400000;

// The fuselage keeps the plane alive above this.
constexpr float ALIVE_HEALTH = 1.1f;
// Degrees per radian as the float the contact angles use.
constexpr float DEGREES_PER_RADIAN = 57.2957763671875f;
// The bullet type of scripted flak, which AI planes ignore.
constexpr int SCRIPTED_FLAK_BULLET = 5;
// A part fixed by its number in the damage rules.
constexpr int PART_FUSELAGE = 0;
constexpr int PART_LEFT_TIP = 1;
constexpr int PART_LEFT_WING = 2;
constexpr int PART_RIGHT_WING = 3;
constexpr int PART_RIGHT_TIP = 4;
constexpr int PART_TAIL = 5;
// The probe slots filled by case A.
constexpr int PROBE_NOSE = 0;
constexpr int PROBE_LEFT = 1;
constexpr int PROBE_RIGHT = 4;
// The fewest record elements case A works with.
constexpr int MIN_CASE_A_ELEMENTS = 5;
// The respawn search.
constexpr float RESPAWN_BACK = 400.0f;
constexpr float RESPAWN_UP = 500.0f;
constexpr float RESPAWN_ABOVE_GROUND = 150.0f;
constexpr float RESPAWN_STEP = 50.0f;
constexpr int RESPAWN_TRIES = 10;
constexpr float RESPAWN_LANE = 500.0f;
// Landing-place contact: the gear nearly down, the ray ahead.
constexpr float LANDING_GEAR_DOWN = 0.99f;
constexpr float LANDING_RAY_LENGTH = 50.0f;
// A parking point this near (horizontally) to the plane names where it stands.
constexpr float PARKING_POINT_REACH = 60.0f;


float Dot(const OrvexVector3f& a, const OrvexVector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Null until the global data exists. Callers test for that and fall back to zero limits or zero
// damage, so no tuning data means no landing angle is allowed rather than a crash of the program.
CPhysicsData* Physics()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? &pGlobalData->m_physicsData : nullptr;
}

// Null when there is no global data or the table holds no record for the type. BuildParts then
// takes case C, the single part.
const SBasePlaneConfig* RecordOf(int32_t iPlaneType)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(iPlaneType) : nullptr;
}

// The bombers and transports.
const char* const BOMBER_NAMES[] = {
    "GER_HE111",      "GER_Stuka",      "USA_Dauntless",  "ENG_Halifax",    "USA_Avenger",     "JAP_Kate",
    "JAP_Judy",       "RUS_IL4",        "USA_B17",        "JAP_Bety",       "ENG_MG_Halifax",  "RUS_MG_IL4",
    "ENG_HalifaxDES", "GER_HE111DES",   "GER_StukaDES",   "GER_HE111AUT",   "GER_StukaAUT",    "USA_Catalina",
    "USA_AvengerSEA", "GER_Ju88",       "GER_Me323",      "POL_PZL37",      "GER_Ju52",        "USA_DauntlessFOR",
    "GER_Ju52DES",    "GER_Me323DES",   "GER_Ju88AUT",    "GER_Ju88DES",    "POL_PZL37AUT",    "POL_PZL37ROM",
    "USA_CatalinaACE", "RUS_IL4AUT",    "JAP_BetyFOR",    "JAP_JudySEA"};

// The match is exact and case-sensitive. A type without a name matches nothing.
bool IsNamed(int32_t iPlaneType, const char* szName)
{
    const char* szType = GetPlaneName(iPlaneType);
    return szType && std::strcmp(szType, szName) == 0;
}

// The horizontal unit vector of v (v itself when it has no horizontal length).
OrvexVector3f Horizontal(const OrvexVector3f& v)
{
    OrvexVector3f d(v.x, v.y, 0.0f);
    d.w = 0.0f;
    const float fLength = std::sqrt(d.x * d.x + d.y * d.y);
    // A vertical v would divide by zero here. It yields a zero vector instead, which Respawn
    // replaces by the X axis.
    if (fLength != 0.0f)
    {
        d.x /= fLength;
        d.y /= fLength;
    }
    return d;
}

OrvexVector3f Point(float x, float y, float z)
{
    OrvexVector3f v(x, y, z);
    v.w = 0.0f;
    return v;
}

// The part's box in the world as an oriented box.
CObb3dBoundingVolume PartBox(const CPhysicalPartInfo& part, const OrvexMatrix3x3& mRotation, const OrvexVector3f& vPosition)
{
    // The oriented box is stored around its own middle, so its extents must be symmetric. A side
    // from -2 to 4 has a half size of 3 and its middle at 1, and is kept as -3 to 3 around that
    // middle.
    const OrvexVector3f vHalf = (part.m_vBoxMax - part.m_vBoxMin) * 0.5f;
    OrvexObb3d box;
    // The middle is turned with the plane before the plane's position is added. The other order
    // would swing the part around the world origin.
    box.m_vPosition = mRotation * (part.m_vBoxMin + vHalf) + vPosition;
    box.m_mOrientation = mRotation;
    box.m_vMin = -vHalf;
    box.m_vMax = vHalf;
    return CObb3dBoundingVolume(box);
}
} // namespace

// The class comes from the type's name: 2 for the V1, 1 for a name in BOMBER_NAMES, 3 for an index
// past the table or the one named exception, 0 for the rest. OnPlaneContact picks its collision
// damage by whether the other plane is class 0, so a new bomber has to be added to the list or it
// is rated with class 0.
int32_t CBasePlane::GetPlaneClass(int32_t iPlaneType)
{
    if (iPlaneType >= PLANE_COUNT)
        return 3;
    if (IsNamed(iPlaneType, "GER_V1"))
        return 2;
    if (IsNamed(iPlaneType, "RUS_Pe3BisNIG"))
        return 3;
    for (const char* szName : BOMBER_NAMES)
        if (IsNamed(iPlaneType, szName))
            return 1;
    return 0;
}

bool CBasePlane::IsV1Type(int32_t iPlaneType) { return IsNamed(iPlaneType, "GER_V1"); }

// --- Parts --------------------------------------------------------------------------------

bool CBasePlane::GetVisualPartBox(const char* szModelFile, OrvexVector3f& vMin, OrvexVector3f& vMax)
{
    // On each failure below the two outputs keep their old values, so a caller may use them only
    // after a true result.
    if (!szModelFile || !szModelFile[0])
        return false;
    CModel3D model(szModelFile);
    if (!model.IsLoaded())
        return false;
    const OrvexAabb3d& box = model.GetBoundingBox();
    // Written as a positive test so that a box with NaN in it fails as well as an inverted one. A
    // flat box, with minimum equal to maximum, passes.
    if (!(box.m_vMin.x <= box.m_vMax.x && box.m_vMin.y <= box.m_vMax.y && box.m_vMin.z <= box.m_vMax.z))
        return false;
    vMin = box.m_vMin;
    vMax = box.m_vMax;
    return true;
}

// Rebuilds the part list from nothing in one of three ways and notes which in m_cPartsCase. Case A
// makes a part for each physical element of the record, with its box taken from the matching
// visual part; case B uses six fixed boxes; case C makes one part of the whole model. The order of
// the parts is a contract: the damage rules address them by the PART_ numbers.
void CBasePlane::BuildParts()
{
    m_PhysicalState.Clear();
    // Case A alone fills probe points further down, and just three of them. Clearing all of them
    // keeps points of an earlier build from surviving a switch to another case.
    for (OrvexVector3f& vProbe : m_avProbePoints)
        vProbe = OrvexVector3f();
    const float M = m_Desc.m_fMaxHitPoints;
    const SBasePlaneConfig* pRecord = RecordOf(m_iPlaneType);
    const char* szType = GetPlaneName(m_iPlaneType);
    // Health, maximum and lowest health start equal, and so do armour and its maximum, so a fresh
    // part is whole. The part also keeps pointers to this plane and to its part list, which must
    // outlive it.
    auto addPart = [this](bool bCritical, const OrvexVector3f& vMin, const OrvexVector3f& vMax, float fShare, float fHealth,
                          float fArmour, int iParent) {
        CPhysicalPartInfo part;
        part.m_pOwner = this;
        part.m_bCritical = bCritical;
        part.m_fTimeSinceDamage = 0.0f;
        part.m_fArmour = part.m_fMaxArmour = fArmour;
        part.m_fHealth = part.m_fMaxHealth = part.m_fLowestHealth = fHealth;
        part.m_vBoxMin = vMin;
        part.m_vBoxMax = vMax;
        part.m_iParentIndex = iParent;
        part.m_fShare = fShare;
        part.m_pState = &m_PhysicalState;
        m_PhysicalState.PushBack(part);
    };

    if (pRecord && pRecord->m_bPhysicalModelDataPresent)
    {
        const SHighLODConfig& veryHigh = pRecord->m_VisualModel.m_aHighLODs[0];
        const int iElements = pRecord->m_PhysicalElements.GetCount();
        // A record without the first high LOD counts as having no visual parts. It goes to case B
        // without a report, since only a mismatch of counts is treated as bad input.
        const int iVisualParts = veryHigh.m_bPresent ? veryHigh.m_VisualParts.GetCount() : 0;
        if (iVisualParts > 0)
        {
            // Five elements are needed because the right wing tip, part 4, supplies a probe point.
            // Elements and visual parts are paired by index, so there must be at least as many
            // visual parts. With exactly five there is no tail, which DamagePart and
            // CheckDestruction allow for.
            bool bSound = iElements >= MIN_CASE_A_ELEMENTS && iVisualParts >= iElements;
            if (!bSound)
                ORVEX_REPORT_BAD_INPUT("CBasePlane::BuildParts", szType ? szType : "plane record",
                                       "%d physical elements and %d visual parts (at least %d elements and a visual "
                                       "part each); six fixed parts instead",
                                       iElements, iVisualParts, MIN_CASE_A_ELEMENTS);
            const bool bPlayer = m_Desc.m_iPlayer != 0;
            const CPhysicsData* pPhysics = Physics();
            // Zero for a plane without a player, which makes its armour in case A zero whatever
            // the record says.
            const float fHpMultiplier = bPlayer && pPhysics ? pPhysics->GetPlayerHPMultiplier() : 0.0f;
            for (int i = 0; bSound && i < iElements; ++i)
            {
                const SPhysicalElementConfig& element = pRecord->m_PhysicalElements[i];
                const SVisualPartsInfo& visual = veryHigh.m_VisualParts[i];
                OrvexVector3f vMin, vMax;
                if (!GetVisualPartBox(visual.m_sModelFileName.AsChar(), vMin, vMax))
                {
                    ORVEX_REPORT_BAD_INPUT("CBasePlane::BuildParts", szType ? szType : "plane record",
                                           "visual part %d's model \"%s\" has no box; six fixed parts instead", i,
                                           visual.m_sModelFileName.AsChar());
                    // One missing box spoils the whole set. The parts added so far are dropped
                    // after the loop and the fixed ones take their place, so the two sources are
                    // not mixed.
                    bSound = false;
                    break;
                }
                OrvexVector3f vOffset = visual.m_vPosition;
                vOffset.w = 0.0f;
                int iParent = visual.m_iParentVisualPartIdx;
                // A parent of -1 means none and is valid. An index outside the elements or the
                // part's own index is replaced by -1, so that a stored parent index is either -1
                // or another part.
                if (iParent < -1 || iParent >= iElements || iParent == i)
                {
                    ORVEX_REPORT_BAD_INPUT("CBasePlane::BuildParts", szType ? szType : "plane record",
                                           "visual part %d names parent %d, no other part; it hangs on none", i, iParent);
                    iParent = -1;
                }
                // Percentages become fractions: s is the part's share of the plane's hit points
                // and a the armour relative to the part's own health. With M 1000, health 20,
                // shield 50 and a multiplier of 0.5, s is 0.2 and a is 0.25, giving 200 health and
                // 50 armour.
                const float s = element.m_fHealthPercentage * 0.01f;
                const float a = element.m_fShieldPercentage * 0.01f * fHpMultiplier;
                // The model's box is in the visual part's own space. Adding the part's position
                // moves it into the plane's space, which PartBox expects.
                addPart(element.m_bLethal, vMin + vOffset, vMax + vOffset, s, s * M, a * s * M, iParent);
            }
            if (bSound)
            {
                m_cPartsCase = 'A';
                // These indexes are valid because at least MIN_CASE_A_ELEMENTS parts have been
                // added by now.
                const CPhysicalPartInfo& nose = m_PhysicalState[PART_FUSELAGE];
                const CPhysicalPartInfo& left = m_PhysicalState[PART_LEFT_TIP];
                const CPhysicalPartInfo& right = m_PhysicalState[PART_RIGHT_TIP];
                // The nose probe sits at the front of the fuselage box, in the middle of its width
                // and at its lowest height, where ground would be met first in level flight.
                m_avProbePoints[PROBE_NOSE] =
                    Point(nose.m_vBoxMax.x, nose.m_vBoxMin.y + (nose.m_vBoxMax.y - nose.m_vBoxMin.y) * 0.5f, nose.m_vBoxMin.z);
                // The wing probes sit at the front outer edge of each tip, halfway up. The left
                // side is +Y, so the left probe takes the largest y and the right one the
                // smallest.
                m_avProbePoints[PROBE_LEFT] =
                    Point(left.m_vBoxMax.x, left.m_vBoxMax.y, left.m_vBoxMin.z + (left.m_vBoxMax.z - left.m_vBoxMin.z) * 0.5f);
                m_avProbePoints[PROBE_RIGHT] = Point(right.m_vBoxMax.x, right.m_vBoxMin.y,
                                                     right.m_vBoxMin.z + (right.m_vBoxMax.z - right.m_vBoxMin.z) * 0.5f);
                return;
            }
            // Parts added before a bad visual part was met would otherwise stay in front of the
            // six fixed ones and shift their numbers.
            m_PhysicalState.Clear();
        }
        // Case B: six fixed parts.
        struct SFixedPart
        {
            bool m_bCritical;
            float m_afMin[3];
            float m_afMax[3];
            float m_fShare;
            float m_fArmour;
            int m_iParent;
        };
        // Listed in the order of the PART_ numbers. The shares add up to 1, so the parts together
        // hold M. The armour figure is a fraction of M, not of the part's health: with M 500 the
        // fuselage gets 100 health and 20 armour.
        static const SFixedPart FIXED_PARTS[] = {
            {true, {-2.8f, -1.88f, -1.0f}, {3.19f, 1.82f, 1.0f}, 0.2f, 0.04f, -1},
            {false, {0.48f, 3.35f, 0.0f}, {1.87f, 5.59f, 0.0f}, 0.1f, 0.02f, 2},
            {true, {-0.47f, 0.31f, -1.0f}, {2.07f, 5.27f, 0.0f}, 0.2f, 0.04f, 0},
            {true, {-0.46f, -5.27f, -1.0f}, {2.07f, -0.31f, 0.0f}, 0.2f, 0.04f, 0},
            {false, {0.55f, -5.59f, 0.0f}, {1.74f, -4.31f, 0.0f}, 0.1f, 0.02f, 0},
            {true, {-5.21f, -1.58f, -1.0f}, {-1.93f, 1.61f, 1.0f}, 0.2f, 0.04f, 0},
        };
        for (const SFixedPart& fixed : FIXED_PARTS)
            addPart(fixed.m_bCritical, Point(fixed.m_afMin[0], fixed.m_afMin[1], fixed.m_afMin[2]),
                    Point(fixed.m_afMax[0], fixed.m_afMax[1], fixed.m_afMax[2]), fixed.m_fShare, fixed.m_fShare * M,
                    M * fixed.m_fArmour, fixed.m_iParent);
        m_cPartsCase = 'B';
        return;
    }
    // Case C: the visual model's box, one critical part.
    OrvexVector3f vMin(-1.0f, -1.0f, -1.0f);
    // This cube stays as the part's box if there is no shape model to ask.
    OrvexVector3f vMax(1.0f, 1.0f, 1.0f);
    if (const CPlaneShapeModel_XPW* pModel = GetShapeModelImpl())
        pModel->GetBoundingBox(vMin, vMax);
    // The single part is critical and holds all of M, with a twentieth of it as armour: M 400
    // gives 20. Contact handlers test for a part count of one and skip the wing and probe rules.
    addPart(true, vMin, vMax, 1.0f, M, M * 0.05f, -1);
    m_cPartsCase = 'C';
}

// --- Damage -------------------------------------------------------------------------------

bool CBasePlane::DamagePart(int iPartIndex, float fFraction)
{
    // An absent part is refused quietly, so callers can name a tip or the tail without checking
    // which case built the plane.
    if (!HasPart(iPartIndex))
        return false;
    const int iCount = m_PhysicalState.GetCount();
    // The fraction is of the part's maximum health, not of what is left. A fraction of 1 therefore
    // equals a whole part's health, and larger values are allowed.
    const float d = m_PhysicalState[iPartIndex].m_fMaxHealth * fFraction;
    auto take = [this](int iPart, float fDamage) {
        CPhysicalPartInfo& part = m_PhysicalState[iPart];
        // Only the step from above zero to zero or below counts as a destroyed part. Further
        // damage to a part already gone does not raise the tally again.
        const bool bWasWhole = part.m_fHealth > 0.0f;
        part.ApplyDamage(fDamage);
        if (bWasWhole && part.m_fHealth <= 0.0f)
            ++m_Tally.m_iPartsDestroyed;
    };
    if (iPartIndex == PART_FUSELAGE && IsV1())
    {
        // A V1 of one part has no other part to take it: the fuselage does.
        const int iPart = iCount > 1 ? 1 + MsvcRand() % (iCount - 1) : PART_FUSELAGE;
        take(iPart, d);
        return true;
    }
    const int iState = m_State.m_iState;
    // Outside the crash states a fuselage with other parts around it cannot be shot to zero. The
    // plane has to fall first, and the last point goes once it is crashing.
    if (iPartIndex == PART_FUSELAGE && iCount > 1 && iState != EPS_CRASHING && iState != EPS_CRASHED)
    {
        CPhysicalPartInfo& fuselage = m_PhysicalState[PART_FUSELAGE];
        // Example: with 50 health left and 60 damage, 60 is above 49, so 49 is taken, one point
        // stays and the plane falls. That one point lies below ALIVE_HEALTH, which is how
        // CheckDestruction and OnObstacleContact recognise a fuselage that is finished.
        if (d > fuselage.m_fHealth - 1.0f)
        {
            // Through its armour too: exactly one hit point is left.
            if (!IsImmortal())
                fuselage.m_fArmour = 0.0f;
            // The armour has to be cleared before this, or it would absorb part of the 49 and
            // leave more than one point. An immortal plane keeps its armour.
            take(PART_FUSELAGE, fuselage.m_fHealth - 1.0f);
            SetPlaneState(EPS_FALLING);
            return true;
        }
    }
    take(iPartIndex, d);
    return true;
}

// Damages each part whose box overlaps the element, by the same fraction. Returns whether
// something was touched, which is also true for a fraction of zero.
bool CBasePlane::DamagePartsInVolume(CCollisionalObject3d* pElement, float fFraction)
{
    if (!pElement)
        return false;
    const OrvexMatrix3x3& mRotation = GetGlobalOrientationMatrix();
    const OrvexVector3f vPosition = GetGlobalPosition();
    bool bHit = false;
    for (int i = 0; i < m_PhysicalState.GetCount(); ++i)
    {
        // The boxes are built from the pose read before the loop, so all parts are tested against
        // the same position even if damage changes the plane's state midway.
        const CObb3dBoundingVolume box = PartBox(m_PhysicalState[i], mRotation, vPosition);
        if (!pElement->IsInCollision(&box))
            continue;
        DamagePart(i, fFraction);
        bHit = true;
    }
    // DamagePart does not fire this event itself. It is fired here once after the last part, so
    // listeners see the finished state rather than one with half the damage.
    if (bHit && fFraction > 0.0f)
        GetPhysicalStateEvent().Fire(m_PhysicalState);
    return bHit;
}

// Judges the parts in two steps. The first reports a plane shot down when the fuselage is at its
// last point, or when a V1's weakest critical part is nearly gone. The second makes the plane fall
// when some critical part has no health left. m_bCrashEventSent is shared by both, so a plane goes
// through either of them once per life.
void CBasePlane::CheckDestruction(const SPhysicalState& state)
{
    const int iCount = state.GetCount();
    if (iCount == 0)
        return;
    // Finds the weakest critical part besides the fuselage. Since the search starts at 1, a k of 0
    // doubles as "none found yet", and stays 0, the fuselage, when no other part is critical.
    int k = 0;
    if (iCount > 1)
    {
        float fLowest = 0.0f;
        for (int i = 1; i < iCount; ++i)
            if (state[i].m_bCritical && (k == 0 || state[i].m_fHealth < fLowest))
            {
                k = i;
                fLowest = state[i].m_fHealth;
            }
    }
    const float fFuselage = state[PART_FUSELAGE].m_fHealth;
    const bool bV1 = IsV1();
    // The window above zero and up to 1.1 catches the one point DamagePart leaves. A fuselage at
    // zero or below is left to the second step.
    if (!m_bCrashEventSent && ((fFuselage > 0.0f && fFuselage <= ALIVE_HEALTH) || (bV1 && state[k].m_fHealth < ALIVE_HEALTH)))
    {
        SPlaneEventInfo info;
        info.m_iKind = SPlaneEventInfo::KIND_SHOT_DOWN;
        // Listeners run before the flag is set and before the plane is marked destroyed.
        m_PlaneEvent.Fire(info);
        m_bCrashEventSent = true;
        SetDestroyed(true);
        if (bV1)
        {
            if (const CPhysicsData* pPhysics = Physics())
            {
                const CPhysicsData::SV1AirExplosion& blast = *const_cast<CPhysicsData*>(pPhysics)->GetV1AirExplosion();
                CreateExplosionWith(blast.m_fRange, blast.m_fDamage, 0);
            }
            // A V1 does not fall: it explodes in the air, goes straight to crashed and its model
            // is hidden. The second step then ends at its test for the crash states.
            SetPlaneState(EPS_CRASHED);
            if (CPlaneShapeModel_XPW* pModel = GetShapeModelImpl())
                pModel->SetVisible(false);
        }
    }
    // The first critical part without health is enough; which one it was makes no difference
    // below.
    int iGone = -1;
    for (int i = 0; i < iCount && iGone < 0; ++i)
        if (state[i].m_bCritical && state[i].m_fHealth <= 0.0f)
            iGone = i;
    if (iGone < 0)
        return;
    SetDestroyed(true);
    const int iState = m_State.m_iState;
    // Falling comes before crashing, so setting it here would throw a plane back a stage.
    if (iState == EPS_CRASHING || iState == EPS_CRASHED)
        return;
    if (iState != EPS_FALLING)
        SetPlaneState(EPS_FALLING);
    // A plane already reported as shot down keeps whatever falling timer it has.
    if (m_bCrashEventSent)
        return;
    // A negative timer means it is not running, so one already started is left alone. A preset
    // destruction timer wins over the random length, which is 0.1 plus up to 1.9: a draw of 0.5
    // gives 1.05. A plane of six or more parts that has lost its tail gets no timer here.
    if ((iCount < 6 || state[PART_TAIL].m_fHealth > 0.0f) && m_fFallingTimer < 0.0f)
        m_fFallingTimer = m_fDestructionTimer >= 0.0f ? m_fDestructionTimer : 0.1f + RandomUnit() * 1.9f;
    // Set without firing the shot-down event. If the fuselage later reaches its last point, the
    // first step stays silent.
    m_bCrashEventSent = true;
}

// Sorts a hit in a fixed order: hits to ignore, friendly fire that heals, rockets that take all
// hit points, then the base class for ordinary damage, and last the events and the sound.
void CBasePlane::OnBulletHit(IBullet* pBullet, int iPartIndex)
{
    if (!pBullet || !IsEnabled())
        return;
    const bool bPlayerPlane = m_Desc.m_iPlayer != 0;
    const int iBulletType = pBullet->GetBulletType();
    if (!bPlayerPlane && iBulletType == SCRIPTED_FLAK_BULLET)
        return;
    ++m_Tally.m_iHits;
    // Taken before any damage. Comparing with it afterwards lets the rocket branch credit a kill
    // just for a plane that was alive when struck.
    const bool bWasDead = IsDestroyed();
    IWeapon* pWeapon = pBullet->GetWeapon();
    CInteractiveObject* pShooter = pWeapon ? pWeapon->GetOwner() : nullptr;
    // Healing needs a living player's plane, a machine gun bullet and a shooter that is also a
    // player's and on the same side. Friendly fire from AI planes or other weapons goes on as a
    // normal hit.
    if (!bWasDead && iBulletType == EBT_MACHINEGUN && bPlayerPlane && pShooter && pShooter->GetDesc().m_iPlayer != 0 &&
        pShooter->GetDesc().m_eConflictSide == m_Desc.m_eConflictSide)
    {
        // A friendly player's machine gun heals what is damaged and never damages.
        const float fTotal = GetTotalHitPoints();
        // The first test also guards the division. At full health no healing takes place, but the
        // bullet is still used up and the shooter still learns of the hit below.
        if (m_Desc.m_fMaxHitPoints > 0.0f && fTotal / m_Desc.m_fMaxHitPoints < 1.0f)
        {
            SPlaneEventInfo info;
            info.m_iKind = SPlaneEventInfo::KIND_HEALED;
            info.m_iValue = iPartIndex;
            m_PlaneEvent.Fire(info);
            ApplyCoopHeal(pBullet);
            if (CPlaneSoundModel* pSound = GetSoundModel())
                pSound->OnBulletHit(pBullet);
        }
        // The base class hands out its hit record as const. It is filled here because this branch
        // returns before the base class sees the bullet.
        SIOHitInfo& hit = const_cast<SIOHitInfo&>(GetHitInfo());
        hit.pTarget = this;
        hit.pBullet = pBullet;
        pShooter->GetHitSomethingEvent().Call(&GetHitInfo());
        return;
    }
    if (iBulletType == EBT_ROCKET)
    {
        // A rocket takes all hit points whatever part it struck, and does so before the base class
        // handles the hit.
        if (bPlayerPlane)
            ChangeHitPoints(-GetTotalHitPoints());
        else
            SetHitPoints(0.0f);
    }
    CInteractiveObject::OnBulletHit(pBullet, iPartIndex);
    // The kill is credited only for a mortal plane that is still enabled, was alive before, was
    // struck on an existing part and has a known shooter. The base call may have changed the
    // enabled state, hence the second look at it.
    if (iBulletType == EBT_ROCKET && !IsImmortal() && IsEnabled() && iPartIndex >= 0 &&
        iPartIndex < m_PhysicalState.GetCount() && !bWasDead && pShooter)
    {
        pShooter->GetKilledSomethingEvent().Fire(&GetHitInfo());
        GetKilledByEvent().Call(pShooter);
    }
    // A bullet without a weapon counts as EWT_NONE, so it is not mistaken for a machine gun or a
    // gun below.
    const int iWeaponType = pWeapon ? pWeapon->GetWeaponType() : EWT_NONE;
    // The machine gun and every kind above the flak (the scripted flak among them).
    if (iWeaponType == EWT_MACHINEGUN || iWeaponType > EWT_FLAK)
    {
        SPlaneEventInfo info;
        info.m_iKind = SPlaneEventInfo::KIND_MACHINEGUN_HIT;
        info.m_iValue = iPartIndex;
        m_PlaneEvent.Fire(info);
    }
    // Fired just while the plane lives, so listeners do not react to hits on a wreck.
    if (!IsDestroyed())
        m_BulletHitEvent.Fire(pBullet);
    // Gun and flak hits stop here: the damage is done, but they raise no hit event and play no
    // sound from this method.
    if (iWeaponType == EWT_GUN || iWeaponType == EWT_FLAK || iWeaponType == EWT_FAKE_FLAK)
        return;
    m_HitEvent.Call(SIOHitInfo{this, pBullet});
    if (CPlaneSoundModel* pSound = GetSoundModel())
        pSound->OnBulletHit(pBullet);
}

// --- Contacts -----------------------------------------------------------------------------

bool CBasePlane::GetTerrainHeightAt(const OrvexVector3f& vPoint, float& fHeight)
{
    return GetHeightAboveTerrain(vPoint, fHeight);
}

bool CBasePlane::TraceWorldSegment(const OrvexVector3f& vFrom, const OrvexVector3f& vTo, bool bTerrain,
                                   bool bStaticMeshes, bool bWater, STraceHit& hit)
{
    SWorldTraceResult result;
    // The hit is filled only when true is returned. A trace that succeeds without a nearest point
    // counts as a miss.
    if (!TraceSegmentAgainstWorld(vFrom, vTo, result, bTerrain, bStaticMeshes, bWater) || !result.m_pNearest)
        return false;
    hit.m_fDistance = result.m_pNearest->m_fDistance;
    hit.m_vPoint = result.m_pNearest->m_vPoint;
    hit.m_vNormal = result.m_pNearest->m_vNormal;
    return true;
}

bool CBasePlane::GetHeightAboveGroundAt(const OrvexVector3f& vPoint, float& fHeight)
{
    return GetHeightAboveGround(vPoint, fHeight);
}

// Tests the world first, with terrain, static meshes and water, and then objects of the static
// groups. Things outside those groups, such as other planes in the lane, are not meant to block a
// respawn.
bool CBasePlane::IsWayBlocked(const OrvexVector3f& vFrom, const OrvexVector3f& vDirection, float fLength)
{
    SRay ray;
    ray.m_vOrigin = vFrom;
    ray.m_vDirection = vDirection;
    ray.m_vDirection.w = 1.0f;
    SWorldTraceResult world;
    if (TraceRayAgainstWorld(ray, fLength, world, true, true, true))
        return true;
    STraceResult objects;
    return TraceObjects(ray, fLength, CObjectTracer::STATIC_OBJECT_GROUPS, objects);
}

// Handles one contact report in two passes, landing places first. Crashed planes take no more
// contacts.
void CBasePlane::OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    if (!pCollision || m_State.m_iState == EPS_COUNT || m_State.m_iState == EPS_CRASHED)
        return;
    // The elements are read into a list first: handlers may change what the report holds.
    std::vector<CCollisionalObject3d*> vElements;
    for (int i = 0; i < pCollision->m_CollisionalObjectSet.GetCount(); ++i)
        if (CCollisionalObject3d* pElement = pCollision->m_CollisionalObjectSet.Get(i))
            vElements.push_back(pElement);
    // The order matters. A landing-place contact can put the plane into EPS_LANDING, and
    // OnTerrainContact ignores terrain in that state for ordinary planes. Taken the other way
    // round, the ground under a runway could wreck a plane that is just touching down.
    for (CCollisionalObject3d* pElement : vElements)
        if (pElement->GetGroup() == CONTACT_LANDING_PLACE)
            OnLandingPlaceContact(pElement);
    // Runs from the last element to the first. The test comes before the decrement, so the
    // unsigned index ends at zero without wrapping and an empty list does nothing.
    for (size_t i = vElements.size(); i-- > 0;)
    {
        CCollisionalObject3d* pElement = vElements[i];
        const int iKind = pElement->GetGroup();
        switch (iKind)
        {
        case CONTACT_TERRAIN:
            OnTerrainContact(pElement);
            break;
        case CONTACT_WATER:
            OnWaterContact(pElement);
            break;
        case CONTACT_STATIC_MESH:
            OnStaticMeshContact(pElement);
            break;
        case CONTACT_OBSTACLE:
        case CONTACT_OBSTACLE_2:
        case CONTACT_OBSTACLE_3:
            OnObstacleContact(pElement);
            break;
        case CONTACT_PLANE:
        {
            auto* pOther = dynamic_cast<CInteractiveObject*>(static_cast<CEntity3D*>(pElement->GetUserData()));
            // Air vehicles share the plane contact bit but are not handled as planes. They strike
            // like a solid obstacle.
            if (pOther && pOther->GetDesc().m_eObjectType == EOT_AIRVEHICLE)
            {
                OnObstacleContact(pElement);
                break;
            }
            // The other plane is credited just when this contact is what destroyed the plane, so
            // touching a wreck earns nothing.
            const bool bWasAlive = !IsDestroyed();
            OnPlaneContact(pElement);
            if (bWasAlive && IsDestroyed())
                if (auto* pPlane = dynamic_cast<CBasePlane*>(pOther))
                    pPlane->GetCollisionKillEvent().Call(this);
            break;
        }
        case CONTACT_EXPLOSION:
            OnExplosionCollision(pCollision->m_pObject, pElement);
            break;
        // Already dealt with in the first pass. The case remains so that it does not reach the
        // unknown-type report.
        case CONTACT_LANDING_PLACE:
            break;
        default:
            ORVEX_REPORT("CBasePlane::OnObjectCollision", "CBasePlane::OnObjectCollision - unknow collision type: %x",
                         static_cast<unsigned>(iKind));
            break;
        }
        // A handler may have ended the plane. Remaining contacts would damage a wreck and fire
        // crash events again.
        if (m_State.m_iState == EPS_CRASHED)
            break;
    }
}

// Finds out what touched the ground by testing three probe points in the order nose, left, right.
// Each is checked first for lying under the terrain and then by a trace ahead to where it will be
// after this frame. The angle between the plane and the ground decides between a scratch and a
// crash. A plane that is landing is left alone, except a flying boat, which has no business on
// land.
void CBasePlane::OnTerrainContact(CCollisionalObject3d* /*pElement*/)
{
    const int iState = m_State.m_iState;
    const bool bFlyingBoat = GetPlaneFamily(m_iPlaneType) == FLYING_BOAT_FAMILY;
    if ((iState == EPS_LANDING || iState == EPS_LANDED) && !bFlyingBoat)
        return;
    // A plane of one part has no wings to probe, so each terrain contact is a crash.
    if (m_PhysicalState.GetCount() <= 1)
    {
        DamagePart(PART_FUSELAGE, 1.0f);
        GetPhysicalStateEvent().Fire(m_PhysicalState);
        SetPlaneState(EPS_CRASHING);
        SPlaneEventInfo info;
        info.m_iKind = SPlaneEventInfo::KIND_CRASH_AT_NOSE;
        m_PlaneEvent.Fire(info);
        return;
    }
    const CPhysicsData* pPhysics = Physics();
    const float fMaxBounce =
        pPhysics ? const_cast<CPhysicsData*>(pPhysics)->GetLandingConditions()->m_fMaxBounceAngle : 0.0f;
    const OrvexMatrix3x3& R = GetGlobalOrientationMatrix();
    const OrvexVector3f X = GetGlobalPosition();
    const OrvexVector3f F = GetGlobalDirection();
    const OrvexVector3f U = GetGlobalUpDirection();
    // The distance flown in this frame. At speed 100 and a frame of 0.02 the probes look 2 units
    // ahead, so fast planes do not pass the surface between frames.
    const float fStep = GetSpeed() * CGlobalData::GetInstance()->m_session.m_frameTime;
    m_bTouched = false;
    bool bLeftSunk = false;
    // The probes: nose, left, right; a wing probe only while its wing is there.
    for (int iProbe : {PROBE_NOSE, PROBE_LEFT, PROBE_RIGHT})
    {
        const int iWing = iProbe == PROBE_LEFT ? PART_LEFT_WING : PART_RIGHT_WING;
        // A lost wing can no longer touch anything. Its probe would report contacts in empty air.
        if (iProbe != PROBE_NOSE && (!HasPart(iWing) || m_PhysicalState[iWing].m_fHealth <= 0.0f))
            continue;
        const OrvexVector3f P = X + R * m_avProbePoints[iProbe];
        OrvexVector3f o(0.0f, 0.0f, 0.0f);
        // Wing probes reach half a unit lower, which catches a wing about to scrape. While taking
        // off the plane is close to the ground anyway, so the margin is left out.
        if (iProbe != PROBE_NOSE && m_State.m_iState != EPS_TAKINGOFF)
            o.z = -0.5f;
        const OrvexVector3f Q = P + o + F * fStep;
        // Once the left wing is found under the terrain the right one skips this depth test, but
        // it still goes through the trace below.
        const bool bDepthTest = !(iProbe == PROBE_RIGHT && bLeftSunk);
        float fHeight = 0.0f;
        // No terrain under the probe: not sunk.
        if (bDepthTest && GetTerrainHeightAt(P, fHeight) && fHeight < -1.0f)
        {
            // More than one unit under the terrain is too deep for a touch. For the nose that ends
            // the whole plane, for a wing it costs that side.
            if (iProbe == PROBE_NOSE)
            {
                CrashAll(true);
                return;
            }
            if (iProbe == PROBE_LEFT)
            {
                HitLeftSide();
                bLeftSunk = true;
                continue;
            }
            HitRightSide();
            break;
        }
        STraceHit hit;
        // The trace starts 10 units above the probe, so a point that has already sunk slightly
        // still crosses the surface from above.
        if (!TraceWorldSegment(P + OrvexVector3f(0.0f, 0.0f, 10.0f), Q, true, false, false, hit))
            continue;
        const float fNormalLength = hit.m_vNormal.Length() * U.Length();
        // Rounding can push the cosine just past 1, and acos would then return NaN. A zero-length
        // normal counts as level contact, angle 0.
        const float fCos = fNormalLength > 0.0f ? std::clamp(Dot(U, hit.m_vNormal) / fNormalLength, -1.0f, 1.0f) : 1.0f;
        const float a = std::acos(fCos) * DEGREES_PER_RADIAN;
        // The impact grows with both speed and tilt: speed 60 at 10 degrees gives 6. On the nose
        // that costs the fuselage 0.3 and the tail 0.15 of their maximum health, and a level touch
        // costs nothing.
        const float fImpact = GetSpeed() * a * 0.01f;
        const bool bFalling = m_State.m_iState == EPS_FALLING;
        SPlaneCollisionInfo collision;
        collision.m_iKind = SPlaneCollisionInfo::KIND_GROUND;
        collision.m_fImpact = fImpact;
        collision.m_fAngle = a;
        if (iProbe == PROBE_NOSE)
        {
            m_bTouched = true;
            // A gentle touch makes the plane bounce on with some damage. A falling plane gets no
            // such mercy, whatever its angle.
            if (a < fMaxBounce && !bFalling)
            {
                DamagePart(PART_FUSELAGE, fImpact * 0.05f);
                DamagePart(PART_TAIL, fImpact * 0.025f);
                GetPhysicalStateEvent().Fire(m_PhysicalState);
                collision.m_iSide = SPlaneCollisionInfo::SIDE_NOSE;
                m_CollisionEvent.Fire(collision);
                // The nose survived, so the wings are still tested in this same contact.
                continue;
            }
            CrashAll(true);
            return;
        }
        // A wing's probe: a light touch scratches that side's tip and wing, a hard one strikes the
        // side. The left one marks the plane touched and lets the right probe follow.
        const bool bLeft = iProbe == PROBE_LEFT;
        if (bLeft)
            m_bTouched = true;
        // Wings tolerate twice the angle of the nose. With a bounce limit of 15 degrees, a wing at
        // 25 is scratched and at 30 or more the side is struck.
        if (a < 2.0f * fMaxBounce && !bFalling)
        {
            DamagePart(bLeft ? PART_LEFT_TIP : PART_RIGHT_TIP, fImpact * 0.05f);
            DamagePart(iWing, fImpact * 0.025f);
            GetPhysicalStateEvent().Fire(m_PhysicalState);
            collision.m_iSide = bLeft ? SPlaneCollisionInfo::SIDE_LEFT_WING : SPlaneCollisionInfo::SIDE_RIGHT_WING;
            m_CollisionEvent.Fire(collision);
        }
        else if (bLeft)
            HitLeftSide();
        else
            HitRightSide();
        // The right probe is the last one. Leaving here also skips the flying boat check below,
        // since this probe did meet the ground without setting m_bTouched.
        if (!bLeft)
            return;
    }
    // Read again because the side hits above may have changed the state, for example to falling.
    const int iNow = m_State.m_iState;
    // A flying boat on the water that meets terrain with neither nose nor left wing marked as
    // touching is wrecked as a whole.
    if (!m_bTouched && bFlyingBoat && (iNow == EPS_LANDING || iNow == EPS_LANDED || iNow == EPS_TAKINGOFF))
        CrashAll(true);
}

// Uses the same three probes as the terrain contact, but against static meshes and without an
// angle test: there is no gentle touch here. The first probe that hits decides the outcome.
void CBasePlane::OnStaticMeshContact(CCollisionalObject3d* /*pElement*/)
{
    if (m_PhysicalState.GetCount() <= 1)
    {
        DamagePart(PART_FUSELAGE, 1.0f);
        GetPhysicalStateEvent().Fire(m_PhysicalState);
        SetPlaneState(EPS_CRASHING);
        SPlaneEventInfo info;
        info.m_iKind = SPlaneEventInfo::KIND_CRASH_AT_NOSE;
        m_PlaneEvent.Fire(info);
        return;
    }
    const OrvexMatrix3x3& R = GetGlobalOrientationMatrix();
    const OrvexVector3f X = GetGlobalPosition();
    const OrvexVector3f F = GetGlobalDirection();
    const float fStep = GetSpeed() * CGlobalData::GetInstance()->m_session.m_frameTime;
    const int iState = m_State.m_iState;
    const bool bOnGround = iState == EPS_LANDING || iState == EPS_LANDED || iState == EPS_TAKINGOFF;
    for (int iProbe : {PROBE_NOSE, PROBE_LEFT, PROBE_RIGHT})
    {
        const OrvexVector3f P = X + R * m_avProbePoints[iProbe];
        OrvexVector3f Q = P + F * fStep;
        // On the ground the end point is raised to the plane's own height, so the trace does not
        // run into a mesh the plane is standing or rolling on.
        if (bOnGround)
            Q.z = X.z;
        // The nose trace starts five frame steps behind the probe: with a step of 2 it runs from
        // 10 behind to 2 ahead. A wing trace starts 3 units behind the plane's centre and runs out
        // to the tip, so it also finds a mesh that cuts the wing in the middle.
        OrvexVector3f S = iProbe == PROBE_NOSE ? P + (P - Q) * 5.0f : X - F * 3.0f;
        // Keeps the trace from rising out of the ground towards its end.
        if (S.z < Q.z)
            S.z = X.z;
        STraceHit hit;
        if (!TraceWorldSegment(S, Q, false, true, false, hit))
            continue;
        if (iProbe == PROBE_NOSE)
            CrashAll(false);
        else if (iProbe == PROBE_LEFT)
            HitLeftSide();
        else
            HitRightSide();
        // One probe per contact. The nose comes first, so a head-on crash is not reduced to a lost
        // wing.
        return;
    }
}

void CBasePlane::OnWaterContact(CCollisionalObject3d* /*pElement*/)
{
    const OrvexVector3f X = GetGlobalPosition();
    float fHeight = 0.0f;
    // Water is ignored where ground is found at the plane's position; the terrain contact is
    // responsible there.
    if (GetHeightAboveGroundAt(X, fHeight))
        return;
    const int iState = m_State.m_iState;
    if (GetPlaneFamily(m_iPlaneType) != FLYING_BOAT_FAMILY)
    {
        // Ordinary planes break up on water. The state test keeps a plane that is already crashing
        // from breaking up again with each further contact.
        if (iState != EPS_CRASHING)
            BreakUp();
        return;
    }
    if (m_Desc.m_iPlayer != 0 && m_iPlayerNumber >= 0)
    {
        const int32_t iDifficulty = CDifficultySource::GetDifficulty();
        // Difficulty tightens the rule for setting down. At 0 the throttle does not matter, at 1
        // it must be closed, and from 2 on the engine must also run below its cruise speed.
        bool bThrottle = true;
        if (iDifficulty >= 1)
            bThrottle = GetThrottle() <= 0.0f;
        if (iDifficulty >= 2 && m_pEngine)
            bThrottle = bThrottle && m_pEngine->GetSpeed() < m_pEngine->GetCruiseSpeed();
        const CPhysicsData* pPhysics = Physics();
        const float fMaxLanding =
            pPhysics ? const_cast<CPhysicsData*>(pPhysics)->GetLandingConditions()->m_fSinMaxLandingAngle : 0.0f;
        const float fSlope = GetGlobalDirection().z;
        // The direction's z is the sine of the climb angle, so a landing needs a shallow descent.
        // With a limit of 0.2, -0.1 is a touchdown, while -0.3 is too steep and 0 is not a
        // descent. Failing this goes on to the checks below.
        if (bThrottle && iState == EPS_FLYING && fSlope < -0.001f && std::fabs(fSlope) < fMaxLanding)
        {
            SPlaneEventInfo info;
            info.m_iKind = SPlaneEventInfo::KIND_TOUCHDOWN;
            m_PlaneEvent.Fire(info);
            RumbleOnTouchdown();
            SetPlaneState(EPS_LANDING);
            return;
        }
    }
    // A flying boat that has just left the water may still brush it. The contact is forgiven as
    // long as water lies between 1 unit above and 10 units below the plane.
    if (iState == EPS_FLYING && m_State.m_iPreviousState == EPS_TAKINGOFF)
    {
        STraceHit hit;
        if (!TraceWorldSegment(X + OrvexVector3f(0.0f, 0.0f, 1.0f), X - OrvexVector3f(0.0f, 0.0f, 10.0f), false, false, true,
                               hit))
            BreakUp();
        return;
    }
    // In these states a flying boat belongs on the water.
    if (iState == EPS_LANDING || iState == EPS_LANDED || iState == EPS_TAKINGOFF)
        return;
    BreakUp();
}

// The parts that overlap the obstacle take full damage. The plane is wrecked at once only if the
// fuselage is finished; a lost wing or tip alone leaves the outcome to the usual destruction
// rules.
void CBasePlane::OnObstacleContact(CCollisionalObject3d* pElement)
{
    DamagePartsInVolume(pElement, 1.0f);
    // The limit is 1.1 and not zero because DamagePart leaves a struck fuselage with exactly one
    // point.
    if (!HasPart(PART_FUSELAGE) || m_PhysicalState[PART_FUSELAGE].m_fHealth > ALIVE_HEALTH)
        return;
    for (int i = 0; i < m_PhysicalState.GetCount(); ++i)
        DamagePart(i, 1.0f);
    if (IsV1())
    {
        CreateExplosion();
        SetPlaneState(EPS_CRASHED);
        if (CPlaneShapeModel_XPW* pModel = GetShapeModelImpl())
            pModel->SetVisible(false);
        return;
    }
    SetPlaneState(EPS_CRASHING);
    SPlaneEventInfo info;
    info.m_iKind = SPlaneEventInfo::KIND_CRASH;
    m_PlaneEvent.Fire(info);
}

// Handles this plane's side of a collision between two planes: what it suffers and which events
// name the other. The damage c is a percentage, set by the other plane's class and raised to 100
// in some cases below.
void CBasePlane::OnPlaneContact(CCollisionalObject3d* pElement)
{
    auto* pOther = dynamic_cast<CBasePlane*>(static_cast<CEntity3D*>(pElement->GetUserData()));
    if (!pOther || !pOther->IsEnabled())
        return;
    const int iMine = m_State.m_iState;
    const int iTheirs = pOther->GetPlaneState().m_iState;
    auto rolling = [](int iState, float fSpeed) {
        return (iState == EPS_TAKINGOFF || iState == EPS_LANDED) && fSpeed != 0.0f;
    };
    // A plane rolling past a wreck on the airfield does not collide with it, whichever of the two
    // is the wreck. A stationary plane has no such exemption.
    if ((iTheirs == EPS_CRASHED && rolling(iMine, GetSpeed())) || (iMine == EPS_CRASHED && rolling(iTheirs, pOther->GetSpeed())))
        return;
    const CPhysicsData* pPhysics = Physics();
    const float fTimeSpace = pPhysics ? pPhysics->GetCollisionDamageTimeSpace() : 0.0f;
    // Overlapping planes report contact frame after frame. The same partner counts again only
    // after the time space has passed, while a different partner counts at once.
    if (pOther == m_pLastCollisionPartner && m_fTimeSinceCollisionDamage <= fTimeSpace)
    {
        m_pLastCollisionPartner = pOther;
        return;
    }
    const bool bWasAlive = !IsDestroyed();
    float c = pPhysics ? pPhysics->GetCollisionDamage(GetPlaneClass(pOther->GetPlaneType()) == 0) : 0.0f;
    if (const IPlanePlayer* pPlayer = m_pPlayer)
        if (CRumbleManager* pRumble = pPlayer->GetRumbleManager())
            pRumble->AddRumble(0.5f, 0.5f, 0);
    // A plane caught while landing or landed takes the full 100 percent.
    if (iMine == EPS_LANDING || iMine == EPS_LANDED)
        c = 100.0f;
    else if (m_Desc.m_iPlayer != 0)
    {
        const OrvexVector3f& a = GetGlobalDirection();
        const OrvexVector3f& b = pOther->GetGlobalDirection();
        const float fLengths = a.Length() * b.Length();
        const float fCos = fLengths > 0.0f ? std::clamp(Dot(a, b) / fLengths, -1.0f, 1.0f) : 0.0f;
        // A cosine above 0.5 means the headings differ by less than 60 degrees, so the planes
        // brush rather than meet head-on. This fires a collision event telling which one is
        // higher; the damage stays as it was.
        if (fCos > 0.5f)
        {
            GetPhysicalStateEvent().Fire(m_PhysicalState);
            SPlaneCollisionInfo collision;
            collision.m_pOther = pOther;
            collision.m_iKind = SPlaneCollisionInfo::KIND_PLANE;
            collision.m_iSide = GetGlobalPosition().z > pOther->GetGlobalPosition().z ? SPlaneCollisionInfo::SIDE_HIGHER
                                                                                    : SPlaneCollisionInfo::SIDE_LOWER;
            collision.m_fImpact = 1.0f;
            collision.m_fAngle = 0.0f;
            m_CollisionEvent.Fire(collision);
        }
    }
    // Comes last so that a kamikaze deals itself full damage whatever was chosen above.
    if (m_bKamikaze)
        c = 100.0f;
    DamagePartsInVolume(pElement, c * 0.01f);
    if (!IsDestroyed())
    {
        // Full damage may still leave the plane undestroyed, for example when few boxes overlap.
        // It is then made to crash all the same. The limit of 99.9 avoids an exact comparison of
        // floats.
        if (bWasAlive && c > 99.9f)
            SetPlaneState(EPS_CRASHING);
        // Asked again because the change of state may have marked the plane destroyed. A survivor
        // starts its time space and leaves without a kill event.
        if (!IsDestroyed())
        {
            m_fTimeSinceCollisionDamage = 0.0f;
            m_pLastCollisionPartner = pOther;
            return;
        }
    }
    if (bWasAlive)
    {
        // The killed-by event names the plane itself: the game counts a collision as a crash.
        SIOHitInfo& hit = const_cast<SIOHitInfo&>(GetHitInfo());
        hit.pTarget = this;
        hit.pBullet = nullptr;
        pOther->GetKilledSomethingEvent().Fire(&GetHitInfo());
        GetKilledByEvent().Call(this);
    }
    m_fTimeSinceCollisionDamage = 0.0f;
    m_pLastCollisionPartner = pOther;
}

void CBasePlane::OnLandingPlaceContact(CCollisionalObject3d* pElement)
{
    auto* pPlace = dynamic_cast<CAirport*>(static_cast<CEntity3D*>(pElement->GetUserData()));
    // Set on each contact with a landing place, before the tests, so it is refreshed even when no
    // landing follows.
    m_iGroundFrameCounter = 1;
    // Touching down takes a flying plane with its gear almost fully out. In other states or with
    // the gear up, the contact has no further effect here.
    if (!pPlace || m_State.m_iState != EPS_FLYING || m_fGearExtension < LANDING_GEAR_DOWN)
        return;
    if (m_Desc.m_iPlayer != 0 && m_iPlayerNumber >= 0)
    {
        const int32_t iDifficulty = CDifficultySource::GetDifficulty();
        // The same ladder as on water: from difficulty 1 the throttle must be closed, from 2 the
        // engine may not exceed its cruise speed. AI planes skip both.
        if (iDifficulty >= 1 && GetThrottle() > 0.0f)
            return;
        if (iDifficulty >= 2 && m_pEngine && m_pEngine->GetSpeed() > m_pEngine->GetCruiseSpeed())
            return;
    }
    const CPhysicsData* pPhysics = Physics();
    const float fMaxLanding =
        pPhysics ? const_cast<CPhysicsData*>(pPhysics)->GetLandingConditions()->m_fSinMaxLandingAngle : 0.0f;
    const OrvexVector3f F = GetGlobalDirection();
    // The nose may point neither up nor down beyond the limit, since the absolute value is
    // compared. Without physics data the limit is 0 and just an exactly level plane passes.
    if (std::fabs(F.z) > fMaxLanding || !HasPart(PART_FUSELAGE))
        return;
    const CPhysicalPartInfo& fuselage = m_PhysicalState[PART_FUSELAGE];
    SRunwayRay ray;
    // The ray starts one unit under the fuselage's belly, along the plane's own up axis. With a
    // box bottom at -1 that is 2 units below the plane's position. From there it looks straight
    // ahead for the runway.
    ray.m_vOrigin = GetGlobalPosition() + GetGlobalUpDirection() * (fuselage.m_vBoxMin.z - 1.0f);
    ray.m_vDirection = F;
    SRunwayRayHit hit;
    if (!pPlace->IntersectRunways(ray, LANDING_RAY_LENGTH, hit) || !hit.m_bHit)
        return;
    const float fDt = CGlobalData::GetInstance()->m_session.m_frameTime;
    // The runway must be close enough for this frame, measured in fuselage lengths ahead. With
    // speed 50, a frame of 0.02 and a box front at 3.19, the limit is 3 times 3.19, or 9.57.
    // Farther hits wait for a later contact.
    if (hit.m_fDistance >= (fDt * GetSpeed() + 2.0f) * fuselage.m_vBoxMax.x)
        return;
    SPlaneEventInfo info;
    info.m_iKind = SPlaneEventInfo::KIND_TOUCHDOWN;
    m_PlaneEvent.Fire(info);
    RumbleOnTouchdown();
    // The place is set before the state, so it is already known when the change to EPS_LANDING
    // takes effect.
    SetLandingPlace(pPlace);
    SetPlaneState(EPS_LANDING);
}

void CBasePlane::RumbleOnTouchdown()
{
    if (const IPlanePlayer* pPlayer = m_pPlayer)
        if (CRumbleManager* pRumble = pPlayer->GetRumbleManager())
            pRumble->AddRumble(TOUCHDOWN_RUMBLE_STRENGTH, TOUCHDOWN_RUMBLE_DURATION, 0);
}

// --- Crash steps --------------------------------------------------------------------------

void CBasePlane::CrashAll(bool bAtNose)
{
    // Part 0 goes first. Since the plane is not crashing yet, a fuselage with other parts keeps
    // one point and the plane is set falling; the other parts are lost, and the crashing state
    // below then replaces falling.
    for (int i = 0; i < m_PhysicalState.GetCount(); ++i)
        DamagePart(i, 1.0f);
    GetPhysicalStateEvent().Fire(m_PhysicalState);
    SetPlaneState(EPS_CRASHING);
    // A V1 does not slide or burn on the ground. It explodes, skips on to crashed and disappears.
    if (IsV1())
    {
        CreateExplosion();
        SetPlaneState(EPS_CRASHED);
        if (CPlaneShapeModel_XPW* pModel = GetShapeModelImpl())
            pModel->SetVisible(false);
    }
    SPlaneEventInfo info;
    info.m_iKind = bAtNose ? SPlaneEventInfo::KIND_CRASH_AT_NOSE : SPlaneEventInfo::KIND_CRASH;
    m_PlaneEvent.Fire(info);
}

namespace
{
// A side struck: the fuselage and tail take random shares, that side's tip and wing are lost,
// and the plane falls (a V1 flies on).
void StrikePlaneSide(CBasePlane& plane, int iTip, int iWing)
{
    // Both draws are made up front in separate statements, which fixes their order.
    const float r1 = RandomUnit();
    const float r2 = RandomUnit();
    // Between 0.5 and 1.5 of the fuselage's maximum health. A draw of 0.7 gives 1.2, more than a
    // full fuselage holds, so DamagePart leaves one point and starts the fall; a draw of 0.1 can
    // be survived.
    plane.DamagePart(PART_FUSELAGE, r1 + 0.5f);
    plane.DamagePart(iTip, 1.0f);
    plane.DamagePart(iWing, 1.0f);
    plane.DamagePart(PART_TAIL, r2);
    plane.GetPhysicalStateEvent().Fire(plane.GetPhysicalState());
    // Read after the damage, because DamagePart may have set the plane falling already.
    const int iState = plane.GetPlaneState().m_iState;
    if (!plane.IsV1() && iState != EPS_FALLING && iState != EPS_CRASHING && iState != EPS_CRASHED)
        plane.SetPlaneState(EPS_FALLING);
}
} // namespace

void CBasePlane::HitLeftSide() { StrikePlaneSide(*this, PART_LEFT_TIP, PART_LEFT_WING); }

void CBasePlane::HitRightSide() { StrikePlaneSide(*this, PART_RIGHT_TIP, PART_RIGHT_WING); }

// The end of a plane on water. The state, the event and the flag come first and the damage last,
// so the final report of the parts finds a plane that is already crashing.
void CBasePlane::BreakUp()
{
    if (IsImmortal())
        return;
    m_bBrokenUp = true;
    SetPlaneState(EPS_CRASHING);
    SPlaneEventInfo info;
    info.m_iKind = SPlaneEventInfo::KIND_BROKE_UP_ON_WATER;
    m_PlaneEvent.Fire(info);
    // Set before the parts are damaged, so CheckDestruction does not also report the plane as shot
    // down.
    m_bCrashEventSent = true;
    if (m_PhysicalState.GetCount() >= 2)
    {
        // The side that hangs lower meets the water first and loses its wing. A value of 0.3
        // corresponds to a bank of about 17 degrees; a left side raised further than that costs
        // the right wing.
        const float fLeftZ = GetGlobalSideDirection().z;
        if (fLeftZ > 0.3f)
            DamagePart(PART_RIGHT_WING, 1.0f);
        else if (fLeftZ < -0.3f)
            DamagePart(PART_LEFT_WING, 1.0f);
        else
        {
            // Nearly level, so chance decides: about a third each for the left wing, the right
            // wing or both.
            const float r = RandomUnit();
            if (r < 0.33f)
                DamagePart(PART_LEFT_WING, 1.0f);
            else if (r < 0.66f)
                DamagePart(PART_RIGHT_WING, 1.0f);
            else
            {
                DamagePart(PART_LEFT_WING, 1.0f);
                DamagePart(PART_RIGHT_WING, 1.0f);
            }
            // Between 0.5 and 1.25 of the tail's maximum health, so a draw of 0.6 gives 0.95. The
            // tail suffers in this level case alone.
            DamagePart(PART_TAIL, RandomUnit() * 0.75f + 0.5f);
        }
    }
    GetPhysicalStateEvent().Fire(m_PhysicalState);
}

// --- Landing places -----------------------------------------------------------------------

int32_t CBasePlane::GetAirportCount()
{
    // Each link of the chain may be null, for instance with no scene running. The count is then 0
    // and loops over the airports do nothing.
    IGlobalAccess* pAccess = GetGlobalAccess();
    IObjectAccess* pObjects = pAccess ? pAccess->GetObjectAccess() : nullptr;
    CObjectColection<IAirport>* pAirports = pObjects ? pObjects->GetAirports() : nullptr;
    return pAirports ? pAirports->GetCount() : 0;
}

CAirport* CBasePlane::GetAirportAt(int32_t iIndex)
{
    IGlobalAccess* pAccess = GetGlobalAccess();
    IObjectAccess* pObjects = pAccess ? pAccess->GetObjectAccess() : nullptr;
    CObjectColection<IAirport>* pAirports = pObjects ? pObjects->GetAirports() : nullptr;
    // Null for a missing collection and also for an airport that is not a CAirport, so callers
    // test each result.
    return pAirports ? dynamic_cast<CAirport*>(pAirports->GetAt(iIndex)) : nullptr;
}

// Decides from the plane's position whether it starts on the ground or in the air, and puts state,
// gear and controls in line with that.
void CBasePlane::DetectLandingPlace()
{
    SetLandingPlace(nullptr);
    CCollisionalObject3d* pBody = GetFirstCollisionalObject();
    // Without a body there is nothing to test. The landing place is cleared by now, but the state
    // stays as it was.
    if (!pBody)
        return;
    const int32_t iAirports = GetAirportCount();
    for (int32_t i = 0; i < iAirports && !m_pLandingPlace; ++i)
    {
        CAirport* pAirport = GetAirportAt(i);
        CCollisional* pSet = pAirport ? pAirport->GetCollisional() : nullptr;
        // An airport's first collisional object stands for its field; any others are not looked
        // at.
        CCollisionalObject3d* pField = pSet && pSet->GetObjectsCount() > 0 ? pSet->GetObject(0) : nullptr;
        if (pField && pBody->IsInCollision(pField))
            SetLandingPlace(pAirport);
    }
    if (m_pLandingPlace)
    {
        SetPlaneState(EPS_LANDED);
        if (m_bLandingGearPresent)
        {
            // Both movement flags are cleared along with the extension, so the gear stands fully
            // out at once instead of playing its lowering.
            m_fGearExtension = 1.0f;
            m_bGearLowering = m_bGearRaising = false;
        }
        if (CPlaneControlManager* pControls = GetControlManager())
            pControls->ChangeControl(PCS_PLANE_STATE, 0.0f, PlaneBlendLinear);
        // Where it stands: the airport's parking point nearest to it.
        const OrvexVector3f X = GetGlobalPosition();
        const char* szPoint = "-";
        // Squared distances are compared to save the root, so the reach of 60 becomes 3600. A
        // point farther away is not named and the log shows "-".
        float fNearest = PARKING_POINT_REACH * PARKING_POINT_REACH;
        for (int i = 0; i < m_pLandingPlace->GetParkingPointsCount(); ++i)
        {
            IAirport::IParkingPoint* pPoint = m_pLandingPlace->GetParkingPoint(i);
            if (!pPoint)
                continue;
            const OrvexVector3f d = pPoint->GetGlobalPosition() - X;
            // Height is left out, so a plane whose origin sits above the ground still matches its
            // point.
            const float fDistance = d.x * d.x + d.y * d.y;
            if (fDistance < fNearest)
            {
                fNearest = fDistance;
                szPoint = pPoint->GetPointName().IsEmpty() ? "-" : pPoint->GetPointName().AsChar();
            }
        }
        const OrvexString* pName = GetName();
        OrvexRunLog("plane %s: on landing place %s/%s (%s)", pName ? pName->AsChar() : "?",
                    m_pLandingPlace->GetName().AsChar(), szPoint, GetPlaneStateName(m_State.m_iState));
        return;
    }
    // On no landing place the plane counts as flying, with its gear fully up.
    SetPlaneState(EPS_FLYING);
    if (m_bLandingGearPresent)
    {
        m_fGearExtension = 0.0f;
        m_bGearLowering = m_bGearRaising = false;
    }
    m_bApproaching = false;
}

// --- Respawn ------------------------------------------------------------------------------

void CBasePlane::ComputeRespawnPoint()
{
    // Flattened, so a plane lost in a dive or climb comes back in level flight.
    const OrvexVector3f d = Horizontal(GetGlobalDirection());
    m_vRespawnDirection = d;
    OrvexVector3f P = GetGlobalPosition() - d * RESPAWN_BACK;
    // Measured from at least height 1, so a wreck below sea level does not drag the point down.
    // This high point is stored first as the fallback if all tries below are blocked.
    P.z = std::max(P.z, 1.0f) + RESPAWN_UP;
    m_vRespawnPosition = P;
    float h = 0.0f;
    GetHeightAboveGroundAt(P, h);
    // Subtracting the height above ground gives the ground's own height. With P at 700 and h at
    // 650 the ground is at 50, and the search starts at 200.
    P.z = P.z - h + RESPAWN_ABOVE_GROUND;
    for (int i = 0; i < RESPAWN_TRIES; ++i)
    {
        // Ten tries in steps of 50, from 150 up to 600 above the ground. The first with 500 units
        // of free way ahead is taken, which gives the player time to react.
        const OrvexVector3f Q = P + OrvexVector3f(0.0f, 0.0f, RESPAWN_STEP * static_cast<float>(i));
        if (!IsWayBlocked(Q, d, RESPAWN_LANE))
        {
            m_vRespawnPosition = Q;
            return;
        }
    }
}

// Puts a player's plane back at the point ComputeRespawnPoint stored, whole and flying, but
// immortal and without control. FinishRespawn has to follow to end both.
void CBasePlane::Respawn()
{
    if (m_bLandingGearPresent)
    {
        m_bGearLowering = m_bGearRaising = false;
        m_fGearExtension = 0.0f;
    }
    SetLandingPlace(nullptr);
    SetPosition(m_vRespawnPosition);
    OrvexVector3f vDirection = m_vRespawnDirection;
    // The stored direction is zero if the plane pointed straight up or down. An orientation needs
    // a direction, so the X axis stands in.
    if (vDirection.x == 0.0f && vDirection.y == 0.0f)
        vDirection = OrvexVector3f(1.0f, 0.0f, 0.0f);
    SetOrientation(vDirection, OrvexVector3f(0.0f, 0.0f, 1.0f));
    // The previous speed and the turning are cleared too, so nothing of the crash carries over
    // into the new flight.
    m_fSpeed = 0.0f;
    m_fPreviousSpeed = 0.0f;
    m_vAngularVelocity.x = m_vAngularVelocity.y = m_vAngularVelocity.z = 0.0f;
    ResetControls();
    SetHitPoints(m_Desc.m_fMaxHitPoints);
    // A plane destroyed with whole parts (a script's kill) is not revived by its hit points,
    // which did not change: it comes back alive all the same.
    if (IsDestroyed())
        SetDestroyed(false);
    SetImmortal(true);
    SetControlFactor(0.0f, 0.0f);
    if (CPlaneShapeModel_XPW* pModel = GetShapeModelImpl())
    {
        // Parts that fell off are removed before the model is reset.
        pModel->ClearFallenParts();
        pModel->Reset();
    }
    if (m_pVirtualPlane)
        m_pVirtualPlane->ResetToPlane();
    // Flag and timer belong to the old life. If the flag stayed set, CheckDestruction would not
    // report the next loss; -1 stops an old countdown and lets a new one start.
    m_bCrashEventSent = false;
    m_fFallingTimer = -1.0f;
    SetPlaneState(EPS_FLYING);
    m_bTakeOffPermission = true;
    // These slots can be empty, depending on the loadout. The machine gun is not among them.
    for (int iKind : {EWT_BOMB, EWT_TORPEDO, EWT_ROCKET})
        if (m_apWeapons[iKind])
            m_apWeapons[iKind]->OnOwnerEnabled(true);
    if (m_pBody)
        m_pBody->SetMask(static_cast<int>(COLLISION_MASK));
    OnEnabledChanged(true);
    m_bGroundCrashed = m_bBrokenUp = m_bTryingToLand = m_bApproaching = false;
    ++m_Tally.m_iRespawned;
    const OrvexString* pName = GetName();
    OrvexRunLog("plane %s: respawned at %.0f %.0f %.0f, immortal", pName ? pName->AsChar() : "?",
                static_cast<double>(m_vRespawnPosition.x), static_cast<double>(m_vRespawnPosition.y),
                static_cast<double>(m_vRespawnPosition.z));
}

// Ends the protected phase after Respawn: control returns, the plane can be hurt again and can be
// targeted.
void CBasePlane::FinishRespawn()
{
    SetControlFactor(1.0f, 1.0f);
    SetImmortal(false);
    m_Desc.m_uFlags |= SInteractiveObjectDesc::FLAG_TARGETABLE;
    // Negative means unset, so the next fall gets a random length in CheckDestruction instead of a
    // leftover one.
    m_fDestructionTimer = -1.0f;
    if (CPlaneShapeModel_XPW* pModel = GetShapeModelImpl())
        pModel->SetEffectsEnabled(true);
}

std::string CBasePlane::DescribeLoadout() const
{
    const OrvexString* pName = GetName();
    const char* szType = GetPlaneName(m_iPlaneType);
    // Counts mount points, not ammunition. An empty slot gives 0.
    auto mounts = [this](int iKind) {
        const IWeapon* pWeapon = m_apWeapons[iKind];
        return pWeapon ? static_cast<int>(pWeapon->GetMountPoints().GetCount()) : 0;
    };
    char szText[256];
    // The text is cut to the buffer if the names are very long, and it stays terminated.
    std::snprintf(szText, sizeof(szText), "plane %s (%s): %d parts, weapons: machine gun %d, bomb %d, rocket %d, torpedo %d",
                  pName ? pName->AsChar() : "?", szType ? szType : "?", m_PhysicalState.GetCount(),
                  mounts(EWT_MACHINEGUN), mounts(EWT_BOMB), mounts(EWT_ROCKET), mounts(EWT_TORPEDO));
    return szText;
}
