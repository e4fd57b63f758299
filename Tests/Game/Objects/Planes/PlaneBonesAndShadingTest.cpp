// The detailed plane models' moving bones and surface looks on the sample aircraft's whole
// model: control surfaces following the stick over frames (smoothed a tenth of the way, frozen
// while the plane is unseen, reset to their minimum), gear legs each in its own slice of the
// travel, bones the skeleton lacks; the damaged set reaching the shader set one update late and
// going back after a repair; the art on the art surfaces, its numbers brought to the files there
// are and a kind without any file keeping what the surface shows.
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/MeshSurfaceLookup.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneBoneAnimation.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneDamageShading.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_Lod_XPW.h"
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/DirectSkeletonAnimator.h"
#include "OrvexEngine/Interface/Objects/Bone.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Objects/Skeleton.h"
#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisFile.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

namespace
{
// Checks how cockpit inputs, gear travel and damage turn into bone rotations and shader techniques
// on a real sample model. Config and ShadingConfig play the part of the plane's record;
// CPlaneBoneAnimation turns inputs into values from 0 to 1 and then into angles, which it writes
// through the animator and which PosedDegrees reads back. CPlaneDamageShading gives the entity a
// shader set beside the mesh's, so one plane can change its look without the others. In both,
// set-up comes before the updates, and the state kept between updates makes the order of calls
// part of what is tested.
constexpr float BONES_TEST_RADIANS = 3.14159265358979f / 180.0f;
const char* const BONES_TEST_MODEL = "Models/Planes/ENG_Spitfire/ENG_Spitfire_VeryHigh.model";

// The sample models and the plane shader library in a data folder of their own, the library
// loaded, and the sample whole model made into an object.
class CPlaneBonesTest : public ::testing::Test
{
protected:
    // The steps build on each other: the files have to be on disk before the folder is opened as a
    // data directory, and the shader library and the models' folder have to be there before the
    // model is made from its relative name.
    void SetUp() override
    {
        std::string sError;
        ASSERT_TRUE(SampleModels::WriteAll(m_Data.String(), sError)) << sError;
        std::filesystem::create_directories(m_Data / "Shaders");
        std::filesystem::copy_file(SKARROW_SOURCE_DIR "/Data/Shaders/VNPlanes2.ShaderLib", m_Data / "Shaders" / "VNPlanes2.ShaderLib");
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        ASSERT_NE(Vision::Shaders.LoadShaderLibrary("Shaders/VNPlanes2.ShaderLib"), nullptr);
        m_pModel = std::make_unique<CModel3D>(BONES_TEST_MODEL);
        // CreateObject returns a raw pointer that the test owns from here on.
        m_pObject.reset(CPlaneShapeModel_Lod_XPW::CreateObject(m_pModel.get()));
        m_pAnimator = std::make_unique<CDirectSkeletonAnimator>(m_pObject.get());
    }
    void TearDown() override
    {
        // Taken down from user to used: first the animator working on the object, then the object,
        // let go of its model before it is deleted, then the model. The data directory is
        // registered in the global Vision::File, so it has to be removed or the next test would
        // still search this folder.
        m_pAnimator.reset();
        m_pObject->SetModel(nullptr);
        m_pObject.reset();
        m_pModel.reset();
        Vision::File.RemoveDataDirectory(m_Data.String().c_str());
    }

    // The record's bones of the sample aircraft: rudder -25 .. 25, ailerons -15 .. 15 (the right
    // one reversed), elevator -20 .. 20, and two gear legs 90 .. 0 in the halves of a 1 s travel.
    static SHighLODConfig Config()
    {
        SHighLODConfig config;
        const auto add = [](auto& bones, const char* szName, float fMin, float fMax) {
            // The element type is taken from the list itself, with the reference stripped, so that
            // the same helper fills lists of different bone types.
            std::remove_reference_t<decltype(bones[0])> bone;
            bone.m_sBoneName = szName;
            bone.m_fAngleMin = fMin;
            bone.m_fAngleMax = fMax;
            bones.PushBack(bone);
        };
        add(config.m_Steering.m_RudderBones, "Rudder", -25.0f, 25.0f);
        add(config.m_Steering.m_LeftAileronBones, "AileronLeft", -15.0f, 15.0f);
        // Both ailerons get the same value, and the swapped limits make them move against each
        // other: at value 1 the left one stands at 15 degrees and the right one at -15.
        add(config.m_Steering.m_RightAileronBones, "AileronRight", 15.0f, -15.0f);
        add(config.m_Steering.m_ElevatorBones, "Elevator", -20.0f, 20.0f);
        for (int i = 0; i < 2; ++i)
        {
            SSuspensionBonesAnim leg;
            leg.m_sBoneName = i == 0 ? "GearLeft" : "GearRight";
            // The minimum is the angle at extension 0 and the maximum the one at full extension,
            // so the leg turns from 90 down to 0 as the gear comes out.
            leg.m_fAngleMin = 90.0f;
            leg.m_fAngleMax = 0.0f;
            leg.m_fStartAnimTime = 0.5f * static_cast<float>(i);
            leg.m_fAnimDuration = 0.5f;
            config.m_SuspensionBonesAnim.PushBack(leg);
        }
        return config;
    }

    // The angle (degrees about -X) the animator's final result holds for the bone.
    float PosedDegrees(const char* szBone) const
    {
        const CBone* pBone = m_pModel->GetSkeleton()->GetBone(szBone);
        // Reads the rotation back from the animator and not from the bone animation, so the tests
        // see what was really posed.
        const OrvexQuaternion q = m_pAnimator->GetBoneRotation(pBone);
        EXPECT_NEAR(q.y, 0.0f, 1e-6f);
        EXPECT_NEAR(q.z, 0.0f, 1e-6f);
        // A turn by a about x has x = sin(a/2) and w = cos(a/2), so twice the arc tangent gives
        // the angle; the sign flips because the angle counts about -X. This holds for a bone
        // without a rest rotation, which is why y and z are checked to be zero first.
        return -2.0f * std::atan2(q.x, q.w) / BONES_TEST_RADIANS;
    }
    VisAnimConfig_cl* AnimConfig() const { return CPlaneShapeModel_Lod_XPW::EntityOf(m_pObject.get())->GetAnimConfig(); }

