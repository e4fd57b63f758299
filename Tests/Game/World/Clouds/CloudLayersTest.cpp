/*
 * Pins the cloud generator and the layers made from it: equal descriptions must give equal
 * layouts, faulty ones an empty layer and a bad input line, and box queries must agree with a
 * plain scan. The layer tests typically change a description from CumulusLayer() or FogLayer(),
 * make a system from a list of them and read shapes, groups and clouds back through GetLayer().
 * The generator's state is shared by its callers, so a test that draws numbers itself seeds it
 * first. Two tables of small functions spoil or stretch a description for the parameterised tests.
 */
#include "Game/World/Clouds/CloudRand.h"
#include "Game/World/Clouds/CloudsSystem.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/VorennaWorld.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Tests/Game/Objects/Tracers/FlatGroundTestWorld.h"
#include "Tests/Game/World/Clouds/CloudsTestSupport.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace CloudsTestSupport;

namespace
{
// A reference of the generator with 64-bit arithmetic, for values that overflow 32 bits.
struct SCloudRandCase
{
    // Handed to CloudSeed(), which must store it as it is, negative values included.
    int32_t m_iSeed;
    // Results of four CloudRand() calls in a row, each within 0 to 32767.
    int32_t m_aiSteps[4];
    // Its low 15 bits are the last step's result: for seed 1, 1622469343 modulo 32768 is 27359.
    int32_t m_iState; // after the four steps
};

// The rows take zero, small seeds of both signs and both ends of the 32-bit range. Seed 0 gives
// only zeros and is still 0 after four steps, so it is accepted but yields no variety.
const SCloudRandCase CLOUD_RAND_CASES[] = {
    {0, {0, 0, 0, 0}, 0},
    {1, {4201, 19217, 11119, 27359}, 1622469343},
    {-1, {28566, 13550, 21647, 1207}, 800294071},          // the high half shifts in ones
    {0x7FFFFFFF, {28566, 13550, 7364, 10815}, 272247359},   // the product wraps past 2^31
    {INT32_MIN, {0, 32767, 14283, 23159}, 528046711},
    {12345, {22369, 508, 2523, 15346}, 93273074},
};

// Compares orientations, shapes and clouds, but not groups or boxes. Sizes are asserted before
// elements are indexed. A failed assertion returns from this helper only, so the calling test goes
// on after it.
void ExpectSameLayer(const CCloudsManager& a, const CCloudsManager& b)
{
    ASSERT_EQ(a.GetOrientations().size(), b.GetOrientations().size());
    for (size_t i = 0; i < a.GetOrientations().size(); ++i)
        EXPECT_TRUE(a.GetOrientations()[i] == b.GetOrientations()[i]) << "orientation " << i;
    ASSERT_EQ(a.GetShapes().size(), b.GetShapes().size());
    for (size_t i = 0; i < a.GetShapes().size(); ++i)
    {
        const SCloudShape& x = a.GetShapes()[i];
        const SCloudShape& y = b.GetShapes()[i];
        ASSERT_EQ(x.m_Particles.size(), y.m_Particles.size()) << "shape " << i;
        for (size_t k = 0; k < x.m_Particles.size(); ++k)
        {
            // The floats are compared without a tolerance: both layers should come from the same
            // draws and the same arithmetic, so even a small difference means that the two
            // sequences have parted.
            EXPECT_EQ(x.m_Particles[k].x, y.m_Particles[k].x);
            EXPECT_EQ(x.m_Particles[k].y, y.m_Particles[k].y);
            EXPECT_EQ(x.m_Particles[k].z, y.m_Particles[k].z);
            EXPECT_EQ(x.m_Particles[k].m_iOrientation, y.m_Particles[k].m_iOrientation);
        }
    }
    ASSERT_EQ(a.GetClouds().size(), b.GetClouds().size());
    for (size_t i = 0; i < a.GetClouds().size(); ++i)
    {
        const CCloudsManager::SCloud& x = *a.GetClouds()[i];
        const CCloudsManager::SCloud& y = *b.GetClouds()[i];
        EXPECT_EQ(x.m_vPosition.x, y.m_vPosition.x) << "cloud " << i;
        EXPECT_EQ(x.m_vPosition.y, y.m_vPosition.y) << "cloud " << i;
        EXPECT_EQ(x.m_vPosition.z, y.m_vPosition.z) << "cloud " << i;
        EXPECT_EQ(x.m_iShape, y.m_iShape) << "cloud " << i;
        EXPECT_EQ(x.m_fValue, y.m_fValue) << "cloud " << i;
    }
}
} // namespace

// The state is read before the first draw and after the last. The second reading matters because a
// result shows only the low 15 bits; an error in the high bits would otherwise stay hidden until
// later steps.
TEST(CloudRand, StepsMatchTheReferenceIncludingOverflowAndNegativeStates)
{
    for (const SCloudRandCase& c : CLOUD_RAND_CASES)
    {
        CloudSeed(c.m_iSeed);
        EXPECT_EQ(CloudRandState(), c.m_iSeed) << "seeding writes the word unchanged";
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(CloudRand(), c.m_aiSteps[i]) << "seed " << c.m_iSeed << " step " << i;
        EXPECT_EQ(CloudRandState(), c.m_iState) << "seed " << c.m_iSeed;
    }
}

// Spends the four steps of seed 1 from the table in order, one on each derived form. A form that
// drew twice, or not at all, would shift the numbers the following lines expect.
TEST(CloudRand, DerivedFormsTakeOneStepEach)
{
    CloudSeed(1);
    EXPECT_EQ(CloudRandMod(100), 4201 % 100);
    // The limit itself can be drawn, so the modulo is one more than the limit: 19217 % 10 = 7.
    EXPECT_EQ(CloudRandMax(9), 19217 % 10);
    // Both bounds belong to the range. 5 to 7 are three values, and 11119 % 3 = 1 gives 6.
    EXPECT_EQ(CloudRandRange(5, 7), 5 + 11119 % 3);
    // The divisor is the largest result, so 1.0 itself can be drawn; here the value is about
    // 0.835.
    EXPECT_FLOAT_EQ(CloudRand01(), 27359.0f / 32767.0f);
    EXPECT_EQ(CloudRandMod(0), 0) << "no modulo 0";
    // This is the table's state after four steps of seed 1, so the call with 0 returned without
    // drawing.
    EXPECT_EQ(CloudRandState(), 1622469343) << "and no step for it";
}

