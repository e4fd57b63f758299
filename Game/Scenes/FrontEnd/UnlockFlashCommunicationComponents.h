// Two small components of the menu movies. The unlocked-planes component collects the planes
// the mission script unlocks in player 0's profile (the profile's plane-unlocked event) until
// the pause menu's movie asks for them. The platform-overlay component opens the store
// overlay's achievements and store pages and answers whether a player may use the online
// features: only a player whose controller channel has a store user that is logged on.
#pragma once

#include "Game/GlobalData/GameDataTables.h"
#include "Game/Scenes/FrontEnd/FlashCommunicationComponent.h"

#include <mutex>
#include <vector>

class CUnlockFlashCommunicationComponent : public CBaseFlashCommunicationComponent
{
public:
    static constexpr int32_t FUNCTIONS = 1;

    explicit CUnlockFlashCommunicationComponent(CVectorAnimation* pMovie);
    ~CUnlockFlashCommunicationComponent() override;

    // Answers the planes collected, each [model id, camouflage id], in unlock order, and
    // forgets them; nothing when none was collected.
    virtual void OnGetUnlockedPlanes(CVectorAnimationArgs* pArgs);
    // From the profile's event (the thread that unlocks): the plane is listed.
    virtual void OnPlaneUnlocked(EPlanes ePlane);
    size_t GetListedCount() const;

private:
    mutable std::mutex m_Mutex;
    std::vector<EPlanes> m_Planes; // under m_Mutex
};

class CXBoxArcadeCommunicationComponent : public CBaseFlashCommunicationComponent
{
public:
    static constexpr int32_t FUNCTIONS = 3;

    explicit CXBoxArcadeCommunicationComponent(CVectorAnimation* pMovie);

    void OnShowAchievements(CVectorAnimationArgs* pArgs);
    void OnShowDownloadDLCUI(CVectorAnimationArgs* pArgs);
    void OnTryAccessLiveFeature(CVectorAnimationArgs* pArgs);
};
