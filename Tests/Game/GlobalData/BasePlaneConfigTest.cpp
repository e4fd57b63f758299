// The plane configuration record in the game-data file: every field comes back, the encoding
// has the sizes and order of the file (the kill score last), and the description's name is
// never read.
#include "Game/GlobalData/BasePlaneConfig.h"

#include "Tests/Game/GlobalData/GameDataTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

using namespace GameDataTest;

namespace
{
// Builds a vector whose w is chosen by the caller: the constructor used here takes x, y and z, so
// w is set afterwards. The tests need it because the record stores w along with the other three; a
// vector takes 16 bytes, as the offsets of the fixed blocks show.
OrvexVector3f Vec(float x, float y, float z, float w)
{
    OrvexVector3f v(x, y, z);
    v.w = w;
    return v;
}

// Compares the components with exact equality, not with a tolerance, because a float that is
// written and read back must return unchanged. EXPECT_EQ lets the remaining components be checked
// after a mismatch, and sField tells which vector of the plane a failure belongs to.
void ExpectSameVector(const OrvexVector3f& a, const OrvexVector3f& b, const std::string& sField)
{
    EXPECT_EQ(a.x, b.x) << sField;
    EXPECT_EQ(a.y, b.y) << sField;
    EXPECT_EQ(a.z, b.z) << sField;
    EXPECT_EQ(a.w, b.w) << sField;
}

// A float that differs for every call, so that two fields never hold the same value.
float Next(float& fSeed)
{
    // The caller owns the running value and starts it at 0, so the results are 1.25, 2.5, 3.75 and
    // so on. These are small multiples of a quarter, which a float holds exactly, so the exact
    // comparisons made later are sound.
    fSeed += 1.25f;
    return fSeed;
}

// A bone "Bone<i>" of visual part i turning between -i / 2 and i / 2.
template <class TBone>
void AddBone(CVectorSimple<TBone>& bones, int i)
{
    // The angles follow from the index: bone 10 turns between -5 and 5, bone 0 between -0 and 0.
    // Since name, part and angles all depend on i, a bone that ends up in another list is
    // recognised by any of them, provided callers give each list its own index.
    TBone bone;
    bone.m_sBoneName = ("Bone" + std::to_string(i)).c_str();
    bone.m_iVisualPartIdx = i;
    bone.m_fAngleMin = -0.5f * static_cast<float>(i);
    bone.m_fAngleMax = 0.5f * static_cast<float>(i);
    bones.PushBack(bone);
}

// The one bone of list b is that of list a, of visual part i.
template <class TBone>
void ExpectSameBone(const CVectorSimple<TBone>& a, const CVectorSimple<TBone>& b, int i)
{
    // The count is asserted before b[0] is touched. In a helper, ASSERT_EQ leaves only the helper,
    // so the calling test goes on with its other checks. List a is indexed without a check and
    // must already hold the bone that AddBone put there.
    ASSERT_EQ(b.GetCount(), 1) << i;
    EXPECT_EQ(b[0].m_sBoneName, a[0].m_sBoneName) << i;
    // Compared with the index the caller expects, not with list a, so a mistake that mixes up two
    // lists shows even if both lists hold a bone.
    EXPECT_EQ(b[0].m_iVisualPartIdx, i);
    EXPECT_EQ(b[0].m_fAngleMin, a[0].m_fAngleMin) << i;
    EXPECT_EQ(b[0].m_fAngleMax, a[0].m_fAngleMax) << i;
}

// Fills one detailed level with one entry in each of its lists, two in the list of physical parts.
// File names carry the level's number and the reserved integer is 40 or 41, so exchanged levels
// are noticed; the other values are the same for both levels. ExpectSameHighLOD repeats many of
// these values as literals, so a change here has to be made there too.
void FillHighLOD(SHighLODConfig& lod, int iLod)
{
    const std::string sPrefix = "LOD" + std::to_string(iLod) + "_";
    lod.m_bPresent = true;
    lod.m_iReserved = 40 + iLod;
    lod.m_sModelFileName = (sPrefix + "model").c_str();
    lod.m_TextureInfo.m_sColorMapTextureIntactFileName = (sPrefix + "ci").c_str();
    lod.m_TextureInfo.m_sNormalMapTextureIntactFileName = (sPrefix + "ni").c_str();
    lod.m_TextureInfo.m_sColorMapTextureDamagedFileName = (sPrefix + "cd").c_str();
    lod.m_TextureInfo.m_sNormalMapTextureDamagedFileName = (sPrefix + "nd").c_str();
    SSurfaceDamageInfo damage;
    damage.m_iSurfaceIndex = 3;
    // Two different entries, 1 and 4, make this the one list here with more than one element, so
    // an encoding that kept only the first or turned the order round would be seen.
    damage.m_DependingPhysicalParts.PushBack(1);
    damage.m_DependingPhysicalParts.PushBack(4);
    damage.m_sWholeModelMaterialName = "Burnt";
    SDividedModelSurfaceDamage surface;
    surface.m_iVisualPartIdx = 2;
    surface.m_sMaterialName = "WingBurnt";
    damage.m_DividedModelSurfaces.PushBack(surface);
    lod.m_SurfaceDamage.PushBack(damage);
    SVisualPartsInfo part;
    part.m_iParentPhysicalPartIdx = 5;
    part.m_iParentVisualPartIdx = 6;
    part.m_sModelFileName = (sPrefix + "wing").c_str();
    part.m_vPosition = Vec(1.0f, 2.0f, 3.0f, 1.0f);
    lod.m_VisualParts.PushBack(part);
    lod.m_PropellersInfo.m_sBlurredModelFileName = "Blur";
    lod.m_PropellersInfo.m_sDiscModelFileName = "Disc";
    SPropeller propeller;
    propeller.m_vPosition = Vec(0.0f, 0.0f, 4.0f, 1.0f);
    propeller.m_iVisualPartIdx = 7;
    lod.m_PropellersInfo.m_Propellers.PushBack(propeller);
    // The indices 0 to 3 pair with the four ExpectSameBone calls in ExpectSameHighLOD; the order
    // of the lists is the same in both places.
    AddBone(lod.m_Steering.m_RudderBones, 0);
    AddBone(lod.m_Steering.m_LeftAileronBones, 1);
    AddBone(lod.m_Steering.m_RightAileronBones, 2);
    AddBone(lod.m_Steering.m_ElevatorBones, 3);
    SSuspensionBonesAnim anim;
    anim.m_sBoneName = "Gear";
    anim.m_iVisualPartIdx = 9;
    anim.m_fAngleMin = -1.0f;
    anim.m_fAngleMax = 1.0f;
    anim.m_fStartAnimTime = 0.25f;
    anim.m_fAnimDuration = 1.5f;
    lod.m_SuspensionBonesAnim.PushBack(anim);
}

// Builds the sample plane shared by the round trip, the kill score, the name and the truncation
// tests. Values come either from literals, which the round-trip test repeats, or from Next, which
// it compares with the plane built here. Some fields are left at the value a new record starts
// from, and a few of those are checked as well, such as the far steering camera's minimum distance
// of 38.
SBasePlaneConfig MakePlane()
{
    float fSeed = 0.0f;
    SBasePlaneConfig plane;
    SPhysicalElementConfig element;
    element.m_iIndex = 2;
    element.m_fHealthPercentage = 40.0f;
    element.m_fShieldPercentage = 10.0f;
    element.m_bLethal = true;
    plane.m_PhysicalElements.PushBack(element);

    SVisualModelConfig& visual = plane.m_VisualModel;
    visual.m_iReserved = 31;
    visual.m_LowLOD.m_sModelFileName = "Low.model";
    FillHighLOD(visual.m_aHighLODs[0], 0);
    FillHighLOD(visual.m_aHighLODs[1], 1);
    SVaporTrailData trail;
    trail.m_iVisualPartIdx = 1;
    trail.m_iPhysicalPartIdx = 2;
    trail.m_vPosition = Vec(-6.0f, 0.0f, 0.2f, 1.0f);
    visual.m_VaporTrails.PushBack(trail);
    SParticlePointConfig point;
    point.m_sFxType = "Smoke";
    point.m_sFxTypeStatic = "SmokeStatic";
    point.m_iVisualPartIdx = 3;
    point.m_vPosition = Vec(0.0f, 1.0f, 2.0f, 1.0f);
    point.m_iSurfaceIndex = 4;
    point.m_iPhysicalElementIdx = 5;
    point.m_fShieldMultiplier = 0.5f;
    point.m_fMinHP = 10.0f;
    point.m_fMaxHP = 90.0f;
    point.m_iMaxLodLevel = 2;
    point.m_iMinLodLevel = 1;
    point.m_iScreenEffect = 6;
    // The same point goes into two of the thirteen groups. The after-boost group is the last one,
    // at index 12, so a reader that stops a group early or shifts the groups fails the counts in
    // the round-trip test.
    visual.m_aParticlePoints[EPPG_ENGINESMOKE].PushBack(point);
    visual.m_aParticlePoints[EPPG_AFTERBOOST_SMOKE].PushBack(point);

    plane.m_bVisualModelDataPresent = true;
    plane.m_bPhysicalModelDataPresent = true;
    SPlaneWeaponsConfig& weapons = plane.m_Weapons;
    // The eight weapon floats take 1.25 to 10 in steps of 1.25. Having no two alike, they reveal
    // any exchange among the six spawn delays, which have the same type and lie next to each
    // other.
    weapons.m_fBombAISpawnDelay = Next(fSeed);
    weapons.m_fBombPlayerSpawnDelay = Next(fSeed);
    weapons.m_fRocketAISpawnDelay = Next(fSeed);
    weapons.m_fRocketPlayerSpawnDelay = Next(fSeed);
    weapons.m_fTorpedoAISpawnDelay = Next(fSeed);
    weapons.m_fTorpedoPlayerSpawnDelay = Next(fSeed);
    weapons.m_fMachinegunDamage = Next(fSeed);
    weapons.m_fMachinegunShootPeriod = Next(fSeed);
    weapons.m_iMachinegunStreakInterval = 8;
    SWeaponSlotConfig slot;
    // Only the bomb and torpedo flags are set among the four weapon kinds; gun and rocket stay
    // false. The round-trip test checks all four, so flags that change places are found.
    slot.m_iAlign = SWeaponSlotConfig::ALIGN_RIGHT;
    slot.m_bHidden = true;
    slot.m_sBone = "BombBone";
    slot.m_bBomb = true;
    slot.m_bTorpedo = true;
    slot.m_vPosition = Vec(1.0f, -1.0f, 0.5f, 1.0f);
    slot.m_iVisualPartIdx = 4;
    weapons.m_Slots.PushBack(slot);

    // One seed runs on through both sets: the player's five values are 11.25 to 16.25 and the AI's
    // 17.5 to 22.5. Two motion sets stored in the wrong order therefore can't compare equal.
    for (SPlaneMotionConfig* pMotion : {&plane.m_PlayerMotion, &plane.m_AIMotion})
    {
        pMotion->m_fLandedYaw = Next(fSeed);
        pMotion->m_fLandingMaxTime = Next(fSeed);
        pMotion->m_fEngineInertia = Next(fSeed);
        pMotion->m_fBoostSlowDownParam = Next(fSeed);
        pMotion->m_fMaxTimeToBreakdown = Next(fSeed);
    }
    for (SAngularVelocityConfig* pSet : {&plane.m_AngularVelocity, &plane.m_AngularVelocityArcade,
                                         &plane.m_AngularVelocitySimulation, &plane.m_AngularVelocityPointer})
    {
        // C++ leaves the order in which the three arguments are evaluated open, so which component
        // receives which number depends on the compiler. For this reason the checks compare with
        // the plane that was built and don't spell out the numbers; a literal expectation here
        // would not be portable.
        pSet->m_vRates = Vec(Next(fSeed), Next(fSeed), Next(fSeed), 1.0f);
        pSet->m_fDamagedRoll = Next(fSeed);
        pSet->m_fMaxRollAngle = Next(fSeed);
        pSet->m_fInertia = Next(fSeed);
        // Each limit vector has its seeded value in a different component, x for the inward rates
        // and y for the outward ones, so the two vectors differ in more than the size of their
        // numbers.
        pSet->m_vRatesIn = Vec(Next(fSeed), 0.0f, 0.0f, 1.0f);
        pSet->m_vRatesOut = Vec(0.0f, Next(fSeed), 0.0f, 1.0f);
    }
    plane.m_fKillScore = 250.0f;
    plane.m_bLandingGearEnabled = true;
    plane.m_fLandingGearOpenProgress = 0.75f;
    plane.m_NoseCamera.m_vPosOffset = Vec(0.0f, 0.5f, 2.0f, 1.0f);
    plane.m_NoseCamera.m_fFov = 1.2f;
    plane.m_NoseCamera.m_fAceModeFov = 1.0f;
    plane.m_bLoaded = true;
    plane.m_bBoundingBoxLoaded = true;
    plane.m_BackCamera.m_fMinDistance = Next(fSeed);
    plane.m_BackCamera.m_fAceModeAngle = 3.0f;
    plane.m_BackCamera.m_fRightSlope = Next(fSeed);
    plane.m_SteeringCameraFar.m_fDistanceInfluence = 2.0f;
    plane.m_SteeringCameraClose.m_fMinDistance = 20.0f;
    plane.m_LandedCamera.m_vPosOffset = Vec(0.0f, 3.0f, -8.0f, 1.0f);
    plane.m_LandedCamera.m_afOrient[3] = 0.7f;
    plane.m_LandedCamera.m_fFov = 1.1f;
    plane.m_LandedCamera.m_fShake = 0.2f;
    SAceModeCameraConfig aceCamera;
    // Only the first component of the orientation is set. The round-trip test also expects the
    // fourth to be 1, the value a new camera starts from, so the whole array has to survive.
    aceCamera.m_afOrient[0] = 0.3f;
    aceCamera.m_vPosOffset = Vec(1.0f, 2.0f, 3.0f, 1.0f);
    aceCamera.m_fFov = 0.9f;
    aceCamera.m_fSwitchDelayTime = 2.0f;
    aceCamera.m_fShakeStrength = 0.4f;
    aceCamera.m_fFrequencyWeight = 3.0f;
    aceCamera.m_bIsOldAceCam = true;
    plane.m_AceModeCameras.PushBack(aceCamera);
    // The sum is a stored value of its own, not worked out here from the list: it is written by
    // hand to match the one camera's weight of 3.
    plane.m_fAceModeCamerasWeightSum = 3.0f;
    SSuspensionModelConfig wheel;
    wheel.m_vPosition = Vec(0.0f, -1.0f, -5.0f, 1.0f);
    wheel.m_bTailGear = true;
    plane.m_SuspensionModels.PushBack(wheel);
    plane.m_vSuspensionOffset = Vec(0.0f, 0.1f, 0.2f, 1.0f);
    plane.m_fSuspensionAngle = 0.05f;
    plane.m_Floating.m_fRotationAmp = 0.1f;
    plane.m_Floating.m_fDispAmpModifier = 3.0f;
    plane.m_sSoundEngineEvent = "Planes/Spitfire/Engine";
    plane.m_fSoundEngineGain = 0.8f;
    plane.m_sSoundMachineGunEvent = "Planes/MG";
    plane.m_fSoundMachineGunGain = 0.6f;
    plane.m_sSoundExplodeFile = "Sound\\explode.wav";
    plane.m_fSoundExplodeGain = 0.9f;
    // The description gets a name on purpose although the encoding leaves it out. The tests can
    // then show that a named plane comes back with a null name, which an unnamed sample would not
    // prove.
    plane.m_ObjectDesc.MakeName() = "Spitfire";
    plane.m_ObjectDesc.m_fMaxHitPoints = 300.0f;
    plane.m_ObjectDesc.m_eConflictSide = ECS_ALLIED;
    STurretSlotConfig turret;
    turret.m_sName.copyFromChars("TailGunner");
    turret.m_fPitch = 0.25f;
    turret.m_bCameraSlot = true;
    turret.m_sFile.copyFromChars("XML\\TurretConfig\\ENG_Halifax_Tail_Turret.xml");
    plane.m_Turrets.PushBack(turret);
    plane.m_sMenuName = "Spitfire";
    plane.m_sListName = "Spitfire Mk V";
    // The flags are bytes that hold more than true or false, hence the 3. The flag between them
    // keeps its starting value, so the tests look at indices 0 and 2.
    plane.m_abAvailable[0] = 1;
    plane.m_abAvailable[2] = 3;
    return plane;
}

// Here a is the level that was filled by FillHighLOD and b the one read back. Texts that depend on
// the level are compared with a, the others with the literals of FillHighLOD. Each list's count is
// asserted before its first entry is used, so a missing entry ends this helper instead of reading
// past the list.
void ExpectSameHighLOD(const SHighLODConfig& a, const SHighLODConfig& b)
{
    EXPECT_EQ(a.m_bPresent, b.m_bPresent);
    EXPECT_EQ(a.m_iReserved, b.m_iReserved);
    EXPECT_EQ(a.m_sModelFileName, b.m_sModelFileName);
    EXPECT_EQ(a.m_TextureInfo.m_sColorMapTextureIntactFileName, b.m_TextureInfo.m_sColorMapTextureIntactFileName);
    EXPECT_EQ(a.m_TextureInfo.m_sNormalMapTextureIntactFileName, b.m_TextureInfo.m_sNormalMapTextureIntactFileName);
    EXPECT_EQ(a.m_TextureInfo.m_sColorMapTextureDamagedFileName, b.m_TextureInfo.m_sColorMapTextureDamagedFileName);
    EXPECT_EQ(a.m_TextureInfo.m_sNormalMapTextureDamagedFileName, b.m_TextureInfo.m_sNormalMapTextureDamagedFileName);
    ASSERT_EQ(b.m_SurfaceDamage.GetCount(), 1);
    EXPECT_EQ(b.m_SurfaceDamage[0].m_iSurfaceIndex, 3);
    ASSERT_EQ(b.m_SurfaceDamage[0].m_DependingPhysicalParts.GetCount(), 2);
    // Looking at the second entry is enough to show that the order was kept; the first is covered
    // by the round-trip test, which encodes the read plane again and compares the bytes.
    EXPECT_EQ(b.m_SurfaceDamage[0].m_DependingPhysicalParts[1], 4);
    EXPECT_EQ(b.m_SurfaceDamage[0].m_sWholeModelMaterialName, "Burnt");
    ASSERT_EQ(b.m_SurfaceDamage[0].m_DividedModelSurfaces.GetCount(), 1);
    EXPECT_EQ(b.m_SurfaceDamage[0].m_DividedModelSurfaces[0].m_iVisualPartIdx, 2);
    EXPECT_EQ(b.m_SurfaceDamage[0].m_DividedModelSurfaces[0].m_sMaterialName, "WingBurnt");
    ASSERT_EQ(b.m_VisualParts.GetCount(), 1);
    EXPECT_EQ(b.m_VisualParts[0].m_iParentPhysicalPartIdx, 5);
    EXPECT_EQ(b.m_VisualParts[0].m_iParentVisualPartIdx, 6);
    EXPECT_EQ(b.m_VisualParts[0].m_sModelFileName, a.m_VisualParts[0].m_sModelFileName);
    ExpectSameVector(b.m_VisualParts[0].m_vPosition, a.m_VisualParts[0].m_vPosition, "visual part");
    EXPECT_EQ(b.m_PropellersInfo.m_sBlurredModelFileName, "Blur");
    EXPECT_EQ(b.m_PropellersInfo.m_sDiscModelFileName, "Disc");
    ASSERT_EQ(b.m_PropellersInfo.m_Propellers.GetCount(), 1);
    ExpectSameVector(b.m_PropellersInfo.m_Propellers[0].m_vPosition, a.m_PropellersInfo.m_Propellers[0].m_vPosition, "propeller");
    EXPECT_EQ(b.m_PropellersInfo.m_Propellers[0].m_iVisualPartIdx, 7);
    ExpectSameBone(a.m_Steering.m_RudderBones, b.m_Steering.m_RudderBones, 0);
    ExpectSameBone(a.m_Steering.m_LeftAileronBones, b.m_Steering.m_LeftAileronBones, 1);
    ExpectSameBone(a.m_Steering.m_RightAileronBones, b.m_Steering.m_RightAileronBones, 2);
    ExpectSameBone(a.m_Steering.m_ElevatorBones, b.m_Steering.m_ElevatorBones, 3);
    ASSERT_EQ(b.m_SuspensionBonesAnim.GetCount(), 1);
    EXPECT_EQ(b.m_SuspensionBonesAnim[0].m_sBoneName, "Gear");
    EXPECT_EQ(b.m_SuspensionBonesAnim[0].m_iVisualPartIdx, 9);
    EXPECT_EQ(b.m_SuspensionBonesAnim[0].m_fAngleMin, -1.0f);
    EXPECT_EQ(b.m_SuspensionBonesAnim[0].m_fAngleMax, 1.0f);
    EXPECT_EQ(b.m_SuspensionBonesAnim[0].m_fStartAnimTime, 0.25f);
    EXPECT_EQ(b.m_SuspensionBonesAnim[0].m_fAnimDuration, 1.5f);
}

void ExpectSameMotion(const SPlaneMotionConfig& a, const SPlaneMotionConfig& b)
{
    EXPECT_EQ(a.m_fLandedYaw, b.m_fLandedYaw);
    EXPECT_EQ(a.m_fLandingMaxTime, b.m_fLandingMaxTime);
    EXPECT_EQ(a.m_fEngineInertia, b.m_fEngineInertia);
    EXPECT_EQ(a.m_fBoostSlowDownParam, b.m_fBoostSlowDownParam);
    EXPECT_EQ(a.m_fMaxTimeToBreakdown, b.m_fMaxTimeToBreakdown);
}

void ExpectSameAngular(const SAngularVelocityConfig& a, const SAngularVelocityConfig& b)
{
    ExpectSameVector(a.m_vRates, b.m_vRates, "rates");
    EXPECT_EQ(a.m_fDamagedRoll, b.m_fDamagedRoll);
    EXPECT_EQ(a.m_fMaxRollAngle, b.m_fMaxRollAngle);
    EXPECT_EQ(a.m_fInertia, b.m_fInertia);
    ExpectSameVector(a.m_vRatesIn, b.m_vRatesIn, "rates in");
    ExpectSameVector(a.m_vRatesOut, b.m_vRatesOut, "rates out");
}

// Bytes of the encoding of a plane whose lists are all empty and strings all empty.
size_t EmptyPlaneSize()
{
    // One empty detailed level: the present flag, the reserved integer, five empty strings (the
    // model and four textures), the counts of surface damage and visual parts, the propellers' two
    // names and count, four bone lists and the suspension animations. An empty string or list
    // costs just its 4-byte length or count, which gives 65 bytes.
    const size_t uHighLOD = 1 + 4 + 5 * 4 + 4 + 4 + 2 * 4 + 4 + 4 * 4 + 4;
    // The reserved integer, the low model's name, two levels of 65 bytes, the count of vapour
    // trails and the thirteen group counts: 4 + 4 + 130 + 4 + 52 = 194 bytes.
    const size_t uVisual = 4 + 4 + 2 * uHighLOD + 4 + 13 * 4;
    // The terms stand in the order of the file, from the count of physical elements to the kill
    // score, and add up to 1065 bytes. The run 36, 28, 28, 24, 40 is the back, far steering, close
    // steering, nose and landed cameras; 3 * (4 + 4) is three sounds, each an empty name and its
    // gain; 64 is the object description. A field added to the record has to be added here and to
    // the offsets that the tests below work out for themselves.
    return 4 + uVisual + 2 + 36 + 4 + 2 * 132 + 8 + 4 * 60 + 2 + 36 + 28 + 28 + 24 + 40 + 4 + 4 + 4 + 16 + 4 + 16 +
           3 * (4 + 4) + 64 + 4 + 4 + 4 + 3 + 4;
}
} // namespace

