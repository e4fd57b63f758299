// A view's cloud instances stay within their budget: the nearest visible clouds of all layers
// are built while their particles fit, the farther ones are left out of the view.
#include "Game/World/Clouds/CloudsSystem.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Game/World/Clouds/CloudsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace CloudsTestSupport;

namespace
{
// A frustum without planes sees every cloud.
SCloudView ViewFrom(const OrvexVector3f& vCamera)
{
    SCloudView view;
    view.m_vCamera = vCamera;
    return view;
}

// Adds up the instance lists of every model, since a cloud's particles may be spread over several
// of them; the sum is what the view draws for the layer.
size_t InstancesOf(const CCloudsManager& layer)
{
    size_t uCount = 0;
    for (int m = 0; m < CCloudsManager::MODEL_COUNT; ++m)
        uCount += layer.GetInstances(m).size();
    return uCount;
}

// Left squared: the distances are only compared with each other, so the square root would change
// no result.
float DistanceSquared(const OrvexVector3f& a, const OrvexVector3f& b) { return (a - b).LengthSquared(); }
} // namespace

TEST(CloudViewBudget, ALayerAtTheLimitsBuildsTheNearestCloudsWithinTheBudget)
{
    // The largest and densest layer its description may ask for: about 46 million particles in
    // view, of which a view builds a few thousand.
    STerrainCloudConfig layer = CumulusLayer();
    layer.m_iCount = STerrainCloudConfig::MAX_COUNT;
    layer.m_fDensity = STerrainCloudConfig::MAX_DENSITY;
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({layer});
    CCloudsManager& clouds = *pSystem->GetLayer(0);
    ASSERT_GE(clouds.GetClouds().size(), static_cast<size_t>(STerrainCloudConfig::MAX_COUNT));

    const OrvexVector3f vCamera(0.0f, 0.0f, 1200.0f);
    OrvexSetRunLogEnabled(true);
    std::string asLog[2];
    // The same view is prepared twice and each is captured separately, so that a message can be
    // traced to the view that wrote it.
    for (std::string& sLog : asLog)
    {
        testing::internal::CaptureStdout();
        pSystem->PrepareFrame(ViewFrom(vCamera));
        sLog = testing::internal::GetCapturedStdout();
    }
    OrvexSetRunLogEnabled(false);

    // This is a reference to the layer's own list, so it holds what the second view kept.
    const std::vector<CCloudsManager::SCloud*>& kept = clouds.GetVisibleClouds();
    ASSERT_FALSE(kept.empty());
    int64_t iKeptParticles = 0;
    float fFarthestKept = 0.0f;
    for (const CCloudsManager::SCloud* pCloud : kept)
    {
        iKeptParticles += clouds.GetDrawnParticleCount(*pCloud);
        fFarthestKept = std::max(fFarthestKept, DistanceSquared(pCloud->m_vPosition, vCamera));
    }
    EXPECT_EQ(static_cast<int64_t>(InstancesOf(clouds)), iKeptParticles) << "every particle of a kept cloud";
    EXPECT_LE(iKeptParticles, CCloudsManager::MAX_VIEW_INSTANCES);
    // Every cloud left out lies no nearer than the kept ones, and the nearest of them would not fit.
    const CCloudsManager::SCloud* pNextNearest = nullptr;
    for (const std::unique_ptr<CCloudsManager::SCloud>& pCloud : clouds.GetClouds())
    {
        if (std::find(kept.begin(), kept.end(), pCloud.get()) != kept.end())
            continue;
        const float fDistance = DistanceSquared(pCloud->m_vPosition, vCamera);
        // Equal distances are allowed, because two clouds equally far away can fall on either side
        // of the cut.
        EXPECT_GE(fDistance, fFarthestKept);
        if (!pNextNearest || fDistance < DistanceSquared(pNextNearest->m_vPosition, vCamera))
            pNextNearest = pCloud.get();
    }
    // Shows that something was left out, and guards the dereference below.
    ASSERT_NE(pNextNearest, nullptr);
    // The cut must not come too early either. With a budget of 16384, for example, 16300 kept
    // particles and a next cloud of 100 pass, as 16400 would not fit; a next cloud of 50 would
    // fail.
    EXPECT_GT(iKeptParticles + clouds.GetDrawnParticleCount(*pNextNearest), CCloudsManager::MAX_VIEW_INSTANCES);

    // Both views are counted, although only the first one writes the message.
    EXPECT_EQ(pSystem->GetViewsOverBudget(), 2);
    const std::string sLine = "clouds: a view holds more than 16384 cloud particles; its farthest clouds are left out";
    EXPECT_NE(asLog[0].find(sLine), std::string::npos) << "said by the first view: " << asLog[0];
    EXPECT_EQ(asLog[1].find(sLine), std::string::npos) << "and only by it: " << asLog[1];
}

// Two systems are made from one description with the same seeds. One is prepared through the
// system and the other through its layer directly, and both must cut at the same place.
TEST(CloudViewBudget, ALayerPreparedAloneKeepsTheSameBudget)
{
    STerrainCloudConfig dense = CumulusLayer();
    dense.m_iCount = 2000;
    dense.m_fDensity = 200.0f;
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({dense});
    std::unique_ptr<CCloudsSystem> pAlone = MakeSystem({dense});
    const OrvexVector3f vCamera(100.0f, -200.0f, 1300.0f);
    pSystem->PrepareFrame(ViewFrom(vCamera));
    CCloudsManager& alone = *pAlone->GetLayer(0);
    alone.PrepareFrame(vCamera, OrvexFrustum(), 5000.0f);
    ASSERT_EQ(pSystem->GetViewsOverBudget(), 1) << "the layer holds more than a view's budget";
    // Only counts can be compared here, as each system owns its own cloud objects.
    EXPECT_EQ(alone.GetVisibleClouds().size(), pSystem->GetLayer(0)->GetVisibleClouds().size());
    EXPECT_EQ(InstancesOf(alone), InstancesOf(*pSystem->GetLayer(0)));
    EXPECT_LE(InstancesOf(alone), static_cast<size_t>(CCloudsManager::MAX_VIEW_INSTANCES));
    // The lower bound keeps a layer that builds nothing, or far too little, from passing. The
    // multiplication comes before the division, so the integer arithmetic loses less than one
    // instance.
    EXPECT_GT(InstancesOf(alone), static_cast<size_t>(CCloudsManager::MAX_VIEW_INSTANCES) * 9 / 10);
}