// Passes only if making a layer starts the generator from the layer's own seeds. A layer that went
// on from whatever state it found would differ after the foreign draws between the two systems.
TEST(CloudLayers, TheSameTerrainGivesTheSameCloudsTwice)
{
    STerrainCloudConfig cumulus = CumulusLayer();
    // Brings the additional clouds into the comparison as well, not just the drawn ones.
    cumulus.m_AdditionalClouds.PushBack(OrvexVector3f(100.0f, 200.0f, 1200.0f));
    std::unique_ptr<CCloudsSystem> pFirst = MakeSystem({cumulus, FogLayer()});
    // Something else runs the generator between the two loads.
    CloudSeed(999);
    CloudRand();
    std::unique_ptr<CCloudsSystem> pSecond = MakeSystem({cumulus, FogLayer()});
    ASSERT_EQ(pFirst->GetLayerCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE("layer " + std::to_string(i));
        EXPECT_FALSE(pFirst->GetLayer(i)->GetClouds().empty());
        ExpectSameLayer(*pFirst->GetLayer(i), *pSecond->GetLayer(i));
    }
    // A layer does not depend on the layers before it.
    std::unique_ptr<CCloudsSystem> pFogAlone = MakeSystem({FogLayer()});
    // The same fog is layer 1 in the first system and layer 0 here, so neither its place in the
    // list nor the cumulus draws before it may influence it.
    ExpectSameLayer(*pFirst->GetLayer(1), *pFogAlone->GetLayer(0));
}

TEST(CloudLayers, FogAndFogOverTerrainAreTheSameLayout)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({FogLayer("fog"), FogLayer("fog_over_terrain")});
    // Without groups the clouds are placed one at a time, so the count is met exactly.
    EXPECT_EQ(pSystem->GetLayer(0)->GetClouds().size(), 60u);
    EXPECT_TRUE(pSystem->GetLayer(0)->GetGroups().empty()) << "fog has no groups";
    ExpectSameLayer(*pSystem->GetLayer(0), *pSystem->GetLayer(1));
}

TEST(CloudLayers, WithoutTheSingleScreenBitShapesHoldPointFortyFiveOfTheDensity)
{
    // A split-screen session with density D makes the shapes of a single-screen one with 0.45 D.
    STerrainCloudConfig reduced = CumulusLayer();
    reduced.m_fDensity = CumulusLayer().m_fDensity * 0.45f;
    std::unique_ptr<CCloudsSystem> pSplit = MakeSystem({CumulusLayer()}, GAME_TYPE_SPLIT_SCREEN);
    std::unique_ptr<CCloudsSystem> pReduced = MakeSystem({reduced}, GAME_TYPE_SINGLE_SCREEN);
    // The survival bit is set beside the single-screen bit on purpose: the full density must
    // depend on that one bit, not on the game type being equal to it.
    std::unique_ptr<CCloudsSystem> pSingle = MakeSystem({CumulusLayer()}, GAME_TYPE_SINGLE_SCREEN | GAME_TYPE_SURVIVAL);
    ExpectSameLayer(*pSplit->GetLayer(0), *pReduced->GetLayer(0));
    size_t uSplit = 0;
    size_t uSingle = 0;
    for (size_t i = 0; i < pSplit->GetLayer(0)->GetShapes().size(); ++i)
    {
        uSplit += pSplit->GetLayer(0)->GetShapes()[i].m_Particles.size();
        uSingle += pSingle->GetLayer(0)->GetShapes()[i].m_Particles.size();
    }
    // A shape has a whole number of particles, so the sums only come near 0.45 of each other; the
    // tolerance leaves room for that rounding.
    EXPECT_NEAR(static_cast<double>(uSplit) / static_cast<double>(uSingle), 0.45, 0.05);
}

TEST(CloudLayers, ShapesFollowTheirLayout)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({CumulusLayer(), FogLayer()});
    const CCloudsManager& cumulus = *pSystem->GetLayer(0);
    const CCloudsManager& fog = *pSystem->GetLayer(1);
    ASSERT_EQ(cumulus.GetShapes().size(), 50u);
    ASSERT_EQ(cumulus.GetOrientations().size(), 30u);
    for (const CCloudsManager* pLayer : {&cumulus, &fog})
        for (const SCloudShape& shape : pLayer->GetShapes())
        {
            // Sizes 150 to 299: 6 to 23 particles, half extents up to 149.
            EXPECT_GE(shape.m_Particles.size(), 6u);
            EXPECT_LE(shape.m_Particles.size(), 23u);
            for (size_t k = 0; k < shape.m_Particles.size(); ++k)
            {
                const SCloudParticle& particle = shape.m_Particles[k];
                // Particles take the 30 orientations in turn. With at most 23 particles in a shape
                // here the wrap is not reached, and the expected index is k itself.
                EXPECT_EQ(particle.m_iOrientation, static_cast<int>(k % 30));
                EXPECT_LE(std::fabs(particle.x), 149.0f);
                EXPECT_GE(particle.z, 0.0f);
                EXPECT_EQ(particle.x, std::trunc(particle.x)) << "offsets are whole";
                // The outer box reaches 60 beyond the particles sideways and 30 up and down, the
                // inner 36 and 18.
                EXPECT_LE(shape.m_Outer.m_vMin.x, particle.x - 60.0f);
                // The inner margins are 0.6 of the outer ones: 0.6 * 60 = 36 sideways and 0.6 * 30
                // = 18 up and down.
                EXPECT_LE(shape.m_Inner.m_vMin.x, particle.x - 36.0f);
                EXPECT_GE(shape.m_Inner.m_vMax.z, particle.z + 18.0f);
            }
            ASSERT_EQ(shape.m_DrawOrder.size(), shape.m_Particles.size());
        }
    // The bound comes from the largest size: 299 / 64 is 4 in whole numbers, which leaves heights
    // 0 to 3.
    for (const SCloudShape& shape : fog.GetShapes())
        for (const SCloudParticle& particle : shape.m_Particles)
            EXPECT_LT(particle.z, 4.0f) << "fog is flat: heights below size / 64";
    // The light basis holds the normalised light direction in its third column.
    const OrvexVector3f vLight = cumulus.GetLightBasis().GetColumn(2);
    // The expected column has length 1, since 0.6 * 0.6 + 0.8 * 0.8 = 1.
    EXPECT_NEAR(vLight.x, 0.0f, 1e-6f);
    EXPECT_NEAR(vLight.y, 0.6f, 1e-6f);
    EXPECT_NEAR(vLight.z, -0.8f, 1e-6f);
}

