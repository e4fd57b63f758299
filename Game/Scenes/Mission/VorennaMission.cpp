#include "Game/Scenes/Mission/VorennaMission.h"

#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/Trains/TerrainTrain.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "Game/Objects/VNIntObjectGroupTree.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/World/VorennaWorld.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <new>

CVorennaMission::CVorennaMission(const char* szSceneFileName, int32_t iPlayersCount)
    : CVorennaScene(szSceneFileName, iPlayersCount)
{
}

void CVorennaMission::Init()
{
    SceneAllocation::Trace("CVorennaMission::Init");
    CVorennaScene::Init();
    if (IsStartStopped())
        return;
    // The wingmen: every member of "Wingmen" is marked as a wingman, an enabled one also as
    // enabled. Their damage factors come with the difficulty settings.
    if (IInteractiveObjectsGroup* pWingmen = GetWingmenGroup())
        for (int i = 0; i < pWingmen->GetMemberCount(); ++i)
            if (CInteractiveObject* pMember = pWingmen->GetMember(i))
            {
                pMember->GetDesc().m_uFlags |= WINGMAN_FLAG;
                if (pMember->IsEnabled())
                    pMember->GetDesc().m_uFlags |= ENABLED_WINGMAN_FLAG;
            }
    OrvexRunLog("%s", DescribeObjects().c_str());
    for (CBasePlane* pTyped : m_Planes.GetObjects())
        if (auto* pPlane = dynamic_cast<CBasePlane*>(AsInteractiveObject(pTyped)))
            if (const CPlaneShapeModel_XPW* pModel = pPlane->GetShapeModelImpl())
            {
                const OrvexString* pName = pPlane->GetName();
                const char* szType = GetPlaneName(pPlane->GetPlaneType());
                OrvexRunLog("plane %s (%s) model: %s", pName ? pName->AsChar() : "?", szType ? szType : "?",
                            pModel->Describe().c_str());
            }
}

void CVorennaMission::CreateSceneObjects()
{
    CVorennaScene::CreateSceneObjects();
    const STerrainDesc* pTerrain = WorldTerrainDesc();
    if (!pTerrain)
        return;
    IInteractiveObjectsGroup* pRoot = GetGroup(CVNIntObjectGroupTree::ROOT_NAME);
    const char* szSource = pTerrain->m_sName.IsEmpty() ? "the mission's terrain" : pTerrain->m_sName.AsChar();
    for (int i = 0; i < pTerrain->m_Trains.GetCount(); ++i)
    {
        CTrainCarriege* pHead = CreateTerrainTrain(pTerrain->m_Trains[i], szSource);
        if (!pHead)
            continue;
        if (CBulletFabric* pFabric = GetBulletFabric())
            pHead->GetWeaponFiredEvent().Add(pFabric, &CBulletFabric::Fire);
        if (!AddTrainCarriege(pHead, pHead))
        {
            delete pHead;
            continue;
        }
        if (auto* pGroup = dynamic_cast<CInteractiveObjectsGroup*>(pRoot))
            pGroup->AddObject(pHead, true);
        pHead->SetGroup(pRoot);
        for (int j = 0; j < pHead->GetCarriageCount(); ++j)
            pHead->GetCarriage(j)->SetGroup(pRoot);
    }
}

void CVorennaMission::DeInit()
{
    SceneAllocation::Trace("CVorennaMission::DeInit");
    // What moved is said while the trains still exist.
    LogWhatMoved();
    if (CObjectColection<CTrainCarriege>* pTrains = GetTrainCarrieges())
        for (int i = 0; i < pTrains->GetCount(); ++i)
            delete pTrains->GetAt(i);
    CVorennaScene::DeInit();
    OrvexRunLog("mission %s ended", GetName());
}

CVorennaSplitMission::CVorennaSplitMission(const char* szSceneFileName, int32_t iSingleView)
    : CVorennaMission(szSceneFileName, 2), m_iSingleView(iSingleView)
{
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
        pGlobalData->m_session.m_gameType = GAME_TYPE_SPLIT_SCREEN;
}

void CVorennaMission::RestartMission()
{
    CVorennaScene::RestartMission();
    ChangeSceneBehindCurtain(new (std::nothrow) CVorennaMission(GetName(), GetPlayersCount()));
}

void CVorennaMission::RestartFromCheckpoint()
{
    CVorennaScene::RestartFromCheckpoint();
    ChangeSceneBehindCurtain(new (std::nothrow) CVorennaMission(GetName(), GetPlayersCount()));
}

void CVorennaSplitMission::RestartMission()
{
    CVorennaScene::RestartMission();
    ChangeSceneBehindCurtain(new (std::nothrow) CVorennaSplitMission(GetName(), m_iSingleView));
}

void CVorennaSplitMission::RestartFromCheckpoint()
{
    CVorennaScene::RestartFromCheckpoint();
    ChangeSceneBehindCurtain(new (std::nothrow) CVorennaSplitMission(GetName(), m_iSingleView));
}