    TestSupport::CTemporaryFolder m_Data{"planebones"};
    std::unique_ptr<CModel3D> m_pModel;
    std::unique_ptr<CObject3D> m_pObject;
    std::unique_ptr<CDirectSkeletonAnimator> m_pAnimator;
};

// One frame of the control-surface run: the stick, whether the plane is seen, a reset before
// it, and the values the surfaces hold after it.
struct SSurfaceFrame
{
    const char* m_szWhat;
    float m_fStickX;
    float m_fStickY;
    float m_fRudder;
    // While this is false the update is left out, so the inputs of such a frame must leave no
    // trace in the values.
    bool m_bSeen;
    bool m_bReset;
    // Takes the values straight to their targets instead of a tenth of the way.
    bool m_bImmediate;
    // The values are shares of the way from a bone's minimum angle to its maximum, not degrees;
    // 0.5 is the middle.
    float m_fRudderValue;
    float m_fElevatorValue;
    float m_fAileronValue;
};
} // namespace

TEST(PlaneBoneRules, TheTargetsFollowTheStickTheRudderAndTheTurnRateOutsideTheSimulationScheme)
{
    const struct
    {
        // The numbers in a row are stick x, stick y, rudder, share of the turn rate and controller
        // mode. The rows fit a rudder of 0.5 + (rudder - turn) / 2, held within 0 and 1, an
        // elevator of 0.5 - y / 2 and an aileron of 0.5 - x / 2. The fifth row gives 0.5 - 0.4 -
        // 0.3 = -0.2, hence 0. Mode 1 drops the turn, while mode 2 still takes it.
        SControlSurfaceInputs m_Inputs;
        float m_fRudder;
        float m_fElevator;
        float m_fAileron;
    } CASES[] = {
        {{0.0f, 0.0f, 1.0f, 0.0f, 0}, 1.0f, 0.5f, 0.5f},   // full rudder: the maximum angle
        {{0.0f, 0.0f, -1.0f, 0.0f, 0}, 0.0f, 0.5f, 0.5f},  // the other way: the minimum
        {{1.0f, -1.0f, 0.0f, 0.0f, 0}, 0.5f, 1.0f, 0.0f},  // stick right and pulled back
        {{0.0f, 0.0f, 0.0f, 0.4f, 0}, 0.3f, 0.5f, 0.5f},   // a turn takes half its share off the rudder
        {{0.0f, 0.0f, -0.8f, 0.6f, 2}, 0.0f, 0.5f, 0.5f},  // and is clamped at 0
        {{0.0f, 0.0f, 0.8f, -0.6f, 0}, 1.0f, 0.5f, 0.5f},  // and at 1
        {{0.0f, 0.0f, 0.0f, 0.4f, 1}, 0.5f, 0.5f, 0.5f},   // the simulation scheme ignores the turn
    };
    for (const auto& c : CASES)
    {
        const SControlSurfaceTargets targets = CPlaneBoneAnimation::Targets(c.m_Inputs);
        EXPECT_FLOAT_EQ(targets.m_fRudder, c.m_fRudder) << c.m_Inputs.m_fRudder << " " << c.m_Inputs.m_fYawShare;
        EXPECT_FLOAT_EQ(targets.m_fElevator, c.m_fElevator);
        EXPECT_FLOAT_EQ(targets.m_fAileron, c.m_fAileron);
    }
}