TEST(CloudLayers, CumulusCloudsLieInTheAreaAndAltitudesAndGroupsMayOvershootTheCount)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({CumulusLayer()});
    const CCloudsManager& layer = *pSystem->GetLayer(0);
    ASSERT_EQ(layer.GetGroups().size(), 40u);
    size_t uLargest = 0;
    for (const SCloudGroup& group : layer.GetGroups())
    {
        ASSERT_FALSE(group.m_Offsets.empty());
        // Offsets count from the group's first cloud, which sits at the group's own place.
        EXPECT_EQ(group.m_Offsets[0].x, 0.0f);
        EXPECT_GE(group.m_Offsets.size(), 2u);
        EXPECT_LE(group.m_Offsets.size(), 4u);
        uLargest = std::max(uLargest, group.m_Offsets.size());
        // Compares each pair within the group once. Clouds of a group keep at least one
        // GroupScale, here 200, between them.
        for (size_t i = 1; i < group.m_Offsets.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE((group.m_Offsets[i] - group.m_Offsets[j]).Length(), 200.0f);
    }
    EXPECT_GE(layer.GetClouds().size(), 60u);
    // A group is placed whole once it is begun. With 59 of 60 clouds placed, a last group of 4
    // ends at 63, which is 60 + 4 - 1.
    EXPECT_LE(layer.GetClouds().size(), 60u + uLargest - 1);
    for (const std::unique_ptr<CCloudsManager::SCloud>& pCloud : layer.GetClouds())
    {
        // Group offsets reach 6 GroupScale sideways and 1 GroupScale up.
        EXPECT_GE(pCloud->m_vPosition.x, -5000.0f);
        // Only the upper side gets an allowance, 6 * 200 = 1200, because group offsets are not
        // negative; the lower bound above is the area's own edge.
        EXPECT_LE(pCloud->m_vPosition.x, 5000.0f + 1200.0f);
        EXPECT_GE(pCloud->m_vPosition.z, 1000.0f);
        // The highest cloud is the highest drawn altitude plus one GroupScale of rise, so it stays
        // below 1600.
        EXPECT_LT(pCloud->m_vPosition.z, 1400.0f + 200.0f);
        EXPECT_EQ(pCloud->m_fValue, 1.0f);
    }
}

// A maximum below the minimum is not a fault: it switches groups off. Clouds are then placed
// singly, and the count cannot overshoot as it can with groups.
TEST(CloudLayers, GroupBoundsBelowTheMinimumPlaceEveryCloudAlone)
{
    STerrainCloudConfig layer = CumulusLayer();
    layer.m_iCloudsInGroupMin = 5;
    layer.m_iCloudsInGroupMax = 4;
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({layer});
    EXPECT_TRUE(pSystem->GetLayer(0)->GetGroups().empty());
    EXPECT_EQ(pSystem->GetLayer(0)->GetClouds().size(), 60u) << "exactly Count without groups";
}

// One change to a sound layer and the report it should cause. The table of sound layers uses the
// same type and leaves the report empty.
struct SBadLayerCase
{
    // Becomes the last part of the test's name, so it must be unique within its table and made of
    // letters and digits.
    const char* m_szName;
    // A plain function pointer is enough because the lambdas in the tables capture nothing. It
    // changes the layer in place, and each test hands it a fresh one.
    void (*m_pfnSpoil)(STerrainCloudConfig& layer);
    // The beginning of the text that follows the layer's prefix in the log. It may stop early, as
    // "Count 20001 is above" does.
    const char* m_szReport;
};

// Each ends in the key at fault and what is wrong with it.
const SBadLayerCase BAD_LAYER_CASES[] = {
    {"UnknownType", [](STerrainCloudConfig& l) { l.m_sType = "cirrus"; },
     "Type \"cirrus\" is no cloud type (cumulus, fog or fog_over_terrain)"},
    {"CloudScaleBelowOne", [](STerrainCloudConfig& l) { l.m_fCloudScale = 0.9f; }, "CloudScale 0.9 is outside 1 to"},
    {"GroupScaleBelowOne", [](STerrainCloudConfig& l) { l.m_fGroupScale = 0.5f; }, "GroupScale 0.5 is outside 1 to"},
    {"EqualAltitudes", [](STerrainCloudConfig& l) { l.m_fMaxAltitude = 1000.7f; }, "MaxAltitude 1000.7 is MinAltitude 1000"},
    {"AdditionalCloudsWithoutGroups",
     [](STerrainCloudConfig& l) {
         // A minimum of 3 above a maximum of 2 means no groups, which is allowed by itself; only
         // together with the additional cloud below does it become a fault.
         l.m_iCloudsInGroupMin = 3;
         l.m_iCloudsInGroupMax = 2;
         l.m_AdditionalClouds.PushBack(OrvexVector3f(0.0f, 0.0f, 1200.0f));
     },
     "AdditionalCloud an additional cloud places a group, and there are none"},
    {"NegativeCount", [](STerrainCloudConfig& l) { l.m_iCount = -1; }, "Count -1 is negative"},
    {"HugeCount", [](STerrainCloudConfig& l) { l.m_iCount = 2000000000; },
     "Count 2000000000 is above the largest layer of 20000 clouds"},
    {"CountOneAboveTheLimit", [](STerrainCloudConfig& l) { l.m_iCount = 20001; }, "Count 20001 is above"},
    {"HugeDensity", [](STerrainCloudConfig& l) { l.m_fDensity = 1.0e9f; }, "Density 1e+09 is outside 0 to 1000"},
    {"DensityJustAboveTheLimit", [](STerrainCloudConfig& l) { l.m_fDensity = 1000.001f; }, "Density 1000 is outside"},
    {"NegativeDensity", [](STerrainCloudConfig& l) { l.m_fDensity = -0.5f; }, "Density -0.5 is outside"},
    {"ParticleCloudScaleNegative", [](STerrainCloudConfig& l) { l.m_fParticleCloudScale = -1.0f; },
     "ParticleCloudScale -1 is outside 0 to 1000000"},
    {"CloudHeightBeyondTheLimit", [](STerrainCloudConfig& l) { l.m_fCloudHeight = -2.0e6f; },
     "CloudHeight -2e+06 is outside"},
    {"AreaBeyondTheWorld", [](STerrainCloudConfig& l) { l.m_afPoints[2] = 3.0e38f; }, "P1_X 3e+38 m lies beyond 10000 km"},
    {"FirstCornerJustBeyondTheWorld", [](STerrainCloudConfig& l) { l.m_afPoints[0] = -1.0000001e7f; },
     "P0_X -1e+07 m lies beyond 10000 km"},
    {"FixedGroupsWithGroupScaleBelowOne",
     [](STerrainCloudConfig& l) {
         // Equal bounds leave no group size to draw, but the groups still need their spacing, so
         // the limit on GroupScale must hold here too.
         l.m_iCloudsInGroupMin = l.m_iCloudsInGroupMax = 3;
         l.m_fGroupScale = 0.5f;
     },
     "GroupScale 0.5 is outside 1 to"},
    {"AltitudeBeyondTheWorld", [](STerrainCloudConfig& l) { l.m_fMinAltitude = -1.5e7f; }, "MinAltitude -1.5e+07 m lies"},
    {"AdditionalCloudBeyondTheWorld",
     [](STerrainCloudConfig& l) { l.m_AdditionalClouds.PushBack(OrvexVector3f(0.0f, 0.0f, -2.0e7f)); },
     "AdditionalCloud -2e+07 m lies beyond 10000 km"},
    {"TooManyAdditionalClouds",
     [](STerrainCloudConfig& l) {
         // One more than the 1000 allowed. The positions themselves are harmless, so that only
         // their number can be at fault.
         for (int i = 0; i < 1001; ++i)
             l.m_AdditionalClouds.PushBack(OrvexVector3f(0.0f, 0.0f, 1200.0f));
     },
     "AdditionalCloud 1001 additional clouds, more than 1000"},
    {"NotANumber", [](STerrainCloudConfig& l) { l.m_afPoints[3] = std::numeric_limits<float>::quiet_NaN(); },
     "P1_Y nan is not a finite number"},
    {"InfiniteGroupScale", [](STerrainCloudConfig& l) { l.m_fGroupScale = std::numeric_limits<float>::infinity(); },
     "GroupScale inf is not a finite number"},
};