TEST(CloudViewBudget, CloudsAreTakenNearestFirstAcrossLayersUntilOneDoesNotFit)
{
    // Two equal layers: each distance comes twice, the first layer's cloud first.
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({CumulusLayer(), CumulusLayer()});
    CCloudsManager& first = *pSystem->GetLayer(0);
    CCloudsManager& second = *pSystem->GetLayer(1);
    const OrvexVector3f vCamera(0.0f, 0.0f, 1200.0f);
    // Both layers must be culled and sorted before the count below, which works on their visible
    // lists. These run from far to near, so the nearest cloud is the last element.
    first.CullAndSort(vCamera, OrvexFrustum());
    second.CullAndSort(vCamera, OrvexFrustum());
    const std::vector<CCloudsManager::SCloud*>& visible = first.GetVisibleClouds();
    // Two clouds of each layer are used up by the cases; a third must remain for the budget of 2 *
    // n0 + 2 * n1 to still count as cut.
    ASSERT_GE(visible.size(), 3u);
    const int64_t n0 = first.GetDrawnParticleCount(*visible[visible.size() - 1]); // the nearest
    const int64_t n1 = first.GetDrawnParticleCount(*visible[visible.size() - 2]);
    ASSERT_GT(n0, 0);
    ASSERT_GT(n1, 0);
    struct SCase
    {
        int64_t m_iBudget;
        size_t m_uFirst;
        size_t m_uSecond;
        bool m_bCut;
    };
    // The clouds come in the order n0, n0, n1, n1, alternating between the layers. If n0 were 10
    // and n1 were 8, a budget of 28 would take 10 + 10 + 8, which is two clouds of the first layer
    // and one of the second. A budget of 19 would stop after the first 10: the second layer's 10
    // does not fit, and the 8 behind it is not tried in its place.
    const SCase cases[] = {
        {0, 0, 0, true},
        {n0 - 1, 0, 0, true},
        {n0, 1, 0, true},
        {2 * n0 - 1, 1, 0, true},
        {2 * n0, 1, 1, true},
        {2 * n0 + n1, 2, 1, true},
        {2 * n0 + 2 * n1, 2, 2, true},
        {int64_t(1) << 40, visible.size(), visible.size(), false},
    };
    for (const SCase& c : cases)
    {
        // Starts as the opposite of the expected value, so the case fails if the call leaves it
        // unwritten.
        bool bCut = !c.m_bCut;
        const std::vector<size_t> vKept = CCloudsManager::CountNearestWithin({&first, &second}, c.m_iBudget, bCut);
        ASSERT_EQ(vKept.size(), 2u);
        EXPECT_EQ(vKept[0], c.m_uFirst) << "budget " << c.m_iBudget;
        EXPECT_EQ(vKept[1], c.m_uSecond) << "budget " << c.m_iBudget;
        EXPECT_EQ(bCut, c.m_bCut) << "budget " << c.m_iBudget;
    }
}

TEST(CloudViewBudget, KeepingTheNearestCloudsBuildsThemFarToNearAndLeavesTheRestOutOfTheDraw)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({CumulusLayer()});
    CCloudsManager& layer = *pSystem->GetLayer(0);
    // With all particles in the near model's list, a cloud's start index there equals the particle
    // count of the clouds built before it.
    layer.m_fLod1Distance = layer.m_fLod2Distance = 1e12f; // every particle near
    const OrvexVector3f vCamera(0.0f, 0.0f, 1200.0f);
    layer.CullAndSort(vCamera, OrvexFrustum());
    // A copy, because building the nearest clouds shortens the layer's own list.
    const std::vector<CCloudsManager::SCloud*> all = layer.GetVisibleClouds();
    ASSERT_GE(all.size(), 3u);
    layer.BuildNearestInstances(2, vCamera);
    ASSERT_EQ(layer.GetVisibleClouds().size(), 2u);
    EXPECT_EQ(layer.GetVisibleClouds()[0], all[all.size() - 2]) << "far to near";
    EXPECT_EQ(layer.GetVisibleClouds()[1], all[all.size() - 1]);
    const CCloudsManager::SCloud& nearest = *all[all.size() - 1];
    // The farther of the two is built first, so if it has 12 particles the nearest one starts at
    // index 12.
    EXPECT_EQ(nearest.m_aiInstanceStart[CCloudsManager::MODEL_NEAR], layer.GetDrawnParticleCount(*all[all.size() - 2]));
    EXPECT_EQ(InstancesOf(layer), static_cast<size_t>(layer.GetDrawnParticleCount(*all[all.size() - 2]) +
                                                      layer.GetDrawnParticleCount(nearest)));
    // Asking for more than there are keeps them all.
    layer.CullAndSort(vCamera, OrvexFrustum());
    // The list was cut to two clouds above, so it had to be culled again to hold them all before
    // this call.
    layer.BuildNearestInstances(all.size() + 5, vCamera);
    EXPECT_EQ(layer.GetVisibleClouds().size(), all.size());
}