TEST_F(CPlaneBonesTest, ControlSurfacesFollowTheStickATenthOfTheWayAFrameFrozenWhileUnseenAndFromZeroAfterAReset)
{
    CPlaneBoneAnimation bones;
    bones.SetAnimator(m_pAnimator.get());
    // The part index -1 stands for the whole model and takes the bones of any part; here that is
    // one bone for each of the four lists.
    ASSERT_EQ(bones.SetupControlSurfaceBones(Config(), -1, m_pModel.get(), BONES_TEST_MODEL), 4);
    for (int iList = 0; iList < CPlaneBoneAnimation::LIST_COUNT; ++iList)
        EXPECT_EQ(bones.GetListCount(iList), 1) << iList;
    // An index outside the lists answers with a count of 0, and a bone that is not there with a
    // null pointer.
    EXPECT_EQ(bones.GetListCount(CPlaneBoneAnimation::LIST_COUNT), 0);
    EXPECT_EQ(bones.GetListCount(-1), 0);
    EXPECT_EQ(bones.GetControlSurface(CPlaneBoneAnimation::RUDDER, 1), nullptr);
    EXPECT_EQ(bones.GetLeg(0), nullptr) << "no legs set up";
    // Going a tenth of the rest each frame leaves 0.9^n of the way after n frames, so s1, s2 and
    // s3 are the shares covered after one, two and three frames.
    const float s1 = 0.1f;          // 1 - 0.9
    const float s2 = 1.0f - 0.81f;  // 1 - 0.9^2
    const float s3 = 1.0f - 0.729f; // 1 - 0.9^3
    // The rows depend on each other, since each frame goes on from the values the one before left.
    // The unseen frames carry opposite inputs to show that these are not stored up. After the
    // reset the aileron climbs from 0 towards 0.5 and reaches 0.05, then towards 1 and reaches
    // 0.05 + 0.95 * 0.1 = 0.145.
    const SSurfaceFrame FRAMES[] = {
        // what, stick x, y, rudder, seen, reset, immediate, rudder, elevator, aileron
        {"shown: at the targets at once", 0.0f, 0.0f, 0.0f, true, false, true, 0.5f, 0.5f, 0.5f},
        {"full rudder, 1 frame", 0.0f, 0.0f, 1.0f, true, false, false, 0.5f + 0.5f * s1, 0.5f, 0.5f},
        {"full rudder, 2 frames", 0.0f, 0.0f, 1.0f, true, false, false, 0.5f + 0.5f * s2, 0.5f, 0.5f},
        {"unseen: frozen", 1.0f, 1.0f, -1.0f, false, false, false, 0.5f + 0.5f * s2, 0.5f, 0.5f},
        {"still unseen", 1.0f, 1.0f, -1.0f, false, false, false, 0.5f + 0.5f * s2, 0.5f, 0.5f},
        {"seen again: on from where it was", 0.0f, 0.0f, 1.0f, true, false, false, 0.5f + 0.5f * s3, 0.5f, 0.5f},
        {"reset: a tenth from 0", 0.0f, 1.0f, 1.0f, true, true, false, s1, 0.0f, 0.05f},
        {"stick left, pushed", -1.0f, 1.0f, 1.0f, true, false, false, s2, 0.0f, 0.05f + 0.95f * s1},
    };
    for (const SSurfaceFrame& frame : FRAMES)
    {
        // The reset comes before the update, so the same frame already moves a tenth away from 0
        // and the bare 0 is not what the checks see.
        if (frame.m_bReset)
            bones.ResetControlSurfaces();
        SControlSurfaceInputs inputs;
        inputs.m_fSteeringX = frame.m_fStickX;
        inputs.m_fSteeringY = frame.m_fStickY;
        inputs.m_fRudder = frame.m_fRudder;
        // As the models do: nothing is posed while the plane is unseen.
        if (CPlaneBoneAnimation::ApplyVisibilityFreeze(m_pObject.get(), frame.m_bSeen))
            bones.UpdateControlSurfaces(inputs, frame.m_bImmediate);
        // The freeze has to follow visibility in both directions: set on the first unseen frame
        // and lifted on the first seen one.
        EXPECT_EQ(AnimConfig()->IsFrozen(), !frame.m_bSeen) << frame.m_szWhat;
        // In the order of the lists: rudder, elevator, left aileron, right aileron; the ailerons
        // share one value.
        const float afExpected[CPlaneBoneAnimation::LIST_COUNT] = {frame.m_fRudderValue, frame.m_fElevatorValue,
                                                                    frame.m_fAileronValue, frame.m_fAileronValue};
        for (int iList = 0; iList < CPlaneBoneAnimation::LIST_COUNT; ++iList)
            EXPECT_NEAR(bones.GetControlSurface(iList, 0)->m_fValue, afExpected[iList], 1e-5f) << frame.m_szWhat << " " << iList;
        // The posed angles: (1 - v) min + v max.
        EXPECT_NEAR(PosedDegrees("Rudder"), -25.0f + 50.0f * frame.m_fRudderValue, 1e-3f) << frame.m_szWhat;
        EXPECT_NEAR(PosedDegrees("Elevator"), -20.0f + 40.0f * frame.m_fElevatorValue, 1e-3f) << frame.m_szWhat;
        EXPECT_NEAR(PosedDegrees("AileronLeft"), -15.0f + 30.0f * frame.m_fAileronValue, 1e-3f) << frame.m_szWhat;
        // In the last row 0.145 gives 15 - 4.35 = 10.65 degrees here and -10.65 on the left.
        EXPECT_NEAR(PosedDegrees("AileronRight"), 15.0f - 30.0f * frame.m_fAileronValue, 1e-3f) << frame.m_szWhat;
    }
    EXPECT_EQ(bones.GetDrivenControlSurfaceCount(), 4);
}

TEST_F(CPlaneBonesTest, AnUnchangedValueIsNotPosedAgainAndTheRotationIsOnTopOfTheRestRotation)
{
    CPlaneBoneAnimation bones;
    bones.SetAnimator(m_pAnimator.get());
    bones.SetupControlSurfaceBones(Config(), -1, m_pModel.get(), BONES_TEST_MODEL);
    // The result counts the rotations written to it, which tells a bone posed again at the same
    // angle from one that was left alone.
    VisAnimFinalSkeletalResult_cl* pResult = AnimConfig()->GetFinalResult();
    bones.UpdateControlSurfaces(SControlSurfaceInputs(), true);
    EXPECT_EQ(pResult->GetCustomBoneWriteCount(), 4) << "the first update poses every bone";
    // Not immediate this time, but the values already stand at their targets of 0.5, so a tenth of
    // the way is no way at all and the count stays at 4.
    bones.UpdateControlSurfaces(SControlSurfaceInputs(), false);
    EXPECT_EQ(pResult->GetCustomBoneWriteCount(), 4) << "at their targets: nothing changes";
    // A bone whose rest rotation is a quarter turn about z keeps it under the control turn.
    VisSkeletalBone_cl* pRudder = m_pModel->GetImpl()->GetMesh()->GetSkeleton()->GetBone(
        m_pModel->GetImpl()->GetMesh()->GetSkeleton()->GetBoneIndexByName("Rudder"));
    // A quarter turn has a half angle of 45 degrees, whose sine and cosine are both 0.707.
    const float fHalf = std::sqrt(0.5f);
    pRudder->m_LocalSpaceOrientation = {0.0f, 0.0f, fHalf, fHalf};
    SControlSurfaceInputs inputs;
    // The rudder has to change for this check: an unchanged value would not be written, and the
    // new rest rotation would not show.
    inputs.m_fRudder = 1.0f;
    bones.UpdateControlSurfaces(inputs, true);
    const OrvexQuaternion q = m_pAnimator->GetBoneRotation(m_pModel->GetSkeleton()->GetBone("Rudder"));
    // Full rudder is 25 degrees about -X, so the quaternion's half angle is -12.5.
    const float fSin = std::sin(-12.5f * BONES_TEST_RADIANS);
    const float fCos = std::cos(-12.5f * BONES_TEST_RADIANS);
    // (sin, 0, 0, cos) . (0, 0, h, h)
    EXPECT_NEAR(q.x, fSin * fHalf, 1e-5f);
    // The sign of y tells the order of the product: the control turn times the rest rotation gives
    // -sin * h, about 0.153, while the other order would give the same size with the opposite
    // sign.
    EXPECT_NEAR(q.y, -fSin * fHalf, 1e-5f);
    EXPECT_NEAR(q.z, fCos * fHalf, 1e-5f);
    EXPECT_NEAR(q.w, fCos * fHalf, 1e-5f);
    // The rest rotation was changed in the mesh's own skeleton, so it is put back to none.
    pRudder->m_LocalSpaceOrientation = {0.0f, 0.0f, 0.0f, 1.0f};
}