class CBadCloudLayerTest : public ::testing::TestWithParam<SBadLayerCase>
{
};

// Puts the spoiled layer before a sound one, which shows three things at once: the report names
// the right layer and key, the bad layer stays empty, and the layer after it keeps its index and
// is made as usual.
TEST_P(CBadCloudLayerTest, GivesAnEmptyLayerWithABadInputLine)
{
    STerrainCloudConfig layer = CumulusLayer();
    GetParam().m_pfnSpoil(layer);
    OrvexSetRunLogEnabled(true);
    // Capturing starts before the system is made, because the fault is reported while the layers
    // are being made.
    testing::internal::CaptureStdout();
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({layer, CumulusLayer()});
    const std::string sLog = testing::internal::GetCapturedStdout();
    // Logging is switched off before the first assertion that can leave the test, so a failure
    // here does not leave it on for the tests that follow.
    OrvexSetRunLogEnabled(false);
    // The prefix is built from the layer after spoiling, so the case with an unknown type expects
    // "cirrus" in the brackets.
    const std::string sLine = std::string("bad input: GlobalData_WIN32.bin: the terrain's cloud layer 0 (") +
                              layer.m_sType.AsChar() + "): ";
    const size_t uAt = sLog.find(sLine);
    ASSERT_NE(uAt, std::string::npos) << sLog;
    // Cuts out the rest of this one line. The closing words searched for below must therefore
    // stand in the same line, not somewhere later in the log.
    const std::string sRest = sLog.substr(uAt + sLine.size(), sLog.find('\n', uAt) - uAt - sLine.size());
    // A backward search limited to position 0 succeeds only when the text begins with the report,
    // so a match further on does not count.
    EXPECT_EQ(sRest.rfind(GetParam().m_szReport, 0), 0u) << sRest;
    EXPECT_NE(sRest.find("; the layer stays empty"), std::string::npos) << sRest;
    EXPECT_EQ(sLog.find("cloud layer 1"), std::string::npos) << "the next layer is sound";
    EXPECT_TRUE(pSystem->GetLayer(0)->GetClouds().empty());
    EXPECT_EQ(pSystem->GetLayer(0)->GetTypeName(), layer.m_sType.AsChar());
    // Reaches 1e9 m each way, a hundred times the 10000 km a layer's coordinates may have, so a
    // cloud anywhere in a layer would be hit.
    const OrvexAabb3d everything(OrvexVector3f(-1e9f, -1e9f, -1e9f), OrvexVector3f(1e9f, 1e9f, 1e9f));
    EXPECT_FALSE(pSystem->IsInCloud(everything, 0)) << "an empty layer holds nothing";
    EXPECT_TRUE(pSystem->IsInCloud(everything, 1)) << "the next layer is made as usual";
}

// Layers at the limits of their description: made, and nothing said.
const SBadLayerCase SOUND_LAYER_CASES[] = {
    {"NoClouds", [](STerrainCloudConfig& l) { l.m_iCount = 0; }, ""},
    {"TheLargestCount", [](STerrainCloudConfig& l) { l.m_iCount = STerrainCloudConfig::MAX_COUNT; }, ""},
    {"NoDensity", [](STerrainCloudConfig& l) { l.m_fDensity = 0.0f; }, ""},
    {"TheLargestDensity", [](STerrainCloudConfig& l) { l.m_fDensity = STerrainCloudConfig::MAX_DENSITY; }, ""},
    {"TheSmallestCloudScale", [](STerrainCloudConfig& l) { l.m_fCloudScale = 1.0f; }, ""},
    {"NoParticleScale", [](STerrainCloudConfig& l) { l.m_fParticleCloudScale = 0.0f; }, ""},
    {"TheLargestParticleScale", [](STerrainCloudConfig& l) { l.m_fParticleCloudScale = STerrainCloudConfig::MAX_SCALE; }, ""},
    {"TheTallestClouds", [](STerrainCloudConfig& l) { l.m_fCloudHeight = STerrainCloudConfig::MAX_SCALE; }, ""},
    {"CloudsUpsideDown", [](STerrainCloudConfig& l) { l.m_fCloudHeight = -STerrainCloudConfig::MAX_SCALE; }, ""},
    {"TheSmallestGroupScale", [](STerrainCloudConfig& l) { l.m_fGroupScale = 1.0f; }, ""},
    {"FixedGroups", [](STerrainCloudConfig& l) { l.m_iCloudsInGroupMin = l.m_iCloudsInGroupMax = 3; }, ""},
    {"CornersAtTheEdgeOfTheWorld",
     [](STerrainCloudConfig& l) {
         // The array holds x and y of P0 to P3 in turn, so 0 is the x of P0 and 7 the y of P3. The
         // limit itself must pass, with either sign; the bad table has a value just beyond it.
         l.m_afPoints[0] = -STerrainCloudConfig::MAX_COORDINATE;
         l.m_afPoints[7] = STerrainCloudConfig::MAX_COORDINATE;
     },
     ""},
    {"TheMostAdditionalClouds",
     [](STerrainCloudConfig& l) {
         // Exactly as many as allowed, spread a metre apart along x.
         for (int i = 0; i < STerrainCloudConfig::MAX_ADDITIONAL_CLOUDS; ++i)
             l.m_AdditionalClouds.PushBack(OrvexVector3f(static_cast<float>(i), 0.0f, 1200.0f));
     },
     ""},
};

class CSoundCloudLayerTest : public ::testing::TestWithParam<SBadLayerCase>
{
};

// Asks Check() directly first, so that a wrong refusal shows its key in the failure, then makes
// the system and makes sure the log has no bad input line either.
TEST_P(CSoundCloudLayerTest, IsMadeAndNothingIsSaid)
{
    STerrainCloudConfig layer = CumulusLayer();
    GetParam().m_pfnSpoil(layer);
    SCloudLayerFault fault;
    EXPECT_TRUE(layer.Check(fault)) << fault.m_szKey << " " << fault.m_sWhat;
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({layer});
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(sLog.find("bad input"), std::string::npos) << sLog;
    // The layer may be empty only when its count is 0. The other limits, such as no density or a
    // negative cloud height, must still place clouds.
    EXPECT_EQ(pSystem->GetLayer(0)->GetClouds().empty(), layer.m_iCount == 0);
}