TEST(BasePlaneConfig, ReadsBackEveryStoredField)
{
    const SBasePlaneConfig plane = MakePlane();
    const std::vector<uint8_t> vBytes = Encode(plane);
    SBasePlaneConfig read;
    ASSERT_TRUE(Decode(vBytes, read));
    // Encoding the read plane again compares every stored byte at once, including fields that have
    // no line of their own below. It can't replace those lines: a field that both writing and
    // reading forgot would still give equal bytes, and only a check of the field itself notices
    // that.
    EXPECT_EQ(Encode(read), vBytes);

    // ASSERT_EQ on the counts stops the test before the first element is used, here and at the
    // lists further down; the plain EXPECT lines let the rest of the test run on.
    ASSERT_EQ(read.m_PhysicalElements.GetCount(), 1);
    EXPECT_EQ(read.m_PhysicalElements[0].m_iIndex, 2);
    EXPECT_EQ(read.m_PhysicalElements[0].m_fHealthPercentage, 40.0f);
    EXPECT_EQ(read.m_PhysicalElements[0].m_fShieldPercentage, 10.0f);
    EXPECT_TRUE(read.m_PhysicalElements[0].m_bLethal);
    EXPECT_EQ(read.m_VisualModel.m_iReserved, 31);
    EXPECT_EQ(read.m_VisualModel.m_LowLOD.m_sModelFileName, "Low.model");
    ExpectSameHighLOD(plane.m_VisualModel.m_aHighLODs[0], read.m_VisualModel.m_aHighLODs[0]);
    ExpectSameHighLOD(plane.m_VisualModel.m_aHighLODs[1], read.m_VisualModel.m_aHighLODs[1]);
    ASSERT_EQ(read.m_VisualModel.m_VaporTrails.GetCount(), 1);
    EXPECT_EQ(read.m_VisualModel.m_VaporTrails[0].m_iPhysicalPartIdx, 2);
    ExpectSameVector(read.m_VisualModel.m_VaporTrails[0].m_vPosition, plane.m_VisualModel.m_VaporTrails[0].m_vPosition,
                     "vapour trail");
    // The eleven groups that MakePlane left alone must come back empty, not merely the two filled
    // ones full. The assertion also guards the use of the after-boost group's first point just
    // below.
    for (int iGroup = 0; iGroup < EPPG_COUNT; ++iGroup)
    {
        const int iExpected = (iGroup == EPPG_ENGINESMOKE || iGroup == EPPG_AFTERBOOST_SMOKE) ? 1 : 0;
        ASSERT_EQ(read.m_VisualModel.m_aParticlePoints[iGroup].GetCount(), iExpected) << iGroup;
    }
    const SParticlePointConfig& point = read.m_VisualModel.m_aParticlePoints[EPPG_AFTERBOOST_SMOKE][0];
    EXPECT_EQ(point.m_sFxType, "Smoke");
    EXPECT_EQ(point.m_sFxTypeStatic, "SmokeStatic");
    EXPECT_EQ(point.m_iVisualPartIdx, 3);
    EXPECT_EQ(point.m_vPosition.z, 2.0f);
    EXPECT_EQ(point.m_iSurfaceIndex, 4);
    EXPECT_EQ(point.m_iPhysicalElementIdx, 5);
    EXPECT_EQ(point.m_fShieldMultiplier, 0.5f);
    EXPECT_EQ(point.m_fMinHP, 10.0f);
    EXPECT_EQ(point.m_fMaxHP, 90.0f);
    EXPECT_EQ(point.m_iMaxLodLevel, 2);
    EXPECT_EQ(point.m_iMinLodLevel, 1);
    EXPECT_EQ(point.m_iScreenEffect, 6);
    EXPECT_TRUE(read.m_bVisualModelDataPresent);
    EXPECT_TRUE(read.m_bPhysicalModelDataPresent);

    const SPlaneWeaponsConfig& weapons = read.m_Weapons;
    EXPECT_EQ(weapons.m_fBombAISpawnDelay, plane.m_Weapons.m_fBombAISpawnDelay);
    EXPECT_EQ(weapons.m_fBombPlayerSpawnDelay, plane.m_Weapons.m_fBombPlayerSpawnDelay);
    EXPECT_EQ(weapons.m_fRocketAISpawnDelay, plane.m_Weapons.m_fRocketAISpawnDelay);
    EXPECT_EQ(weapons.m_fRocketPlayerSpawnDelay, plane.m_Weapons.m_fRocketPlayerSpawnDelay);
    EXPECT_EQ(weapons.m_fTorpedoAISpawnDelay, plane.m_Weapons.m_fTorpedoAISpawnDelay);
    EXPECT_EQ(weapons.m_fTorpedoPlayerSpawnDelay, plane.m_Weapons.m_fTorpedoPlayerSpawnDelay);
    EXPECT_EQ(weapons.m_fMachinegunDamage, plane.m_Weapons.m_fMachinegunDamage);
    EXPECT_EQ(weapons.m_fMachinegunShootPeriod, plane.m_Weapons.m_fMachinegunShootPeriod);
    EXPECT_EQ(weapons.m_iMachinegunStreakInterval, 8);
    ASSERT_EQ(weapons.m_Slots.GetCount(), 1);
    EXPECT_EQ(weapons.m_Slots[0].m_iAlign, SWeaponSlotConfig::ALIGN_RIGHT);
    EXPECT_TRUE(weapons.m_Slots[0].m_bHidden);
    EXPECT_EQ(weapons.m_Slots[0].m_sBone, "BombBone");
    // This flag and the rocket flag are false because MakePlane never sets them; between the two
    // true ones they show that the four are told apart.
    EXPECT_FALSE(weapons.m_Slots[0].m_bGun);
    EXPECT_TRUE(weapons.m_Slots[0].m_bBomb);
    EXPECT_FALSE(weapons.m_Slots[0].m_bRocket);
    EXPECT_TRUE(weapons.m_Slots[0].m_bTorpedo);
    EXPECT_EQ(weapons.m_Slots[0].m_vPosition.y, -1.0f);
    EXPECT_EQ(weapons.m_Slots[0].m_iVisualPartIdx, 4);

    ExpectSameMotion(plane.m_PlayerMotion, read.m_PlayerMotion);
    ExpectSameMotion(plane.m_AIMotion, read.m_AIMotion);
    ExpectSameAngular(plane.m_AngularVelocity, read.m_AngularVelocity);
    ExpectSameAngular(plane.m_AngularVelocityArcade, read.m_AngularVelocityArcade);
    ExpectSameAngular(plane.m_AngularVelocitySimulation, read.m_AngularVelocitySimulation);
    ExpectSameAngular(plane.m_AngularVelocityPointer, read.m_AngularVelocityPointer);
    EXPECT_EQ(read.m_fKillScore, 250.0f);
    EXPECT_TRUE(read.m_bLandingGearEnabled);
    EXPECT_EQ(read.m_fLandingGearOpenProgress, 0.75f);
    ExpectSameVector(read.m_NoseCamera.m_vPosOffset, plane.m_NoseCamera.m_vPosOffset, "nose camera");
    EXPECT_EQ(read.m_NoseCamera.m_fFov, 1.2f);
    EXPECT_EQ(read.m_NoseCamera.m_fAceModeFov, 1.0f);
    EXPECT_TRUE(read.m_bLoaded);
    EXPECT_TRUE(read.m_bBoundingBoxLoaded);
    EXPECT_EQ(read.m_BackCamera.m_fMinDistance, plane.m_BackCamera.m_fMinDistance);
    EXPECT_EQ(read.m_BackCamera.m_fAceModeAngle, 3.0f);
    EXPECT_EQ(read.m_BackCamera.m_fRightSlope, plane.m_BackCamera.m_fRightSlope);
    EXPECT_EQ(read.m_SteeringCameraFar.m_fDistanceInfluence, 2.0f);
    // MakePlane doesn't set this distance, nor the close camera's height or the displacement
    // amplitude below. The numbers 38, 10 and 0.5 are what a new record starts with, so they break
    // if those starting values change even when reading and writing still agree.
    EXPECT_EQ(read.m_SteeringCameraFar.m_fMinDistance, 38.0f);
    EXPECT_EQ(read.m_SteeringCameraClose.m_fMinDistance, 20.0f);
    EXPECT_EQ(read.m_SteeringCameraClose.m_fHeightOverPlane, 10.0f);
    ExpectSameVector(read.m_LandedCamera.m_vPosOffset, plane.m_LandedCamera.m_vPosOffset, "landed camera");
    EXPECT_EQ(read.m_LandedCamera.m_afOrient[3], 0.7f);
    EXPECT_EQ(read.m_LandedCamera.m_fFov, 1.1f);
    EXPECT_EQ(read.m_LandedCamera.m_fShake, 0.2f);
    ASSERT_EQ(read.m_AceModeCameras.GetCount(), 1);
    const SAceModeCameraConfig& ace = read.m_AceModeCameras[0];
    EXPECT_EQ(ace.m_afOrient[0], 0.3f);
    EXPECT_EQ(ace.m_afOrient[3], 1.0f);
    EXPECT_EQ(ace.m_vPosOffset.z, 3.0f);
    EXPECT_EQ(ace.m_fFov, 0.9f);
    EXPECT_EQ(ace.m_fSwitchDelayTime, 2.0f);
    EXPECT_EQ(ace.m_fActivateLerpTime, 1.0f);
    EXPECT_EQ(ace.m_fDeactivateLerpTime, 1.0f);
    EXPECT_EQ(ace.m_fShakeStrength, 0.4f);
    EXPECT_EQ(ace.m_fFrequencyWeight, 3.0f);
    EXPECT_TRUE(ace.m_bIsOldAceCam);
    EXPECT_EQ(read.m_fAceModeCamerasWeightSum, 3.0f);
    ASSERT_EQ(read.m_SuspensionModels.GetCount(), 1);
    EXPECT_EQ(read.m_SuspensionModels[0].m_vPosition.z, -5.0f);
    EXPECT_TRUE(read.m_SuspensionModels[0].m_bTailGear);
    ExpectSameVector(read.m_vSuspensionOffset, plane.m_vSuspensionOffset, "suspension offset");
    EXPECT_EQ(read.m_fSuspensionAngle, 0.05f);
    EXPECT_EQ(read.m_Floating.m_fRotationAmp, 0.1f);
    EXPECT_EQ(read.m_Floating.m_fDisplacementAmp, 0.5f);
    EXPECT_EQ(read.m_Floating.m_fDispAmpModifier, 3.0f);
    EXPECT_EQ(read.m_sSoundEngineEvent, plane.m_sSoundEngineEvent);
    EXPECT_EQ(read.m_fSoundEngineGain, 0.8f);
    EXPECT_EQ(read.m_sSoundMachineGunEvent, plane.m_sSoundMachineGunEvent);
    EXPECT_EQ(read.m_fSoundMachineGunGain, 0.6f);
    EXPECT_EQ(read.m_sSoundExplodeFile, plane.m_sSoundExplodeFile);
    EXPECT_EQ(read.m_fSoundExplodeGain, 0.9f);
    // The plane that was encoded had a name, yet the record read from its bytes has none.
    EXPECT_EQ(read.m_ObjectDesc.m_pName, nullptr);
    EXPECT_EQ(read.m_ObjectDesc.m_fMaxHitPoints, 300.0f);
    EXPECT_EQ(read.m_ObjectDesc.m_eConflictSide, ECS_ALLIED);
    ASSERT_EQ(read.m_Turrets.GetCount(), 1);
    EXPECT_EQ(read.m_Turrets[0].m_sName, plane.m_Turrets[0].m_sName);
    EXPECT_EQ(read.m_Turrets[0].m_fPitch, 0.25f);
    EXPECT_TRUE(read.m_Turrets[0].m_bCameraSlot);
    EXPECT_EQ(read.m_Turrets[0].m_sFile, plane.m_Turrets[0].m_sFile);
    EXPECT_EQ(read.m_sMenuName, "Spitfire");
    EXPECT_EQ(read.m_sListName, "Spitfire Mk V");
    EXPECT_EQ(read.m_abAvailable[0], 1);
    EXPECT_EQ(read.m_abAvailable[2], 3);
}

