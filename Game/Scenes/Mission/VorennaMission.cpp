#include "Game/Scenes/Mission/VorennaMission.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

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
}

void CVorennaMission::DeInit()
{
    SceneAllocation::Trace("CVorennaMission::DeInit");
    CVorennaScene::DeInit();
    OrvexRunLog("mission %s ended", GetName());
}

CVorennaSplitMission::CVorennaSplitMission(const char* szSceneFileName, int32_t iSingleView)
    : CVorennaMission(szSceneFileName, 2), m_iSingleView(iSingleView)
{
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
        pGlobalData->m_session.m_gameType = GAME_TYPE_SPLIT_SCREEN;
}