// Names each case after its table entry instead of its number, so a failing limit can be read from
// the test's name.
INSTANTIATE_TEST_SUITE_P(Limits, CSoundCloudLayerTest, ::testing::ValuesIn(SOUND_LAYER_CASES),
                         [](const ::testing::TestParamInfo<SBadLayerCase>& info) { return info.param.m_szName; });

INSTANTIATE_TEST_SUITE_P(Guards, CBadCloudLayerTest, ::testing::ValuesIn(BAD_LAYER_CASES),
                         [](const ::testing::TestParamInfo<SBadLayerCase>& info) { return info.param.m_szName; });

TEST(CloudLayers, GroupsThatCannotGrowStopAfterBoundedTries)
{
    // A 6 x 6 x 1 candidate space holds no group of 1000 clouds a metre apart.
    STerrainCloudConfig layer = CumulusLayer();
    // Equal bounds ask for exactly 1000 clouds in each group, far more than the 36 places can
    // give.
    layer.m_iCloudsInGroupMin = 1000;
    layer.m_iCloudsInGroupMax = 1000;
    layer.m_fGroupScale = 1.0f;
    CReportCapture reports;
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({layer});
    EXPECT_TRUE(reports.Contains("does not fit GroupScale"));
    // Giving up on a group's growth does not drop the group: all 40 are kept with the clouds that
    // did fit.
    ASSERT_EQ(pSystem->GetLayer(0)->GetGroups().size(), 40u);
    EXPECT_LT(pSystem->GetLayer(0)->GetGroups()[0].m_Offsets.size(), 1000u);
    // The short groups still serve to fill the layer.
    EXPECT_FALSE(pSystem->GetLayer(0)->GetClouds().empty());
}

TEST(CloudLayers, FogThatFindsNoPlaceStopsAfterBoundedTries)
{
    // Sea level lies below the layer's altitudes everywhere.
    STerrainCloudConfig layer = FogLayer();
    layer.m_fMinAltitude = 500.0f;
    layer.m_fMaxAltitude = 600.0f;
    CReportCapture reports;
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({layer});
    EXPECT_TRUE(pSystem->GetLayer(0)->GetClouds().empty());
    // The search for places ends after a limited number of tries and reports how many of the
    // wanted clouds were placed. Without that end, making this layer would never return.
    EXPECT_TRUE(reports.Contains("only 0 of 60 clouds"));
}

TEST(CloudLayers, FogLiesOnTheGroundHeightWithinItsAltitudes)
{
    CVectorSimple<STerrainCloudConfig> list(5, 1.5f);
    list.PushBack(FogLayer());
    // A coast: land 50 m high east of x = 0, sea to the west; the layer takes 0 to 100 m.
    const CloudGroundHeightFn coast = [](float fX, float) { return fX > 0.0f ? 50.0f : 0.0f; };
    // The system is made directly here so that the test can supply its own ground height.
    CCloudsSystem system(list, GAME_TYPE_SINGLE_SCREEN, coast, false);
    ASSERT_EQ(system.GetLayer(0)->GetClouds().size(), 60u);
    for (const std::unique_ptr<CCloudsManager::SCloud>& pCloud : system.GetLayer(0)->GetClouds())
        EXPECT_EQ(pCloud->m_vPosition.z, pCloud->m_vPosition.x > 0.0f ? 50.0f : 0.0f);
}

// The world's fog over a sea: the sea bed lies 50 below the water west of x = 0 and the land
// there at the same height east of it (no water). The world's fog height puts the fog on the
// water's surface over the sea, on the ground elsewhere.
TEST(CloudLayers, TheWorldsFogLiesOnTheSeaNotOnTheSeaBed)
{
    TracerTest::CFlatGroundTestWorld ground(8000.0f, -50.0f);
    const float afSea[3] = {-4000.0f, 0.0f, 0.0f};
    // A surface 8000 wide around x = -4000 covers x from -8000 to 0 at height 0, so the shore runs
    // along x = 0.
    VisMirrorManager_cl::CreatePlanarWater(afSea, 8000.0f, 16000.0f);
    auto pWater = std::make_unique<CPhysXWaterCollisionalObject>();
    pWater->SetGroup(0x4);
    STerrainCloudConfig layer = FogLayer();
    // The land lies at -50, below the 0 where this fog layer normally begins. Without the lower
    // minimum the places on land would be refused, and fog would be left only over the water.
    layer.m_fMinAltitude = -100.0f;
    CVectorSimple<STerrainCloudConfig> list(5, 1.5f);
    list.PushBack(layer);
    CCloudsSystem system(list, GAME_TYPE_SINGLE_SCREEN, &CVorennaWorld::GetFogGroundHeight, false);
    ASSERT_EQ(system.GetLayer(0)->GetClouds().size(), 60u);
    // Counts the clouds over water, since the loop would also pass if none had been placed there
    // and the sea height had never been compared.
    int iOverTheSea = 0;
    for (const std::unique_ptr<CCloudsManager::SCloud>& pCloud : system.GetLayer(0)->GetClouds())
    {
        const bool bSea = pCloud->m_vPosition.x < 0.0f;
        iOverTheSea += bSea ? 1 : 0;
        EXPECT_NEAR(pCloud->m_vPosition.z, bSea ? 0.0f : -50.0f, 0.05f) << pCloud->m_vPosition.x;
    }
    EXPECT_GT(iOverTheSea, 0);
    // Taken down in the reverse order of making: the collision object first, then the water
    // surface. The surface belongs to the mirror manager, not to this test, so it has to be
    // removed explicitly or it would outlast the test.
    pWater.reset();
    VisMirrorManager_cl::RemoveAllMirrors();
}