// Pins the total length first, so that the 4 bytes read at the end are known to be the end of a
// 1065-byte record. The second half finds the last fields of a full plane by counting back from
// the end, because the lists and strings before them have no fixed length.
TEST(BasePlaneConfig, AnEmptyPlaneHasTheFileSizeAndItsKillScoreLast)
{
    SBasePlaneConfig plane;
    plane.m_fKillScore = 125.0f;
    const std::vector<uint8_t> vBytes = Encode(plane);
    ASSERT_EQ(vBytes.size(), EmptyPlaneSize());
    EXPECT_EQ(F32(vBytes, vBytes.size() - 4), 125.0f);

    // The full sample too ends with its kill score, right after its two names (each a length
    // and its characters) and its three availability flags.
    SBasePlaneConfig full = MakePlane();
    full.m_sListName = "STR_PLANE_CAMO_Ace";
    const std::vector<uint8_t> vFull = Encode(full);
    EXPECT_EQ(F32(vFull, vFull.size() - 4), 250.0f);
    // The flags lie directly before the kill score, so their place follows from the end: the
    // length less 4 less the number of flags.
    const size_t uFlags = vFull.size() - 4 - SBasePlaneConfig::AVAILABILITY_FLAGS;
    EXPECT_EQ(vFull[uFlags], 1);
    EXPECT_EQ(vFull[uFlags + 2], 3);
    // The new list name has 18 characters and its length takes 4 bytes, so the length starts 22
    // bytes before the flags. The 18 has to change along with the text set above.
    const size_t uListName = uFlags - 18 - 4;
    EXPECT_EQ(U32(vFull, uListName), 18u);
    EXPECT_EQ(std::string(vFull.begin() + static_cast<std::ptrdiff_t>(uListName + 4),
                          vFull.begin() + static_cast<std::ptrdiff_t>(uFlags)),
              "STR_PLANE_CAMO_Ace");
    SBasePlaneConfig read;
    ASSERT_TRUE(Decode(vFull, read));
    EXPECT_STREQ(read.m_sListName.AsChar(), "STR_PLANE_CAMO_Ace");
    EXPECT_EQ(read.m_fKillScore, 250.0f);
}