TEST_F(CPlaneBonesTest, EachGearLegMovesInItsOwnSliceOfTheTravelAndAGearOfNoTimeSteps)
{
    struct SLegCase
    {
        float m_fExtension;
        float m_fLeft;  // degrees
        float m_fRight;
    };
    // The left leg has the first half of the travel and the right one the second. At 0.25 the left
    // leg is halfway, at 45 degrees, and the right one has not started. The last row goes back
    // from 1 to 0.1: a fifth of the left leg's half, so 90 - 18 = 72.
    const SLegCase SLICES[] = {{0.0f, 90.0f, 90.0f}, {0.25f, 45.0f, 90.0f}, {0.5f, 0.0f, 90.0f},
                               {0.75f, 0.0f, 45.0f}, {1.0f, 0.0f, 0.0f},    {0.1f, 72.0f, 90.0f}};
    CPlaneBoneAnimation bones;
    bones.SetAnimator(m_pAnimator.get());
    SHighLODConfig config = Config();
    // Times in seconds become shares of the whole travel (T = 2 s here).
    for (int i = 0; i < 2; ++i)
    {
        // The left leg now runs from 0 to 1 s and the right one from 1 to 2 s, so the travel lasts
        // 2 s while each leg keeps its half. The same table has to hold, which shows that seconds
        // are divided by the whole time.
        config.m_SuspensionBonesAnim[i].m_fStartAnimTime *= 2.0f;
        config.m_SuspensionBonesAnim[i].m_fAnimDuration *= 2.0f;
    }
    ASSERT_EQ(bones.SetupSuspensionBones(config, -1, m_pModel.get(), BONES_TEST_MODEL), 2);
    for (const SLegCase& c : SLICES)
    {
        bones.UpdateGear(c.m_fExtension);
        EXPECT_NEAR(PosedDegrees("GearLeft"), c.m_fLeft, 1e-3f) << c.m_fExtension;
        EXPECT_NEAR(PosedDegrees("GearRight"), c.m_fRight, 1e-3f) << c.m_fExtension;
    }
    bones.ResetControlSurfaces();
    // The last row asked for 0.1, which is 0.1 / 0.5 = 0.2 of the left leg's own way, and that
    // value has to outlive the reset.
    EXPECT_FLOAT_EQ(bones.GetLeg(0)->m_fLast, 0.2f) << "a reset leaves the legs";
    // The whole travel is the latest end of any leg, whichever comes first in the record, and
    // however short (a gear of a quarter of a second here).
    CPlaneBoneAnimation reversed;
    reversed.SetAnimator(m_pAnimator.get());
    SHighLODConfig swapped = config;
    // With the legs swapped, the one that ends last comes first in the record. After the scaling
    // it ends at 0.25 s and the other at 0.125 s, so taking the time from the last entry would
    // give half the travel and wrong slices.
    swapped.m_SuspensionBonesAnim[0] = config.m_SuspensionBonesAnim[1];
    swapped.m_SuspensionBonesAnim[1] = config.m_SuspensionBonesAnim[0];
    for (int i = 0; i < 2; ++i)
    {
        swapped.m_SuspensionBonesAnim[i].m_fStartAnimTime *= 0.125f;
        swapped.m_SuspensionBonesAnim[i].m_fAnimDuration *= 0.125f;
    }
    ASSERT_EQ(reversed.SetupSuspensionBones(swapped, -1, m_pModel.get(), BONES_TEST_MODEL), 2);
    for (const SLegCase& c : SLICES)
    {
        reversed.UpdateGear(c.m_fExtension);
        EXPECT_NEAR(PosedDegrees("GearLeft"), c.m_fLeft, 1e-3f) << c.m_fExtension;
        EXPECT_NEAR(PosedDegrees("GearRight"), c.m_fRight, 1e-3f) << c.m_fExtension;
    }

    // Every leg of no time: T = 0, each leg a step, never a division by zero.
    CPlaneBoneAnimation steps;
    steps.SetAnimator(m_pAnimator.get());
    // Start and duration are both zero for both legs, so the whole time is zero as well.
    for (int i = 0; i < 2; ++i)
        config.m_SuspensionBonesAnim[i].m_fStartAnimTime = config.m_SuspensionBonesAnim[i].m_fAnimDuration = 0.0f;
    ASSERT_EQ(steps.SetupSuspensionBones(config, -1, m_pModel.get(), BONES_TEST_MODEL), 2);
    // With no time to spread the movement over, a leg is at its minimum at extension 0 and at its
    // maximum for anything above. The last row goes back to 0, so the step has to work in both
    // directions.
    const SLegCase STEPS[] = {{0.0f, 90.0f, 90.0f}, {0.01f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 90.0f}};
    for (const SLegCase& c : STEPS)
    {
        steps.UpdateGear(c.m_fExtension);
        EXPECT_NEAR(PosedDegrees("GearLeft"), c.m_fLeft, 1e-3f) << c.m_fExtension;
        EXPECT_NEAR(PosedDegrees("GearRight"), c.m_fRight, 1e-3f) << c.m_fExtension;
        EXPECT_TRUE(std::isfinite(steps.GetLeg(0)->m_fLast));
    }
    // A leg of no time inside a gear that takes time steps once the gear passes its start.
    CPlaneBoneAnimation::SBoneEntry leg;
    leg.m_fStart = 0.5f;
    // The start itself still counts as before the step, so 0.5 gives 0 and 0.51 gives 1.
    EXPECT_FLOAT_EQ(CPlaneBoneAnimation::LegTravel(leg, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(CPlaneBoneAnimation::LegTravel(leg, 0.51f), 1.0f);
}

TEST_F(CPlaneBonesTest, ABoneTheSkeletonLacksIsReportedAndLeftOutAndAPartTakesOnlyItsOwnBones)
{
    SHighLODConfig config = Config();
    // The three changes are independent: a rudder name and a gear name the skeleton lacks, and an
    // elevator moved to visual part 5, whose bone does exist. The other bones stay with part 0.
    config.m_Steering.m_RudderBones[0].m_sBoneName = "Rudder_Missing";
    config.m_SuspensionBonesAnim[1].m_sBoneName = "NoLeg";
    config.m_Steering.m_ElevatorBones[0].m_iVisualPartIdx = 5;
    // The capture has to exist before the set-up calls, as that is when the missing bones are
    // reported.
    CReportCapture reports;
    CPlaneBoneAnimation bones;
    bones.SetAnimator(m_pAnimator.get());
    // The return value counts the bones found: the elevator and the two ailerons, the part making
    // no difference for -1.
    EXPECT_EQ(bones.SetupControlSurfaceBones(config, -1, m_pModel.get(), BONES_TEST_MODEL), 3);
    EXPECT_EQ(bones.SetupSuspensionBones(config, -1, m_pModel.get(), BONES_TEST_MODEL), 1);
    EXPECT_TRUE(reports.Contains("the rudder bone 'Rudder_Missing' is not in the model's skeleton; it is left out"));
    EXPECT_TRUE(reports.Contains("the landing-gear bone 'NoLeg' is not in the model's skeleton"));
    // The missing bone is not kept as an empty entry, so the rudder's list is empty and the
    // updates below have nothing to skip.
    EXPECT_EQ(bones.GetListCount(CPlaneBoneAnimation::RUDDER), 0);
    // The others still move.
    bones.UpdateControlSurfaces(SControlSurfaceInputs(), true);
    bones.UpdateGear(1.0f);
    EXPECT_EQ(bones.GetDrivenControlSurfaceCount(), 3);
    EXPECT_EQ(bones.GetDrivenLegCount(), 1);
    // Part 5 takes only the elevator; the whole model all of them.
    CPlaneBoneAnimation part;
    // This one gets no animator; the set-up needs just the record, the model and its name for the
    // reports.
    EXPECT_EQ(part.SetupControlSurfaceBones(config, 5, m_pModel.get(), BONES_TEST_MODEL), 1);
    EXPECT_EQ(part.GetListCount(CPlaneBoneAnimation::ELEVATOR), 1);
    // Part 0 takes its ailerons (its rudder missing), not part 5's elevator.
    CPlaneBoneAnimation first;
    EXPECT_EQ(first.SetupControlSurfaceBones(config, 0, m_pModel.get(), BONES_TEST_MODEL), 2);
    EXPECT_EQ(first.GetListCount(CPlaneBoneAnimation::ELEVATOR), 0);
    EXPECT_EQ(first.GetListCount(CPlaneBoneAnimation::LEFT_AILERON), 1);
    EXPECT_EQ(first.GetListCount(CPlaneBoneAnimation::RIGHT_AILERON), 1);
    EXPECT_EQ(CPlaneBoneAnimation::CountRecordBones(config, 5), 1);
    // Counts what the record names without asking the skeleton: rudder, two ailerons and two legs
    // make 5 for part 0. Its set-up finds fewer. The elevator of part 5 brings the whole model to
    // 6.
    EXPECT_EQ(CPlaneBoneAnimation::CountRecordBones(config, 0), 5) << "the rudder, ailerons and legs, found or not";
    EXPECT_EQ(CPlaneBoneAnimation::CountRecordBones(config, -1), 6);
    // Without an animator the values still follow; nothing is posed.
    part.UpdateControlSurfaces(SControlSurfaceInputs(), true);
    EXPECT_EQ(part.GetDrivenControlSurfaceCount(), 1);
}

TEST_F(CPlaneBonesTest, AnObjectWithoutAnAnimationConfigurationIsNeverFrozen)
{
    // The same file loaded without its bones, so that its object has no animation configuration to
    // freeze.
    std::unique_ptr<CModel3D> pBoneless(CPlaneShapeModel_Lod_XPW::LoadWithoutBones(BONES_TEST_MODEL));
    std::unique_ptr<CObject3D> pObject(CPlaneShapeModel_Lod_XPW::CreateObject(pBoneless.get()));
    // The return value says whether the caller should pose the bones. Without a configuration it
    // is true even for an unseen plane, since there is nothing to freeze.
    EXPECT_TRUE(CPlaneBoneAnimation::ApplyVisibilityFreeze(pObject.get(), false));
    CPlaneBoneAnimation::Freeze(pObject.get());
    // With a configuration the answer follows visibility, and the call changes the frozen state as
    // well as reporting it.
    EXPECT_FALSE(CPlaneBoneAnimation::ApplyVisibilityFreeze(m_pObject.get(), false));
    EXPECT_TRUE(AnimConfig()->IsFrozen());
    EXPECT_TRUE(CPlaneBoneAnimation::ApplyVisibilityFreeze(m_pObject.get(), true));
    EXPECT_FALSE(AnimConfig()->IsFrozen());
    CPlaneBoneAnimation::Freeze(m_pObject.get());
    EXPECT_TRUE(AnimConfig()->IsFrozen()) << "frozen until first seen";
    // Locals go in reverse order, the object before its model, and the object lets go of the model
    // first, as in the fixture's TearDown.
    pObject->SetModel(nullptr);
}

namespace
{
// The sample aircraft's damage maps and four damage surfaces, as its records name them.
SHighLODConfig ShadingConfig()
{
    SHighLODConfig config;
    // The colour maps are written with '\' and the normal maps with '/', so the test of the
    // parameter strings can see both end up in the same form.
    config.m_TextureInfo.m_sColorMapTextureIntactFileName = "Models\\Planes\\Textures\\Plane_C.dds";
    config.m_TextureInfo.m_sNormalMapTextureIntactFileName = "Models/Planes/Textures/Plane_N.dds";
    config.m_TextureInfo.m_sColorMapTextureDamagedFileName = "Models\\Planes\\Textures\\Plane_Damaged_C.dds";
    config.m_TextureInfo.m_sNormalMapTextureDamagedFileName = "Models/Planes/Textures/Plane_Damaged_N.dds";
    const char* const MATERIALS[] = {"Fuselage", "LeftWing", "RightWing", "Tail"};
    // The physical parts behind each material, with -1 for no second part: the left wing depends
    // on parts 1 and 2, the tail on part 5 alone. Part 6 is in no row, which makes it a part
    // without a damage material.
    const int PARTS[4][2] = {{0, -1}, {1, 2}, {3, 4}, {5, -1}};
    for (int i = 0; i < 4; ++i)
    {
        SSurfaceDamageInfo info;
        info.m_iSurfaceIndex = i;
        info.m_sWholeModelMaterialName = MATERIALS[i];
        for (int iPart : PARTS[i])
            if (iPart >= 0)
            {
                // The same number goes in twice: as a physical part whose damage counts for the
                // surface and as the visual part that shows the material in the divided model.
                info.m_DependingPhysicalParts.PushBack(iPart);
                SDividedModelSurfaceDamage surface;
                surface.m_iVisualPartIdx = iPart;
                surface.m_sMaterialName = MATERIALS[i];
                info.m_DividedModelSurfaces.PushBack(surface);
            }
        config.m_SurfaceDamage.PushBack(info);
    }
    return config;
}

using CPlaneShadingTest = CPlaneBonesTest;
} // namespace

TEST_F(CPlaneShadingTest, ADamagedSurfaceTakesTheDamagedSetOneUpdateLateAndGoesBackAfterTheRepair)
{
    CPlaneDamageShading shading;
    shading.SetupWhole(ShadingConfig(), m_pObject.get());
    VisBaseEntity_cl* pEntity = CPlaneShapeModel_Lod_XPW::EntityOf(m_pObject.get());
    VDynamicMesh* pMesh = m_pModel->GetImpl()->GetMesh();
    ASSERT_NE(shading.GetShaderSet(), nullptr);
    EXPECT_EQ(pEntity->GetShaderSet(), shading.GetShaderSet()) << "a set of the entity's own";
    // The entity's set has to differ from the mesh's, or a hit on this plane would show on the
    // others with the same mesh.
    EXPECT_NE(shading.GetShaderSet(), pMesh->GetShaderSet());
    EXPECT_EQ(shading.GetSurfaceCount(), 4);
    // The damaged maps are loaded with the model and kept.
    EXPECT_NE(Vision::TextureManager.FindTexture("Models\\Planes\\Textures\\Plane_Damaged_C.dds"), nullptr);
    EXPECT_NE(Vision::TextureManager.FindTexture("Models/Planes/Textures/Plane_Damaged_N.dds"), nullptr);
    // The intact string is the material's, '/' turned into '\'; the damaged one names the damaged maps.
    EXPECT_EQ(shading.GetIntactParameters(),
              "ColorMap=Models\\Planes\\Textures\\Plane_C.dds;NormalMap=Models\\Planes\\Textures\\Plane_N.dds");
    EXPECT_EQ(shading.GetDamagedParameters(),
              "ColorMap=Models\\Planes\\Textures\\Plane_Damaged_C.dds;NormalMap=Models\\Planes\\Textures\\Plane_Damaged_N.dds");

    bool abDamaged[4] = {false, false, false, false};
    // Answers whether a physical part is damaged. The surfaces name parts up to 5 but there are
    // four flags, so parts 4 and 5 count as undamaged, which keeps the tail intact throughout.
    const auto flags = [&abDamaged](int32_t i) { return i >= 0 && i < 4 && abDamaged[i]; };
    const VisSurface_cl* pLeftWing = FindSurfaceByName(pMesh, "LeftWing");
    const VisSurface_cl* pTail = FindSurfaceByName(pMesh, "Tail");
    const auto shown = [&shading](const VisSurface_cl* pSurface) -> std::string {
        // Looks the surface up in the entity's own set, the one the plane is drawn with. A missing
        // technique or another effect gives \"?\", which matches neither of the two parameter
        // strings.
        const VCompiledTechnique* pTechnique = shading.GetShaderSet()->GetTechnique(pSurface);
        const VCompiledShaderPass* pPass = pTechnique ? pTechnique->GetShader(0) : nullptr;
        return pPass && pPass->GetEffectName() == "PlayerPlane2" ? pTechnique->GetParameterString() : "?";
    };
    const struct
    {
        const char* m_szWhat;
        bool m_bLeftWingDamaged;
        const std::string& m_sLeftWing;
        // The state the shading has noted for the surface, which runs one update ahead of the
        // string shown.
        bool m_bStateDamaged;
    } STEPS[] = {
        {"first update: the effects are made", false, shading.GetIntactParameters(), false},
        {"hit: the damaged effect is made", true, shading.GetIntactParameters(), true},
        {"the next update shows it", true, shading.GetDamagedParameters(), true},
        {"still damaged: nothing new", true, shading.GetDamagedParameters(), true},
        {"repaired: made", false, shading.GetDamagedParameters(), false},
        {"and shown", false, shading.GetIntactParameters(), false},
    };
    // This update comes before the table and makes the effects, while the set still holds the
    // surface's own technique. The first row is therefore the second update, which already finds
    // the intact effect in the set.
    shading.Update(flags);
    EXPECT_EQ(shading.GetShaderSet()->GetTechnique(pTail), pTail->GetTechnique()) << "made, not yet in the set";
    for (const auto& step : STEPS)
    {
        // Part 1 is one of the left wing's two parts; damage to that one alone is enough for the
        // surface.
        abDamaged[1] = step.m_bLeftWingDamaged;
        shading.Update(flags);
        EXPECT_EQ(shown(pLeftWing), step.m_sLeftWing) << step.m_szWhat;
        EXPECT_EQ(shown(pTail), shading.GetIntactParameters()) << step.m_szWhat;
        // The state turns in the same update that sees the damage, while the set follows in the
        // next one. In the row of the hit the surface is noted as damaged and still shows the
        // intact string.
        EXPECT_EQ(shading.IsSurfaceDamaged(1), step.m_bStateDamaged) << step.m_szWhat;
    }
    // Shown again: every surface is made again from its damage, unchanged or not.
    const int iAdds = shading.GetShaderSet()->GetAddCount();
    shading.Update(flags);
    EXPECT_EQ(shading.GetShaderSet()->GetAddCount(), iAdds) << "nothing changed";
    // Forgets that the surfaces have been made, so the first update below makes them anew and the
    // second puts them into the set: four additions, one for each surface, though no damage
    // changed.
    shading.ClearInitialised();
    shading.Update(flags);
    shading.Update(flags);
    EXPECT_EQ(shading.GetShaderSet()->GetAddCount(), iAdds + 4);
    EXPECT_EQ(pMesh->GetShaderSet()->GetTechnique(pLeftWing), pLeftWing->GetTechnique()) << "other planes keep the mesh's";
    // The first entry is one like the others; entries out of range are none.
    abDamaged[0] = true;
    // One update is enough here, as the check is on the noted state and not on what the set shows.
    shading.Update(flags);
    EXPECT_TRUE(shading.IsSurfaceDamaged(0));
    EXPECT_FALSE(shading.IsSurfaceDamaged(-1));
    EXPECT_FALSE(shading.IsSurfaceDamaged(4));
    EXPECT_EQ(shading.GetSurface(0), FindSurfaceByName(pMesh, "Fuselage"));
    EXPECT_EQ(shading.GetSurface(-1), nullptr);
    EXPECT_EQ(shading.GetSurface(4), nullptr);
    EXPECT_EQ(shading.GetDecalEffect(CPlaneDamageShading::DECAL_COUNT), nullptr);
    EXPECT_EQ(shading.GetDecalEffect(-1), nullptr);
}

TEST_F(CPlaneShadingTest, ArtGoesIntoTheFifthSamplerOfItsSurfacesTakingTheNearestNumberThatHasAFile)
{
    VDynamicMesh* pMesh = m_pModel->GetImpl()->GetMesh();
    // Numbers below ten are padded to two digits, so 7 asks for \"07\".
    EXPECT_EQ(CPlaneDamageShading::DecalFileName(CPlaneDamageShading::NOSE_ART, 7),
              "X_Assets\\Planes\\Textures\\DECALS\\NoseArt07.dds");
    const auto art = [](const VCompiledTechnique* pTechnique) -> std::string {
        // Each step may come up empty, and then the name is empty too, so a surface without art
        // fails a comparison instead of crashing the test.
        const VCompiledShaderPass* pPass = pTechnique ? pTechnique->GetShader(0) : nullptr;
        const VTextureObject* pTexture = pPass ? pPass->GetSamplerTexture(CPlaneDamageShading::DECAL_SAMPLER) : nullptr;
        const std::string sName = pTexture ? pTexture->GetFilename() : "";
        // Cuts off the folders at the last slash of either kind. Without a slash the search gives
        // npos, and npos + 1 wraps to 0, so the whole name is kept.
        return sName.substr(sName.find_last_of("\\/") + 1);
    };
    const VisSurface_cl* pNose = FindSurfaceByName(pMesh, "noseart");
    const VisSurface_cl* pWing = FindSurfaceByName(pMesh, "wingart");
    const VisSurface_cl* pCockpit = FindSurfaceByName(pMesh, "cockpitart");

    // The mesh's own surfaces: every plane of the model shows them.
    CPlaneDamageShading::ApplyModelDecalTextures(pMesh, 1, 0, 1);
    EXPECT_EQ(art(pNose->GetTechnique()), "NoseArt01.dds");
    EXPECT_EQ(art(pWing->GetTechnique()), "WingArt00.dds");
    EXPECT_EQ(art(pCockpit->GetTechnique()), "CockpitArt01.dds");

    CReportCapture reports;
    CPlaneDamageShading shading;
    // The record is empty, so the set cannot come from a damage entry; the art surfaces alone have
    // to be reason enough to make one.
    shading.SetupWhole(SHighLODConfig(), m_pObject.get());
    ASSERT_TRUE(shading.HasShaderSet()) << "a plane without damage entries still gets its art";
    // The order is nose, wing, cockpit. There are files for 0 and 1, so 7 falls to 1 and -3 rises
    // to 0, each with a report.
    shading.SetDecals(0, 7, -3);
    EXPECT_TRUE(reports.Contains("art 7 has no file; 1 is shown"));
    EXPECT_TRUE(reports.Contains("art -3 has no file; 0 is shown"));
    VisShaderSet_cl* pSet = shading.GetShaderSet();
    EXPECT_EQ(art(pSet->GetTechnique(pNose)), "NoseArt00.dds");
    EXPECT_EQ(art(pSet->GetTechnique(pWing)), "WingArt01.dds");
    EXPECT_EQ(art(pSet->GetTechnique(pCockpit)), "CockpitArt00.dds");
    EXPECT_EQ(pSet->GetTechnique(pNose)->GetShader(0)->GetEffectName(), "PlayerPlaneDecal");
    ASSERT_NE(shading.GetDecalEffect(CPlaneDamageShading::NOSE_ART), nullptr);
    EXPECT_EQ(shading.GetDecalEffect(CPlaneDamageShading::NOSE_ART)->GetFlags(), CPlaneDamageShading::DECAL_EFFECT_FLAGS);
    // The call on the mesh gave the nose 01 and the entity's set now shows 00, so both have to
    // exist side by side.
    EXPECT_EQ(art(pNose->GetTechnique()), "NoseArt01.dds") << "the mesh's own art stays for the other planes";

    // No wing art at all: reported, and the surface keeps what it shows.
    for (const char* szFile : {"WingArt00.dds", "WingArt01.dds"})
        std::filesystem::remove(m_Data / "X_Assets" / "Planes" / "Textures" / "DECALS" / szFile);
    // Kept to compare the pointer: the wing has to hold the very same technique afterwards, not a
    // new one that happens to look alike.
    const VCompiledTechnique* pWingBefore = pSet->GetTechnique(pWing);
    shading.SetDecals(1, 1, 1);
    EXPECT_TRUE(reports.Contains("no art file of the kind exists; the surface keeps its texture"));
    EXPECT_EQ(pSet->GetTechnique(pWing), pWingBefore);
    // The nose still has its files, so it changes from 00 to 01 in the same call; a kind without
    // files does not stop the others.
    EXPECT_EQ(art(pSet->GetTechnique(pNose)), "NoseArt01.dds");
    CPlaneDamageShading::ApplyModelDecalTextures(pMesh, 0, 0, 0);
    EXPECT_EQ(art(pWing->GetTechnique()), "WingArt00.dds") << "the mesh keeps its texture too";
}

TEST_F(CPlaneShadingTest, APartWithoutADamageMaterialKeepsTheSharedMaterialAndThePartsShareTheStrings)
{
    // One set of strings is passed to each part of a divided model: the first part with a damage
    // material fills it and the later ones read it.
    CPlaneDamageShading::SDamageStrings shared;
    CPlaneDamageShading canopy;
    canopy.SetupPart(ShadingConfig(), 6, m_pObject.get(), shared);
    EXPECT_FALSE(canopy.HasShaderSet());
    EXPECT_EQ(CPlaneShapeModel_Lod_XPW::EntityOf(m_pObject.get())->GetShaderSet(), nullptr);
    EXPECT_TRUE(shared.m_sDamaged.empty());
    // Without a shader set both calls have to do nothing, even with each part reported as damaged.
    canopy.SetDecals(1, 1, 1);
    canopy.Update([](int32_t) { return true; });
    EXPECT_EQ(canopy.GetSurfaceCount(), 0);

    // The left wing's part: one entry of its own; the strings made once for the divided model.
    CPlaneDamageShading wing;
    wing.SetupPart(ShadingConfig(), 2, m_pObject.get(), shared);
    EXPECT_TRUE(wing.HasShaderSet());
    // A part counts its own surfaces from 0: the left wing is entry 1 in the record and entry 0
    // here.
    EXPECT_EQ(wing.GetSurfaceCount(), 1);
    EXPECT_EQ(wing.GetSurface(0), FindSurfaceByName(m_pModel->GetImpl()->GetMesh(), "LeftWing"));
    EXPECT_EQ(shared.m_sDamaged, wing.GetDamagedParameters());
    EXPECT_EQ(shared.m_sIntact, wing.GetIntactParameters());
    EXPECT_NE(wing.GetIntactParameters().find("Plane_C.dds"), std::string::npos);
    EXPECT_NE(wing.GetDamagedParameters().find("Plane_Damaged_C.dds"), std::string::npos);
    EXPECT_NE(Vision::TextureManager.FindTexture("Models\\Planes\\Textures\\Plane_Damaged_C.dds"), nullptr)
        << "a part with a damage material loads the maps";
    CPlaneDamageShading fuselage;
    fuselage.SetupPart(ShadingConfig(), 0, m_pObject.get(), shared);
    EXPECT_EQ(fuselage.GetSurfaceCount(), 1) << "the first entry's surface";
    // Marker texts that no record could produce: a part that built the strings anew would not show
    // them.
    shared.m_sIntact = "kept";
    shared.m_sDamaged = "kept too";
    CPlaneDamageShading tail;
    tail.SetupPart(ShadingConfig(), 5, m_pObject.get(), shared);
    EXPECT_EQ(tail.GetDamagedParameters(), "kept too") << "the first part's strings serve the others";

    // A material that is no surface of the model is reported and shows nothing.
    SHighLODConfig config = ShadingConfig();
    // Entry 3 is the tail, whose single part is 5, so this part's one material now has no surface
    // in the mesh.
    config.m_SurfaceDamage[3].m_DividedModelSurfaces[0].m_sMaterialName = "Fin";
    CReportCapture reports;
    CPlaneDamageShading fin;
    // Fresh strings, as the shared ones hold the marker texts by now.
    CPlaneDamageShading::SDamageStrings own;
    fin.SetupPart(config, 5, m_pObject.get(), own);
    EXPECT_TRUE(reports.Contains("names material 'Fin', which is no surface of the model"));
    // Two updates, because a technique enters the set one update after it is made; a single one
    // would leave the count at 0 for a valid surface too.
    fin.Update([](int32_t) { return true; });
    fin.Update([](int32_t) { return true; });
    EXPECT_EQ(fin.GetShaderSet()->GetAddCount(), 0);
}

namespace
{
class CPlaneBoneInputsTest : public PlaneTest::CPlaneFixture
{
};
} // namespace

TEST_F(CPlaneBoneInputsTest, TheInputsAreThePlanesCockpitItsTurnShareAndItsSteeringScheme)
{
    PlaneTest::CTestPlane& plane = MakePlane(1);
    SetFrameTime(0.1f);
    // The checks below compare with the plane's own getters, so it does not matter how far the
    // stick has come after these 20 calls.
    for (int i = 0; i < 20; ++i)
        plane.SetSteering(OrvexVector2f(0.4f, -0.6f), 0.8f);
    // Different numbers in the three inputs are needed, or two fields swapped in the copy would go
    // unnoticed.
    ASSERT_NE(plane.GetSteering().x, plane.GetSteering().y);
    ASSERT_NE(plane.GetSteering().x, plane.GetRudder());
    plane.SetMaxAngularVelocity(OrvexVector3f(1.0f, 1.0f, 2.0f));
    // The shares of the maximum are 0.3, 0.2 and 1 / 2 = 0.5, all different, so the 0.5 expected
    // below can come from z alone.
    plane.SetTurnRates(OrvexVector3f(0.3f, 0.2f, 1.0f));
    ASSERT_NE(plane.GetControllerManager(), nullptr);
    // Mode 1 is the one in which the targets ignore the turn. The share of the turn is still
    // filled in, so it is left to Targets to drop it.
    plane.GetControllerManager()->SetManualControllerMode(1);
    const SControlSurfaceInputs inputs = SControlSurfaceInputs::Of(&plane);
    EXPECT_FLOAT_EQ(inputs.m_fSteeringX, plane.GetSteering().x);
    EXPECT_FLOAT_EQ(inputs.m_fSteeringY, plane.GetSteering().y);
    EXPECT_FLOAT_EQ(inputs.m_fRudder, plane.GetRudder());
    EXPECT_FLOAT_EQ(inputs.m_fYawShare, 0.5f) << "the roll rate's share: z of the relative rates";
    EXPECT_EQ(inputs.m_iControllerMode, plane.GetControllerManager()->GetManualControllerMode());
    EXPECT_EQ(inputs.m_iControllerMode, 1);
    // No plane gives inputs at rest, which put each control surface at the middle of its range.
    const SControlSurfaceInputs none = SControlSurfaceInputs::Of(nullptr);
    EXPECT_EQ(none.m_fSteeringX + none.m_fSteeringY + none.m_fRudder + none.m_fYawShare, 0.0f);
}