// Uses a single cloud, so that each answer can come from its boxes alone and not from a neighbour.
TEST(CloudLayers, IsInCloudCountsTheInnerBoxNotTheOuter)
{
    STerrainCloudConfig layer = CumulusLayer();
    layer.m_iCount = 1;
    layer.m_iCloudsInGroupMin = 2;
    layer.m_iCloudsInGroupMax = 1; // one cloud alone
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({layer});
    ASSERT_EQ(pSystem->GetLayer(0)->GetClouds().size(), 1u);
    const CCloudsManager::SCloud& cloud = *pSystem->GetLayer(0)->GetClouds()[0];
    const OrvexVector3f vInnerMin = cloud.m_Inner.m_vMin;
    const OrvexVector3f vOuterMin = cloud.m_Outer.m_vMin;
    // The second query below needs a gap between the two boxes; without one, no place would be
    // inside the outer box only.
    ASSERT_LT(vOuterMin.x, vInnerMin.x);
    const float fY = cloud.m_vPosition.y;
    // Half the inner box's height. With y and z fixed at the middle of the cloud, only x decides
    // the answers.
    const float fZ = (cloud.m_Inner.m_vMin.z + cloud.m_Inner.m_vMax.z) * 0.5f;
    // A box of 2 m ending at x.
    const auto BoxEndingAt = [&](float fX) {
        return OrvexAabb3d(OrvexVector3f(fX - 2.0f, fY - 1.0f, fZ - 1.0f), OrvexVector3f(fX, fY + 1.0f, fZ + 1.0f));
    };
    EXPECT_TRUE(pSystem->IsInCloud(BoxEndingAt(vInnerMin.x), 0)) << "touching the inner box counts";
    EXPECT_FALSE(pSystem->IsInCloud(BoxEndingAt(vInnerMin.x - 1.0f), 0)) << "inside the outer box only";
    EXPECT_FALSE(pSystem->IsInCloud(BoxEndingAt(vOuterMin.x - 10.0f), 0)) << "outside both";
}

TEST(CloudLayers, IsInCloudOnALayerThatDoesNotExistAnswersFalse)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({CumulusLayer()});
    const OrvexAabb3d everything(OrvexVector3f(-1e9f, -1e9f, -1e9f), OrvexVector3f(1e9f, 1e9f, 1e9f));
    // Layer 0 is the only one. The indices are one below it, one just past the end and one further
    // on.
    for (int32_t iLayer : {-1, 1, 2})
    {
        // A new capture for each index, so a report from an earlier pass cannot satisfy this one.
        CReportCapture reports;
        EXPECT_FALSE(pSystem->IsInCloud(everything, iLayer)) << iLayer;
        EXPECT_TRUE(reports.Contains("There is no cloud layer")) << iLayer;
    }
    EXPECT_TRUE(pSystem->IsInCloud(everything, 0));
}

// Checks the quadtree against IsInCloudByScan() on random boxes. A cloud filed under the wrong
// node, or reaching beyond its node, would show as a box where the two disagree.
TEST(CloudLayers, TheQuadtreeAnswersAsAScanOfEveryCloud)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({CumulusLayer(), FogLayer()});
    // Seeded after the system is made, because making the layers uses the same generator. The
    // boxes are thus the same in each run.
    CloudSeed(77);
    int iInside = 0;
    for (int i = 0; i < 2000; ++i)
    {
        // The boxes' centres span -6000 to 6000, a little more than the area of -5000 to 5000, so
        // boxes at and past its edge are tried too.
        const float x = CloudRand01() * 12000.0f - 6000.0f;
        const float y = CloudRand01() * 12000.0f - 6000.0f;
        // From the ground, where the fog lies, up to 1600, the highest a grouped cumulus cloud can
        // reach.
        const float z = CloudRand01() * 1600.0f;
        // Half the box's edge, 5 to 105 m.
        const float s = 5.0f + CloudRand01() * 100.0f;
        const OrvexAabb3d box(OrvexVector3f(x - s, y - s, z - s), OrvexVector3f(x + s, y + s, z + s));
        for (int iLayer = 0; iLayer < 2; ++iLayer)
        {
            const bool bInside = pSystem->IsInCloud(box, iLayer);
            EXPECT_EQ(bInside, pSystem->GetLayer(iLayer)->IsInCloudByScan(box)) << "box " << i << " layer " << iLayer;
            iInside += bInside ? 1 : 0;
        }
    }
    // Two methods that both answered false throughout would agree as well, so some hits are
    // required.
    EXPECT_GT(iInside, 10) << "some boxes are in clouds";
}

TEST(CloudLayers, ATerrainWithoutLayersHasNoDrawingResources)
{
    CReportCapture reports;
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({}, GAME_TYPE_SINGLE_SCREEN, true);
    // An empty list is a valid terrain: the system exists with no layers, and it holds no drawing
    // resources even though the last argument is true here.
    EXPECT_EQ(pSystem->GetLayerCount(), 0);
    EXPECT_FALSE(pSystem->HasDrawingResources());
}

TEST(CloudLayers, CloudsThatGroupsAndAdditionsPlaceOutsideTheAreaAreStillFound)
{
    // Group offsets reach 6 GroupScale sideways and GroupScale up, beyond the area and the
    // altitudes; an additional cloud may lie anywhere.
    STerrainCloudConfig layer = CumulusLayer();
    // Offsets now reach 6 * 400 = 2400 sideways and 400 up, so a cloud drawn at the area's edge
    // can lie well outside it. A search tree sized by the area and altitudes alone would miss such
    // clouds.
    layer.m_fGroupScale = 400.0f;
    layer.m_AdditionalClouds.PushBack(OrvexVector3f(30000.0f, -30000.0f, 5000.0f));
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({layer});
    int iAbove = 0;
    for (const std::unique_ptr<CCloudsManager::SCloud>& pCloud : pSystem->GetLayer(0)->GetClouds())
    {
        iAbove += pCloud->m_vPosition.z > 1400.0f + 60.0f ? 1 : 0;
        // A box of 1 m starting at the cloud's own position, which must lie in its inner box.
        const OrvexAabb3d centre(pCloud->m_vPosition, pCloud->m_vPosition + OrvexVector3f(1.0f, 1.0f, 1.0f));
        EXPECT_TRUE(pSystem->IsInCloud(centre, 0)) << pCloud->m_vPosition.x << " " << pCloud->m_vPosition.y << " "
                                                   << pCloud->m_vPosition.z;
    }
    EXPECT_GT(iAbove, 0) << "some clouds lie above the layer's altitudes";
}

TEST(CloudLayers, CloudsBeyondTheBoxOfTheFourCornersAreStillFound)
{
    // Places span from P0 along P1 - P0 and P3 - P0: with P2 pulled in, half the area lies
    // beyond the corners' box. (Found by the layer fuzz target.)
    STerrainCloudConfig layer = CumulusLayer();
    // P0 is (0, 0), P1 (4000, 4000), P2 (0, 1000) and P3 (-4000, 4000). The corners' box ends at y
    // = 4000, while places along both edges from P0 reach up to 8000.
    const float afPoints[8] = {0.0f, 0.0f, 4000.0f, 4000.0f, 0.0f, 1000.0f, -4000.0f, 4000.0f};
    for (int i = 0; i < 8; ++i)
        layer.m_afPoints[i] = afPoints[i]; // the fourth corner P1 + P3 - P0 is (0, 8000)
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({layer});
    int iBeyond = 0;
    for (const std::unique_ptr<CCloudsManager::SCloud>& pCloud : pSystem->GetLayer(0)->GetClouds())
    {
        // Counts clouds at least 500 past the highest given corner, to make sure the case this
        // test is about really occurs.
        iBeyond += pCloud->m_vPosition.y > 4500.0f ? 1 : 0;
        // Minimum and maximum are the same point. A box without extent must still count as inside.
        const OrvexAabb3d centre(pCloud->m_vPosition, pCloud->m_vPosition);
        EXPECT_TRUE(pSystem->IsInCloud(centre, 0));
    }
    EXPECT_GT(iBeyond, 0);
}