// A high level stores its four texture names after its model, and its bone lists in the file's
// order (rudder, left aileron, right aileron, elevator: 16 bytes an entry), then its
// suspension animations (24 bytes an entry).
TEST(BasePlaneConfig, AHighLevelStoresItsTexturesAndBoneListsInTheFileOrder)
{
    // Only the first level is filled and the fields before it stay empty, so its offset is fixed.
    // From there u walks through the bytes and is moved past each piece as it is checked, which
    // means that an error in one step shifts all the later ones.
    SBasePlaneConfig plane;
    SHighLODConfig& lod = plane.m_VisualModel.m_aHighLODs[0];
    lod.m_bPresent = true;
    lod.m_TextureInfo.m_sColorMapTextureIntactFileName = "A";
    lod.m_TextureInfo.m_sNormalMapTextureIntactFileName = "B";
    lod.m_TextureInfo.m_sColorMapTextureDamagedFileName = "C";
    lod.m_TextureInfo.m_sNormalMapTextureDamagedFileName = "D";
    AddBone(lod.m_Steering.m_RudderBones, 10);
    AddBone(lod.m_Steering.m_LeftAileronBones, 11);
    AddBone(lod.m_Steering.m_RightAileronBones, 12);
    AddBone(lod.m_Steering.m_ElevatorBones, 13);
    SSuspensionBonesAnim leg;
    leg.m_iVisualPartIdx = 14;
    leg.m_fAngleMin = 1.5f;
    leg.m_fAngleMax = 2.5f;
    leg.m_fStartAnimTime = 0.25f;
    leg.m_fAnimDuration = 0.75f;
    lod.m_SuspensionBonesAnim.PushBack(leg);
    const std::vector<uint8_t> vBytes = Encode(plane);
    // The first level follows the element count, the reserved integer and the low model's name.
    const size_t uLevel = 4 + 4 + 4;
    // Starts at byte 21, where the first texture's length stands: the level begins at 12 and its
    // flag, reserved integer and empty model name take 9 more.
    size_t u = uLevel + 1 + 4 + 4; // present, reserved, the model's empty name
    for (const char* szName : {"A", "B", "C", "D"})
    {
        ASSERT_EQ(U32(vBytes, u), 1u) << szName;
        EXPECT_EQ(vBytes[u + 4], static_cast<uint8_t>(szName[0]));
        // A length of 4 bytes and one letter; after four names u is 41.
        u += 5;
    }
    // Five empty lengths or counts are skipped, which brings u from 41 to 61, the count of the
    // rudder bones.
    u += 4 + 4 + 4 + 4 + 4; // surface damage, visual parts, the propellers' two names and list
    for (int i = 10; i <= 13; ++i)
    {
        // Each list is a count of 1 followed by one bone: part, least angle, greatest angle, then
        // the name's length and text. The part number is the loop's index, so lists in another
        // order fail here. For i = 10 the angles must be -5 and 5.
        ASSERT_EQ(U32(vBytes, u), 1u) << "bone list of part " << i;
        EXPECT_EQ(I32(vBytes, u + 4), i);
        EXPECT_EQ(F32(vBytes, u + 8), -0.5f * static_cast<float>(i));
        EXPECT_EQ(F32(vBytes, u + 12), 0.5f * static_cast<float>(i));
        const std::string sName = "Bone" + std::to_string(i);
        ASSERT_EQ(U32(vBytes, u + 16), sName.size());
        EXPECT_EQ(std::string(vBytes.begin() + static_cast<std::ptrdiff_t>(u + 20),
                              vBytes.begin() + static_cast<std::ptrdiff_t>(u + 20 + sName.size())),
                  sName);
        // The count, the four fixed 4-byte values and the text: 4 + 16 + 6 = 26 bytes for a name
        // such as "Bone10". Four lists move u from 61 to 165.
        u += 4 + 16 + sName.size();
    }
    ASSERT_EQ(U32(vBytes, u), 1u) << "suspension animations";
    EXPECT_EQ(I32(vBytes, u + 4), 14);
    EXPECT_EQ(F32(vBytes, u + 8), 1.5f);
    EXPECT_EQ(F32(vBytes, u + 12), 2.5f);
    // The name sits between the angles and the times, so its empty length must be passed before
    // the start time at u + 20. With a longer name both times would move by the length of the
    // text.
    EXPECT_EQ(U32(vBytes, u + 16), 0u) << "an empty bone name";
    EXPECT_EQ(F32(vBytes, u + 20), 0.25f);
    EXPECT_EQ(F32(vBytes, u + 24), 0.75f);
    // Nothing else: the empty plane's bytes, the four one-letter names, four bones named
    // "Bone1<i>" and one leg.
    EXPECT_EQ(vBytes.size(), EmptyPlaneSize() + 4 * 1 + 4 * (16 + 6) + 24);
}

