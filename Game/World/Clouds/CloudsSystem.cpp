/*
 * Builds one manager per cloud layer of a terrain and merges the layers' visible clouds into a
 * single far-to-near sequence for drawing. The constructor copies each description into its
 * manager and generates the layer, or keeps it empty when the description fails its check.
 * PrepareFrame must run first for each view: it culls every layer, shares one particle budget
 * among them and rewinds the cursors. TakeNextCloud then hands out the clouds one by one, with
 * PickNextCloud always holding the next one ready.
 */
#include "Game/World/Clouds/CloudsSystem.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <string>
#include <vector>

namespace
{
// Layers of sessions without the single-screen bit (split screen) hold this share of the
// particles, to keep two views' drawing affordable.
constexpr float kCloudsSplitScreenDensity = 0.45f;

// Byte order matches the shifts SetShaderConstants reads back: r 0x30, g 0x20, b 0x10, a 0xFF pack
// to 0xFF302010.
uint32_t CloudsPackColour(const OrvexColorRGBA& colour)
{
    return static_cast<uint32_t>(colour.b) | (static_cast<uint32_t>(colour.g) << 8) |
           (static_cast<uint32_t>(colour.r) << 16) | (static_cast<uint32_t>(colour.a) << 24);
}
} // namespace

CCloudsSystem::CCloudsSystem(const CVectorSimple<STerrainCloudConfig>& layers, int32_t iGameType,
                             const CloudGroundHeightFn& groundHeight, bool bDrawing)
{
    std::string sLog;
    for (int i = 0; i < layers.GetCount(); ++i)
    {
        const STerrainCloudConfig& desc = layers[i];
        SLayerEntry entry;
        entry.m_pManager = std::make_unique<CCloudsManager>(i, bDrawing);
        CCloudsManager& manager = *entry.m_pManager;
        manager.m_uDiffuseColor = CloudsPackColour(desc.m_DiffuseColor);
        manager.m_uTopLightColor = CloudsPackColour(desc.m_TopLightColor);
        manager.m_fLod1Distance = desc.m_fLod1Distance;
        manager.m_fLod2Distance = desc.m_fLod2Distance;
        manager.m_fParticleCloudScale = desc.m_fParticleCloudScale;
        manager.m_fCloudScale = desc.m_fCloudScale;
        manager.m_fCloudsAlphaAdd = desc.m_fCloudsAlphaAdd;
        manager.m_fCloudsPOW = desc.m_fCloudsPOW;
        manager.m_fCloudHeight = desc.m_fCloudHeight;
        // With a described density of 12, a single-screen session keeps 12 and any other gets 12 *
        // 0.45 = 5.4.
        manager.m_fDensity = desc.m_fDensity * ((iGameType & GAME_TYPE_SINGLE_SCREEN) ? 1.0f : kCloudsSplitScreenDensity);
        manager.SetLightDirection(desc.m_vLightDir);
        SCloudLayerParams params;
        params.m_sMaskFileName = desc.m_sMaskFileName.AsChar();
        for (int k = 0; k < 8; ++k)
            params.m_afPoints[k] = desc.m_afPoints[k];
        params.m_iCount = desc.m_iCount;
        // Drops the fraction toward zero: 850.9 becomes 850 and -3.7 becomes -3.
        params.m_iMinAltitude = CloudsTrunc(desc.m_fMinAltitude);
        params.m_iMaxAltitude = CloudsTrunc(desc.m_fMaxAltitude);
        params.m_iCloudsInGroupMin = desc.m_iCloudsInGroupMin;
        params.m_iCloudsInGroupMax = desc.m_iCloudsInGroupMax;
        params.m_fGroupScale = desc.m_fGroupScale;
        params.m_iShapeSeed = desc.m_iShapeSeed;
        params.m_iPositionSeed = desc.m_iPositionSeed;
        for (int k = 0; k < desc.m_AdditionalClouds.GetCount(); ++k)
            params.m_AdditionalClouds.push_back(desc.m_AdditionalClouds[k]);
        // A layer the system cannot make as described stays empty: bad data of the game-data
        // file, said in the run log.
        SCloudLayerFault fault;
        if (desc.Check(fault))
            manager.GenerateCloudsLayerByType(desc.m_sType.AsChar(), params, groundHeight);
        else
        {
            ORVEX_REPORT_BAD_INPUT("CCloudsSystem::CCloudsSystem", GAME_DATA_FILE_NAME,
                                   "the terrain's cloud layer %d (%.60s): %s %s; the layer stays empty", i,
                                   desc.m_sType.AsChar(), fault.m_szKey, fault.m_sWhat.c_str());
            manager.KeepEmpty(desc.m_sType.AsChar());
        }

        sLog += sLog.empty() ? "" : ", ";
        sLog += "layer " + std::to_string(i) + " " + manager.GetTypeName() + " " +
                std::to_string(manager.GetClouds().size()) + " clouds";
        // Added for cumulus by the stored type name, so a cumulus layer kept empty also reports
        // its group count.
        if (manager.GetTypeName() == "cumulus")
            sLog += " in " + std::to_string(manager.GetGroups().size()) + " groups";
        m_Layers.push_back(std::move(entry));
    }
    OrvexRunLog("clouds: %s", m_Layers.empty() ? "no cloud layers" : sLog.c_str());
    // Without a layer there is nothing to take the models and the effect from.
    if (bDrawing && !m_Layers.empty())
        CreateDrawingResources();
}