namespace
{
// Expected whole-number coordinates, used both for particles of a shape and for offsets within a
// group.
struct SGoldenParticle
{
    float x;
    float y;
    float z;
};

// One expected cloud, picked out of its layer's list by index.
struct SGoldenCloud
{
    size_t m_uIndex;
    OrvexVector3f m_vPosition;
    int32_t m_iShape;
};
} // namespace

// One seed's layer pinned: the test layer's cumulus (seeds 17 and 41) and the same as fog. The
// values were checked against the layouts by hand: the fog's first particle (-61, -101) is the
// cumulus' (-25, -69) before the squaring that crowds it to the centre (half size 147); the
// first orientation's axes are 4.31, 4.31 and 2.155 long; group 1's third cloud is 615 from the
// first and 357 from the second, near one of them only.
TEST(CloudLayers, OneSeedsShapesGroupsAndCloudsAreWhatTheyWere)
{
    // Both layers use the same seeds, so much of the fog can be checked against the cumulus. Any
    // draw added, removed or moved while a layer is made shifts the numbers after it and fails
    // this test.
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({CumulusLayer(), FogLayer()});
    const CCloudsManager& cumulus = *pSystem->GetLayer(0);
    const CCloudsManager& fog = *pSystem->GetLayer(1);

    // Nine values row by row, so the element in row r and column c is at 3 * r + c. The axes are
    // the columns: the third is (-1.101, -1.836, 0.248), with length 2.155.
    const float afOrientation[9] = {0.173375f, -3.700907f, -1.101060f, 0.473696f, 2.206919f,
                                    -1.835839f, 4.280380f, -0.094329f, 0.247764f};
    ASSERT_EQ(cumulus.GetOrientations().size(), 30u);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(cumulus.GetOrientations()[0](r, c), afOrientation[3 * r + c], 1e-5f) << r << ", " << c;

    // Sums the particles over all shapes, so a change in a shape that is not pinned below still
    // shows in the total.
    const auto ParticleCount = [](const CCloudsManager& layer) {
        size_t uCount = 0;
        for (const SCloudShape& shape : layer.GetShapes())
            uCount += shape.m_Particles.size();
        return uCount;
    };
    EXPECT_EQ(ParticleCount(cumulus), 686u);
    EXPECT_EQ(ParticleCount(fog), 686u) << "the same sizes drawn";
    const struct
    {
        const CCloudsManager* m_pLayer;
        size_t m_uShape;
        size_t m_uCount;
        // The first four particles in the order they were made. For fog shape 0 the x of -61 is
        // about 0.415 of the half size 147; squared that is 0.172, and 0.172 * 147 gives the
        // cumulus' -25.
        SGoldenParticle m_aFirst[4];
    } shapes[] = {
        {&cumulus, 0, 23, {{-25, -69, 25}, {-30, -58, 33}, {3, -56, 35}, {-3, 71, 25}}},
        {&cumulus, 1, 12, {{3, -7, 44}, {89, -57, 1}, {4, -10, 25}, {22, 95, 0}}},
        {&cumulus, 2, 15, {{0, 107, 0}, {8, 0, 45}, {30, 1, 37}, {-58, 0, 12}}},
        {&fog, 0, 23, {{-61, -101, 0}, {-66, -92, 1}, {22, -90, 3}, {-22, 102, 3}}},
    };
    for (const auto& shape : shapes)
    {
        const std::vector<SCloudParticle>& particles = shape.m_pLayer->GetShapes()[shape.m_uShape].m_Particles;
        ASSERT_EQ(particles.size(), shape.m_uCount) << "shape " << shape.m_uShape;
        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ(particles[k].x, shape.m_aFirst[k].x) << "shape " << shape.m_uShape << " particle " << k;
            EXPECT_EQ(particles[k].y, shape.m_aFirst[k].y) << "shape " << shape.m_uShape << " particle " << k;
            EXPECT_EQ(particles[k].z, shape.m_aFirst[k].z) << "shape " << shape.m_uShape << " particle " << k;
        }
    }

    // The first three groups, which happen to have 2, 3 and 4 clouds and so cover each size the
    // layer allows.
    const std::vector<std::vector<SGoldenParticle>> groups = {
        {{0, 0, 0}, {66, 247, 175}},
        {{0, 0, 0}, {188, 186, 57}, {515, 329, 71}},
        {{0, 0, 0}, {79, 259, 11}, {153, 477, 188}, {325, 175, 15}},
    };
    // The total over all 40 groups guards those that are not pinned one by one.
    size_t uOffsets = 0;
    for (const SCloudGroup& group : cumulus.GetGroups())
        uOffsets += group.m_Offsets.size();
    EXPECT_EQ(uOffsets, 108u);
    for (size_t g = 0; g < groups.size(); ++g)
    {
        const std::vector<OrvexVector3f>& offsets = cumulus.GetGroups()[g].m_Offsets;
        ASSERT_EQ(offsets.size(), groups[g].size()) << "group " << g;
        for (size_t k = 0; k < offsets.size(); ++k)
        {
            EXPECT_EQ(offsets[k].x, groups[g][k].x) << "group " << g << " offset " << k;
            EXPECT_EQ(offsets[k].y, groups[g][k].y) << "group " << g << " offset " << k;
            EXPECT_EQ(offsets[k].z, groups[g][k].z) << "group " << g << " offset " << k;
        }
    }

    // One more than the count of 60, because the last group was begun before the count was reached
    // and was placed whole. Fog has no groups and stops at 60.
    ASSERT_EQ(cumulus.GetClouds().size(), 61u);
    ASSERT_EQ(fog.GetClouds().size(), 60u);
    const struct
    {
        const CCloudsManager* m_pLayer;
        // The cumulus and fog clouds with index 0 share x and y, since the same seeds choose the
        // place. Their heights differ, drawn for the cumulus and taken from the ground for the
        // fog, and so do their shapes. Index 60 is the cloud beyond the count.
        SGoldenCloud m_Cloud;
    } clouds[] = {
        {&cumulus, {0, OrvexVector3f(-2436.14f, -4545.88f, 1307.0f), 38}},
        {&cumulus, {1, OrvexVector3f(-2188.14f, -4384.88f, 1344.0f), 21}},
        {&cumulus, {60, OrvexVector3f(404.018f, -3017.22f, 1233.0f), 34}},
        {&fog, {0, OrvexVector3f(-2436.14f, -4545.88f, 0.0f), 7}},
        {&fog, {59, OrvexVector3f(-2809.08f, 1207.16f, 0.0f), 29}},
    };
    for (const auto& cloud : clouds)
    {
        const CCloudsManager::SCloud& made = *cloud.m_pLayer->GetClouds()[cloud.m_Cloud.m_uIndex];
        EXPECT_NEAR(made.m_vPosition.x, cloud.m_Cloud.m_vPosition.x, 0.01f) << "cloud " << cloud.m_Cloud.m_uIndex;
        EXPECT_NEAR(made.m_vPosition.y, cloud.m_Cloud.m_vPosition.y, 0.01f) << "cloud " << cloud.m_Cloud.m_uIndex;
        // Altitudes here are whole numbers and are compared exactly; x and y have fractions and
        // get a tolerance.
        EXPECT_EQ(made.m_vPosition.z, cloud.m_Cloud.m_vPosition.z) << "cloud " << cloud.m_Cloud.m_uIndex;
        EXPECT_EQ(made.m_iShape, cloud.m_Cloud.m_iShape) << "cloud " << cloud.m_Cloud.m_uIndex;
    }
}