TEST(BasePlaneConfig, AllThirteenParticleGroupsAreStoredEvenWhenEmpty)
{
    SBasePlaneConfig plane;
    const std::vector<uint8_t> vBytes = Encode(plane);
    const size_t uHighLOD = 1 + 4 + 5 * 4 + 4 + 4 + 2 * 4 + 4 + 4 * 4 + 4;
    // The group counts start at byte 146: the element count, the reserved integer and the low
    // model's name take 12, the two levels 130 and the count of vapour trails 4. With every group
    // empty the counts lie 4 bytes apart, from 146 to 194.
    const size_t uGroups = 4 + 4 + 4 + 2 * uHighLOD + 4;
    for (size_t i = 0; i < EPPG_COUNT; ++i)
        EXPECT_EQ(U32(vBytes, uGroups + 4 * i), 0u) << i;
    // One point in the last group shows at the last count.
    plane.m_VisualModel.m_aParticlePoints[EPPG_AFTERBOOST_SMOKE].PushBack(SParticlePointConfig());
    // The offset of the last count still holds because the twelve groups before it are empty. A
    // point in an earlier group would push this count back by the size of that point.
    const std::vector<uint8_t> vOne = Encode(plane);
    EXPECT_EQ(U32(vOne, uGroups + 4 * 12), 1u);
}