bool CCloudsSystem::IsInCloud(const OrvexAabb3d& box, int32_t iLayer)
{
    // A bad index is reported and answers false, the same answer as for a box outside the clouds.
    if (iLayer < 0 || iLayer >= GetLayerCount())
    {
        ORVEX_REPORT("CCloudsSystem::IsInCloud", "There is no cloud layer %d (%d layers)", iLayer, GetLayerCount());
        return false;
    }
    return m_Layers[static_cast<size_t>(iLayer)].m_pManager->IsInCloud(box);
}

void CCloudsSystem::PrepareFrame(const SCloudView& view)
{
    m_uFilterMask = view.m_uFilterMask;
    std::vector<CCloudsManager*> layers;
    for (SLayerEntry& entry : m_Layers)
    {
        entry.m_pManager->CullAndSort(view.m_vCamera, view.m_Frustum);
        entry.m_pManager->SetShaderConstants(view.m_fFarClip);
        layers.push_back(entry.m_pManager.get());
    }
    // The view's instances stay within its budget: the nearest clouds of all layers are built.
    bool bCut = false;
    // Needs every layer culled and sorted already, since the budget is spent nearest first across
    // all of them; hence the two separate loops.
    const std::vector<size_t> vKept = CCloudsManager::CountNearestWithin(layers, CCloudsManager::MAX_VIEW_INSTANCES, bCut);
    for (size_t l = 0; l < m_Layers.size(); ++l)
    {
        // Cuts the visible list down to the kept clouds, so cursor 0 is the layer's farthest cloud
        // that has instances.
        m_Layers[l].m_pManager->BuildNearestInstances(vKept[l], view.m_vCamera);
        m_Layers[l].m_iCursor = 0;
    }
    if (bCut)
    {
        if (m_iViewsOverBudget == 0)
            OrvexRunLog("clouds: a view holds more than %d cloud particles; its farthest clouds are left out (said once)",
                        CCloudsManager::MAX_VIEW_INSTANCES);
        ++m_iViewsOverBudget;
    }
    PickNextCloud();
}

// One step of a merge: each visible list is already sorted far to near, so comparing the clouds at
// the cursors finds the farthest one left. Squared distances 900, 400 in one layer and 625, 100 in
// another come out as 900, 625, 400, 100.
void CCloudsSystem::PickNextCloud()
{
    m_pCurrentCloud = nullptr;
    SLayerEntry* pChosen = nullptr;
    for (SLayerEntry& entry : m_Layers)
    {
        const std::vector<CCloudsManager::SCloud*>& visible = entry.m_pManager->GetVisibleClouds();
        if (entry.m_iCursor >= static_cast<int>(visible.size()))
            continue;
        CCloudsManager::SCloud* pCloud = visible[static_cast<size_t>(entry.m_iCursor)];
        // The strict comparison lets the earlier layer go first at equal distances; the null test
        // accepts the first candidate even at distance 0.
        if (!m_pCurrentCloud || pCloud->m_fDistance > m_pCurrentCloud->m_fDistance)
        {
            m_pCurrentCloud = pCloud;
            pChosen = &entry;
        }
    }
    // Only the chosen layer moves on; the others offer the same cloud again next time.
    if (pChosen)
        ++pChosen->m_iCursor;
}

// Squared distance in m², without taking the cloud. It is 0 when none is left, but also for a
// cloud right at the camera, so the end is told by a null from TakeNextCloud.
float CCloudsSystem::GetNextCloudDistance() const { return m_pCurrentCloud ? m_pCurrentCloud->m_fDistance : 0.0f; }

// Returns the cloud picked earlier and picks its successor; null once all layers are used up. The
// manager keeps ownership of the cloud.
CCloudsManager::SCloud* CCloudsSystem::TakeNextCloud()
{
    CCloudsManager::SCloud* pCloud = m_pCurrentCloud;
    PickNextCloud();
    return pCloud;
}