TEST(CloudLayers, ParticlesAreHalfAsTallAsWideAndCumulusCrowdsTowardTheCentre)
{
    STerrainCloudConfig layer = CumulusLayer();
    layer.m_fParticleCloudScale = 2.0f;
    STerrainCloudConfig fogLayer = FogLayer();
    fogLayer.m_fParticleCloudScale = 2.0f;
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({layer, fogLayer});
    const CCloudsManager& cumulus = *pSystem->GetLayer(0);
    // Measures each column of the matrix, which is one axis of the particle. The lengths show the
    // scale whatever the rotation is, because rotating does not change them.
    for (const OrvexMatrix4x4& m : cumulus.GetOrientations())
    {
        const float afLength[3] = {
            std::sqrt(m(0, 0) * m(0, 0) + m(1, 0) * m(1, 0) + m(2, 0) * m(2, 0)),
            std::sqrt(m(0, 1) * m(0, 1) + m(1, 1) * m(1, 1) + m(2, 1) * m(2, 1)),
            std::sqrt(m(0, 2) * m(0, 2) + m(1, 2) * m(1, 2) + m(2, 2) * m(2, 2)),
        };
        // s from 3.5 to 4.49, times ParticleCloudScale 2, for x and y; half that for z.
        EXPECT_GE(afLength[0], 7.0f - 1e-4f);
        EXPECT_LE(afLength[0], 8.98f + 1e-4f);
        EXPECT_NEAR(afLength[1], afLength[0], 1e-4f);
        EXPECT_NEAR(afLength[2], 0.5f * afLength[0], 1e-4f);
    }
    // The same seeds draw the same numbers for both layouts: the cumulus squares them, which
    // brings a particle a third of the half size out on average, against a half for the fog.
    double fCumulus = 0.0;
    double fFog = 0.0;
    const CCloudsManager& fog = *pSystem->GetLayer(1);
    // The fog is indexed with the cumulus' counts. That works because equal seeds give both layers
    // the same shape sizes and so the same number of particles.
    for (size_t i = 0; i < cumulus.GetShapes().size(); ++i)
        for (size_t k = 0; k < cumulus.GetShapes()[i].m_Particles.size(); ++k)
        {
            const SCloudParticle& a = cumulus.GetShapes()[i].m_Particles[k];
            const SCloudParticle& b = fog.GetShapes()[i].m_Particles[k];
            // Both start from the same fraction of the half size, between 0 and 1, and squaring
            // such a fraction never makes it larger.
            EXPECT_LE(std::fabs(a.x), std::fabs(b.x));
            fCumulus += std::fabs(a.x) + std::fabs(a.y);
            fFog += std::fabs(b.x) + std::fabs(b.y);
        }
    // The average of a squared fraction is 1/3 and of a plain one 1/2, so the ratio is 2/3. The
    // tolerance allows for the limited number of particles and for whole offsets.
    EXPECT_NEAR(fCumulus / fFog, 2.0 / 3.0, 0.08);
}

// A new cloud has to keep its distance from all clouds before it but needs to be near just one of
// them, so a group can grow into a chain.
TEST(CloudLayers, EachCloudAddedToAGroupLiesNearOneOfTheCloudsBeforeIt)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({CumulusLayer()});
    int iNearOnlySome = 0;
    for (const SCloudGroup& group : pSystem->GetLayer(0)->GetGroups())
        for (size_t i = 1; i < group.m_Offsets.size(); ++i)
        {
            int iNear = 0;
            for (size_t j = 0; j < i; ++j)
            {
                const float fDistance = (group.m_Offsets[i] - group.m_Offsets[j]).Length();
                EXPECT_GE(fDistance, 200.0f);
                // Near means less than twice the GroupScale of 200.
                iNear += fDistance < 400.0f ? 1 : 0;
            }
            EXPECT_GE(iNear, 1) << "offset " << i;
            // Counts clouds that are far from at least one earlier cloud. The third cloud of group
            // 1 pinned above is one: 357 from the second but 615 from the first, so it is near one
            // of two.
            iNearOnlySome += iNear < static_cast<int>(i) ? 1 : 0;
        }
    EXPECT_GT(iNearOnlySome, 0) << "some clouds are near one of those before them, not all";
}

TEST(CloudLayers, CloudsOfALayerWhoseMaxAltitudeIsBelowItsMinAreStillFound)
{
    // Heights are MinAltitude plus the draw's remainder by a negative difference: 1500 up to
    // 2000. (Found by the layer fuzz target on a terrain record.)
    STerrainCloudConfig layer = CumulusLayer();
    // The difference is 1000 - 1500 = -500. In C++ a remainder takes the sign of the dividend, so
    // a draw of 4201 gives 4201 % -500 = 201 and a height of 1701, above both altitudes.
    layer.m_fMinAltitude = 1500.0f;
    layer.m_fMaxAltitude = 1000.0f;
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({layer});
    ASSERT_GE(pSystem->GetLayer(0)->GetClouds().size(), 60u);
    for (const std::unique_ptr<CCloudsManager::SCloud>& pCloud : pSystem->GetLayer(0)->GetClouds())
    {
        EXPECT_GE(pCloud->m_vPosition.z, 1500.0f);
        EXPECT_LT(pCloud->m_vPosition.z, 2000.0f + 200.0f) << "with a group's rise";
        const OrvexAabb3d middle(pCloud->m_vPosition, pCloud->m_vPosition);
        // The search must cover the heights the clouds really get, not the span between the two
        // altitudes, which holds hardly any of them.
        EXPECT_TRUE(pSystem->IsInCloud(middle, 0)) << pCloud->m_vPosition.z;
    }
}