TEST(BasePlaneConfig, APlaneWithoutWeaponSlotsStoresThirtySixWeaponBytesThenAZeroCount)
{
    SBasePlaneConfig plane;
    const std::vector<uint8_t> vBytes = Encode(plane);
    const size_t uHighLOD = 1 + 4 + 5 * 4 + 4 + 4 + 2 * 4 + 4 + 4 * 4 + 4;
    // The weapons begin at byte 200, after the thirteen counts and the two flags that tell whether
    // visual and physical data are present.
    const size_t uWeapons = 4 + 4 + 4 + 2 * uHighLOD + 4 + 13 * 4 + 2;
    // The plane isn't touched before encoding, so these are the values a new record starts from:
    // six spawn delays of 5, then the damage, the shoot period and the streak interval. They fill
    // 24 + 4 + 4 + 4 = 36 bytes, which places the slot count at offset 36.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(F32(vBytes, uWeapons + 4 * i), 5.0f) << "spawn delay " << i;
    EXPECT_EQ(F32(vBytes, uWeapons + 24), 0.25f);
    EXPECT_EQ(F32(vBytes, uWeapons + 28), 0.1f);
    EXPECT_EQ(I32(vBytes, uWeapons + 32), 5);
    EXPECT_EQ(U32(vBytes, uWeapons + 36), 0u) << "weapon slots";
    // Then the two motion sets, then the landing gear: flag, three zero bytes, progress.
    const size_t uGear = uWeapons + 40 + 2 * 132;
    plane.m_bLandingGearEnabled = true;
    plane.m_fLandingGearOpenProgress = 0.5f;
    const std::vector<uint8_t> vGear = Encode(plane);
    // Reading the flag as a whole integer equal to 1 checks the padding too: if any of the three
    // bytes after it were not zero, the number would be different.
    EXPECT_EQ(U32(vGear, uGear), 1u);
    EXPECT_EQ(F32(vGear, uGear + 4), 0.5f);
}

TEST(BasePlaneConfig, TheDescriptionNameIsNeverStoredNorRead)
{
    SBasePlaneConfig plane = MakePlane();
    const std::vector<uint8_t> vNamed = Encode(plane);
    plane.m_ObjectDesc.m_pName.reset();
    // Taking the name away must leave the bytes exactly as they were; if even a presence mark for
    // the name were stored, the two encodings would differ.
    EXPECT_EQ(Encode(plane), vNamed);

    SBasePlaneConfig read;
    // The record is given an old name before reading. Decoding has to clear it, not just leave the
    // name alone, or a record used twice would keep a name that doesn't belong to the new data.
    read.m_ObjectDesc.MakeName() = "old";
    ASSERT_TRUE(Decode(vNamed, read));
    EXPECT_EQ(read.m_ObjectDesc.m_pName, nullptr);
}

TEST(BasePlaneConfig, ADamagedPlaneIsRefusedAndTheRecordKept)
{
    const std::vector<uint8_t> vGood = Encode(MakePlane());
    // Lengths 0, 13, 26 and so on are tried, each shorter than the whole encoding, so the data
    // ends at many different places: inside numbers, strings, lists and blocks.
    for (size_t uLength = 0; uLength < vGood.size(); uLength += 13)
    {
        CReportCapture reports;
        SBasePlaneConfig read;
        // A value no new data would bring. Since the kill score is stored last, a cut-off plane
        // never reaches it, so this check alone would not show a record that was filled halfway.
        read.m_fKillScore = 7.0f;
        EXPECT_FALSE(Decode(std::vector<uint8_t>(vGood.begin(), vGood.begin() + uLength), read)) << uLength;
        EXPECT_EQ(read.m_fKillScore, 7.0f) << uLength;
        // The physical elements come first in the data. A reader that wrote straight into the
        // record would leave the sample's element here for most of the lengths, so this check
        // proves that a refused plane changes nothing even in its earliest field.
        EXPECT_TRUE(read.m_PhysicalElements.IsEmpty()) << uLength;
        EXPECT_TRUE(reports.Contains("SBasePlaneConfig")) << uLength;
    }

    // A gunner turret whose image holds a damaged text.
    SBasePlaneConfig plane;
    plane.m_Turrets.PushBack(STurretSlotConfig());
    std::vector<uint8_t> vBytes = Encode(plane);
    // Counting back from the empty plane's 1065 bytes over the kill score, the flags and the two
    // names gives 1050, just after the turrets' count. The single slot starts there, because
    // everything before it keeps its size.
    const size_t uTurret = EmptyPlaneSize() - 4 - 3 - 4 - 4; // the slot precedes the two names
    PutU32(vBytes, uTurret + 44, 3); // the slot name's length, its text empty
    CReportCapture reports;
    SBasePlaneConfig read;
    // One bad slot refuses the whole plane. The report names the slot's own type, so the message
    // leads to the block that failed and not just to the plane.
    EXPECT_FALSE(Decode(vBytes, read));
    EXPECT_TRUE(reports.Contains("STurretSlotConfig image"));
}

