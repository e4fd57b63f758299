// The state layer of the mission scene: the mission's state machine, its leave code and the
// pause freeze. The states come with their own work; until then the layer keeps the nesting of
// the chain (the pause-menu layer's Init before its own start, its own clean-up before the
// pause-menu layer's DeInit) and says a campaign mission's game type.
#pragma once

#include "Game/Scenes/BaseScene/VorennaSceneBaseGameMenu.h"

#include <cstdint>

class CVorennaSceneBaseStateProcessing : public CVorennaSceneBaseGameMenu
{
public:
    // How the mission was left: 0 not left, 1 next scene, 2 quit, 3 restart.
    enum ELeaveCode : int32_t
    {
        LEAVE_NONE = 0,
        LEAVE_NEXT_SCENE = 1,
        LEAVE_QUIT = 2,
        LEAVE_RESTART = 3,
    };

    using CVorennaSceneBaseGameMenu::CVorennaSceneBaseGameMenu;

    void Init() override
    {
        SceneAllocation::Trace("CVorennaSceneBaseStateProcessing::Init");
        CVorennaSceneBaseGameMenu::Init();
    }
    void DeInit() override
    {
        SceneAllocation::Trace("CVorennaSceneBaseStateProcessing::DeInit");
        CVorennaSceneBaseGameMenu::DeInit();
    }
    virtual int32_t GetGameType() const { return 1; }
    int32_t GetLeaveCode() const { return m_iLeaveCode; }

protected:
    int32_t m_iLeaveCode = LEAVE_NONE;
};