TEST(BasePlaneConfig, TheFixedBlocksFollowTheFileOrder)
{
    // Gives the first or last value of the fixed blocks a number of its own, so that a block in
    // the wrong place is seen as a wrong number at a known offset. Most lists and strings stay
    // empty to keep the offsets constant; just the engine sound and the list name get one letter
    // each, which the steps below allow for.
    SBasePlaneConfig plane;
    plane.m_PlayerMotion.m_fLandedYaw = 1.0f;
    plane.m_AIMotion.m_fLandedYaw = 2.0f;
    plane.m_AIMotion.m_fMaxTimeToBreakdown = 3.0f;
    plane.m_bLandingGearEnabled = true;
    plane.m_fLandingGearOpenProgress = 4.0f;
    plane.m_AngularVelocity.m_vRates.x = 5.0f;
    plane.m_AngularVelocityArcade.m_vRates.x = 6.0f;
    plane.m_AngularVelocitySimulation.m_vRates.x = 7.0f;
    // The pointer set holds 100 to 114 in its file order.
    SAngularVelocityConfig& pointer = plane.m_AngularVelocityPointer;
    // The array itself states the order being tested: the rates with w, the damaged roll, the
    // greatest roll angle, the inertia, then the inward and outward rates with their w. That is
    // fifteen floats, the 60 bytes by which one set follows another.
    float* const apPointer[] = {&pointer.m_vRates.x,    &pointer.m_vRates.y,    &pointer.m_vRates.z,
                                &pointer.m_vRates.w,    &pointer.m_fDamagedRoll, &pointer.m_fMaxRollAngle,
                                &pointer.m_fInertia,    &pointer.m_vRatesIn.x,  &pointer.m_vRatesIn.y,
                                &pointer.m_vRatesIn.z,  &pointer.m_vRatesIn.w,  &pointer.m_vRatesOut.x,
                                &pointer.m_vRatesOut.y, &pointer.m_vRatesOut.z, &pointer.m_vRatesOut.w};
    for (int i = 0; i < 15; ++i)
        *apPointer[i] = 100.0f + static_cast<float>(i);
    plane.m_bLoaded = true;
    plane.m_BackCamera.m_fMinDistance = 10.0f;
    plane.m_SteeringCameraFar.m_fMinDistance = 11.0f;
    plane.m_SteeringCameraClose.m_fMinDistance = 12.0f;
    plane.m_NoseCamera.m_vPosOffset.x = 13.0f;
    plane.m_LandedCamera.m_vPosOffset.x = 14.0f;
    plane.m_LandedCamera.m_fShake = 15.0f;
    plane.m_fAceModeCamerasWeightSum = 16.0f;
    plane.m_vSuspensionOffset.x = 17.0f;
    plane.m_fSuspensionAngle = 18.0f;
    plane.m_Floating.m_fDispAmpModifier = 19.0f;
    plane.m_sSoundEngineEvent = "E";
    plane.m_fSoundEngineGain = 20.0f;
    plane.m_ObjectDesc.m_fHitPoints = 21.0f;
    plane.m_sListName = "L";
    // A value other than 0 or 1, so a flag that was turned into a truth value on the way would not
    // come back as 0x7F.
    plane.m_abAvailable[0] = 0x7F;
    const std::vector<uint8_t> vBytes = Encode(plane);

    const size_t uHighLOD = 1 + 4 + 5 * 4 + 4 + 4 + 2 * 4 + 4 + 4 * 4 + 4;
    // Starts at byte 240, where the player's motion begins. Later each step adds the size of the
    // blocks just checked, so the additions double as a map of the record's second part.
    size_t u = 4 + 4 + 4 + 2 * uHighLOD + 4 + 13 * 4 + 2 + 40; // after the weapon slots' count
    EXPECT_EQ(F32(vBytes, u), 1.0f) << "player motion";
    EXPECT_EQ(F32(vBytes, u + 132), 2.0f) << "AI motion";
    // A motion set is 132 bytes long, so its last float is at 128. Checking the first and the last
    // value of the AI's set pins both its start and its length.
    EXPECT_EQ(F32(vBytes, u + 132 + 128), 3.0f) << "AI motion's last value";
    u += 264;
    EXPECT_EQ(vBytes[u], 1) << "landing gear";
    EXPECT_EQ(F32(vBytes, u + 4), 4.0f) << "open progress";
    u += 8;
    EXPECT_EQ(F32(vBytes, u), 5.0f) << "default angular velocity";
    EXPECT_EQ(F32(vBytes, u + 60), 6.0f) << "arcade";
    EXPECT_EQ(F32(vBytes, u + 120), 7.0f) << "simulation";
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ(F32(vBytes, u + 180 + 4 * i), 100.0f + static_cast<float>(i)) << "pointer set, value " << i;
    u += 240;
    EXPECT_EQ(vBytes[u], 1) << "loaded";
    u += 2;
    EXPECT_EQ(F32(vBytes, u), 10.0f) << "back camera";
    // The cameras follow each other by their sizes: 36 for the back camera, 28 for each steering
    // camera and 24 for the nose camera put the landed camera at 116. Its 40 bytes end with the
    // shake, at 36, and so the whole run is 156.
    EXPECT_EQ(F32(vBytes, u + 36), 11.0f) << "far steering camera";
    EXPECT_EQ(F32(vBytes, u + 64), 12.0f) << "close steering camera";
    EXPECT_EQ(F32(vBytes, u + 92), 13.0f) << "nose camera";
    EXPECT_EQ(F32(vBytes, u + 116), 14.0f) << "landed camera";
    EXPECT_EQ(F32(vBytes, u + 116 + 36), 15.0f) << "landed camera's shake";
    u += 156 + 4; // and the ace-mode cameras' count
    EXPECT_EQ(F32(vBytes, u), 16.0f) << "weight sum";
    u += 4 + 4; // and the suspension models' count
    EXPECT_EQ(F32(vBytes, u), 17.0f) << "suspension offset";
    EXPECT_EQ(F32(vBytes, u + 16), 18.0f) << "suspension angle";
    // The floating block comes after the 16-byte offset and the 4-byte angle; 12 is its fourth and
    // last value.
    EXPECT_EQ(F32(vBytes, u + 20 + 12), 19.0f) << "floating";
    u += 36;
    EXPECT_EQ(U32(vBytes, u), 1u) << "engine sound's length";
    // The name is a length and the letter E, 5 bytes, so the gain is not aligned to 4 bytes.
    // Fields follow strings without padding.
    EXPECT_EQ(F32(vBytes, u + 5), 20.0f) << "engine gain";
    // Passes the engine's name and gain, then the machine gun and explosion sounds, each 8 bytes
    // with an empty name.
    u += 5 + 4 + 8 + 8;
    EXPECT_EQ(F32(vBytes, u + 4), 21.0f) << "description's hit points";
    u += 64 + 4 + 4; // the turrets' count and the empty menu name
    EXPECT_EQ(U32(vBytes, u), 1u) << "list name's length";
    EXPECT_EQ(vBytes[u + 5], 0x7F) << "reserved";
    // u stands at the list name: 5 bytes of name, three flags and the 4-byte score must reach
    // exactly the end, in all 1067 bytes, two more than an empty plane because of the two letters.
    EXPECT_EQ(vBytes.size(), u + 5 + 3 + 4) << "the kill score last";
}

// What the flight model, the engines and the AI's orders divide or steer by: a value that is not
// above 0 (a response, a boost's speed: below 0) becomes the value a record starts from, and a
// kill score beyond the bound is held at it, with one bad-input line naming the plane, the block
// and the key; the values around it are kept.
TEST(BasePlaneConfig, ASpeedTimeOrTurnRateNotAboveZeroOrAResponseBelowZeroIsReportedAndReplaced)
{
    // One damaged value and what must become of it. The accessor hands out a reference to one
    // field, so the same case can spoil the field, read the outcome and put it back. The text
    // needs to be only a part of the reported line: some cases give the line from the plane's name
    // on, others just block and key.
    struct SCase
    {
        float& (*m_pField)(SBasePlaneConfig&);
        float m_fBad;
        float m_fExpected;
        const char* m_szLine;
    };
    // NaN appears under each kind of rule because no comparison with it is true: a test for "below
    // 0" or "at most 0" would let it through, so a value has to prove that it is good. Negative
    // zero counts as not above 0. A score beyond the bound goes to the nearer end, but NaN has no
    // nearer end and becomes 0. The score -1000001 is reported as -1e+06 since the printed number
    // is rounded.
    const SCase aCases[] = {
        {[](SBasePlaneConfig& r) -> float& { return r.m_PlayerMotion.m_fEngineMaxSpeed; }, 0.0f, 150.0f,
         "plane ENG_Test: Player Engine maxSpeed is 0, not above 0; using 150"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AIMotion.m_fEngineMinSpeed; }, -3.0f, 50.0f,
         "AI Engine minSpeed is -3"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AIMotion.m_fEngineAvgSpeed; }, -0.0f, 100.0f,
         "AI Engine avgSpeed"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_PlayerMotion.m_fEngineMinSpeedToStart; }, 0.0f, 50.0f,
         "Player Engine minSpeedToStart"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_PlayerMotion.m_fBoostCooldown; }, 0.0f, 10.0f,
         "Player Boost cooldown"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AIMotion.m_fBoostDuration; }, -1.0f, 30.0f,
         "AI Boost duration"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_PlayerMotion.m_fEngineBreakdownTime; }, 0.0f, 5.0f,
         "Player EngineBreakdown timeOfBreakdown"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AngularVelocity.m_vRates.x; }, 0.0f, 0.7f,
         "AngularVelocity yaw is 0"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AngularVelocityArcade.m_vRates.y; }, std::nanf(""), 1.0f,
         "AngularVelocityArcade pitch is nan"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AngularVelocitySimulation.m_vRates.z; }, -2.0f, 3.0f,
         "AngularVelocitySimulation roll"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AngularVelocitySimulation.m_vRates.y; }, 0.0f, 1.0f,
         "AngularVelocitySimulation pitch is 0, not above 0"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AngularVelocityPointer.m_vRates.x; }, 0.0f, 0.7f,
         "AngularVelocityPointer yaw"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AIMotion.m_fEngineInertia; }, -1.0f, 0.0f,
         "plane ENG_Test: AI Engine inertia is -1, below 0; using 0"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_PlayerMotion.m_fEngineInertia; }, std::nanf(""), 0.0f,
         "Player Engine inertia is nan"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AngularVelocityArcade.m_fInertia; }, -0.5f, 4.5f,
         "AngularVelocityArcade inertia is -0.5, not above 0; using 4.5"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AngularVelocity.m_fInertia; }, 0.0f, 4.5f,
         "plane ENG_Test: AngularVelocity inertia is 0, not above 0; using 4.5"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AngularVelocity.m_vRatesIn.x; }, -1.0f, 0.7f,
         "plane ENG_Test: AngularVelocity yaw_in is -1, below 0; using 0.7"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AngularVelocityArcade.m_vRatesIn.y; }, -0.5f, 1.0f,
         "AngularVelocityArcade pitch_in is -0.5"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AngularVelocitySimulation.m_vRatesIn.z; }, -3.0f, 3.0f,
         "AngularVelocitySimulation roll_in is -3"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AngularVelocitySimulation.m_vRatesOut.x; }, -2.0f, 0.7f,
         "AngularVelocitySimulation yaw_out is -2"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AngularVelocityPointer.m_vRatesOut.y; }, std::nanf(""), 1.0f,
         "AngularVelocityPointer pitch_out is nan"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AngularVelocity.m_vRatesOut.z; }, -0.1f, 3.0f,
         "AngularVelocity roll_out is -0.1, below 0; using 3"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_PlayerMotion.m_fBoostMaxSpeed; }, -1.0f, 0.0f,
         "plane ENG_Test: Player Boost maxSpeed is -1, below 0; using 0"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_AIMotion.m_fBoostMaxSpeed; }, std::nanf(""), 0.0f,
         "AI Boost maxSpeed is nan"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_fKillScore; }, 3.0e38f, 1.0e6f,
         "plane ENG_Test: KillScore value is 3e+38, not within -1e+06 .. 1e+06; using 1e+06"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_fKillScore; }, -1000001.0f, -1.0e6f,
         "KillScore value is -1e+06, not within -1e+06 .. 1e+06; using -1e+06"},
        {[](SBasePlaneConfig& r) -> float& { return r.m_fKillScore; }, std::nanf(""), 0.0f,
         "KillScore value is nan, not within -1e+06 .. 1e+06; using 0"},
    };
    for (const SCase& c : aCases)
    {
        SBasePlaneConfig record;
        // These neighbours differ from the values a record starts with, so a repair that reset a
        // whole block would be caught. In the case of the pointer set's yaw, 0 becomes 0.7 while
        // pitch and roll must remain 1.6 and 1.7.
        record.m_PlayerMotion.m_fEngineMaxSpeed = 160.0f;
        record.m_AngularVelocityPointer.m_vRates = OrvexVector3f(1.5f, 1.6f, 1.7f);
        const SBasePlaneConfig before = record;
        c.m_pField(record) = c.m_fBad;
        CReportCapture reports;
        // The return value is the number of values replaced. It must agree with the single
        // reported line, so one bad value may not set off a second correction.
        EXPECT_EQ(record.ClampDivisors("GlobalData_WIN32.bin", "ENG_Test"), 1) << c.m_szLine;
        EXPECT_EQ(c.m_pField(record), c.m_fExpected) << c.m_szLine;
        ASSERT_EQ(reports.Count(), 1u) << c.m_szLine;
        EXPECT_TRUE(reports.Contains(c.m_szLine)) << reports.Reports()[0].m_sMessage;
        // Nothing else changed.
        c.m_pField(record) = c.m_pField(const_cast<SBasePlaneConfig&>(before));
        // The one replaced field was just set back to its earlier value, so equal bytes mean that
        // no other stored field was altered. The const_cast is needed only because the accessor
        // takes a changeable record; the copy is read, not written.
        EXPECT_EQ(Encode(record), Encode(before)) << c.m_szLine;
    }

    // Sound values (and values no one divides by, even at 0) stay, without a line; a response of
    // 0 holds its value still; a kill score may reach the bound either way.
    SBasePlaneConfig record;
    // Marks the edges of the rules: boost speed, response and the inward and outward rates may be
    // exactly 0, the turn inertia must be above 0 but may be as small as 0.001, and the thrust
    // isn't checked, so -1 stays.
    record.m_PlayerMotion.m_fBoostMaxSpeed = 0.0f;
    record.m_PlayerMotion.m_fEngineThrust = -1.0f;
    record.m_AIMotion.m_fEngineInertia = 0.0f;
    record.m_AngularVelocity.m_fInertia = 1e-3f;
    record.m_AngularVelocityArcade.m_vRatesIn = OrvexVector3f(0.0f, 0.0f, 0.0f);
    record.m_AngularVelocityPointer.m_vRatesOut = OrvexVector3f(0.0f, 0.0f, 0.0f);
    record.m_fKillScore = 1.0e6f;
    CReportCapture reports;
    EXPECT_EQ(record.ClampDivisors("GlobalData_WIN32.bin", nullptr), 0);
    record.m_fKillScore = -1.0e6f;
    EXPECT_EQ(record.ClampDivisors("GlobalData_WIN32.bin", nullptr), 0);
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_EQ(record.m_PlayerMotion.m_fEngineThrust, -1.0f);
    EXPECT_EQ(record.m_fKillScore, -1.0e6f);

    // The AI engine's maximum speed at or below its minimum leaves the AI's fake throttle no span:
    // the minimum plus the span a record starts with.
    for (const float fMax : {60.0f, 40.0f})
    {
        SBasePlaneConfig slow;
        slow.m_AIMotion.m_fEngineMinSpeed = 60.0f;
        slow.m_AIMotion.m_fEngineMaxSpeed = fMax;
        const SBasePlaneConfig before = slow;
        // This inner capture takes the lines reported while it lives. The outer one doesn't count
        // them, and the check after the loop relies on that when it expects a single line.
        CReportCapture spanReports;
        EXPECT_EQ(slow.ClampDivisors("GlobalData_WIN32.bin", "ENG_Test"), 1) << fMax;
        EXPECT_EQ(slow.m_AIMotion.m_fEngineMaxSpeed, 160.0f) << fMax;
        ASSERT_EQ(spanReports.Count(), 1u) << fMax;
        EXPECT_TRUE(spanReports.Contains("plane ENG_Test: AI Engine maxSpeed is " + std::to_string(static_cast<int>(fMax)) +
                                         ", not above minSpeed 60; using 160"))
            << spanReports.Reports()[0].m_sMessage;
        // Here the copy was taken with the bad maximum already set, unlike in the table's loop, so
        // that bad value is restored before the bytes are compared.
        slow.m_AIMotion.m_fEngineMaxSpeed = fMax;
        EXPECT_EQ(Encode(slow), Encode(before)) << "nothing else changed";
    }

    // Without a plane name the line names the block alone (the source is the plane's own file).
    record.m_AIMotion.m_fEngineMaxSpeed = 0.0f;
    record.ClampDivisors("XML\\PlaneConfig\\P.xml", nullptr);
    ASSERT_EQ(reports.Count(), 1u);
    // The full text is compared this time: the source comes first, then block and key, with no
    // plane part between them when the name is null.
    EXPECT_EQ(reports.Reports()[0].m_sMessage, "XML\\PlaneConfig\\P.xml: AI Engine maxSpeed is 0, not above 0; using 150");
}
