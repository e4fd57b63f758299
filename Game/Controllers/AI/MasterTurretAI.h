// The mission's one hand-out of targets to the AI turrets. Its update walks the turret
// controllers that wait for a target, at most MAX_SERVED_PER_FRAME of them a frame, and offers
// each first the players' planes, then every plane of the mission; the first the controller can
// see and is allowed to shoot at becomes its target. Controllers not served this frame come
// first in the next one, then those that found nothing; a controller whose turret is destroyed
// leaves the list. The controllers reach the one living
// master through GetInstance. It owns none of them; a controller that goes leaves its lists.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAITurretController;
class CInteractiveObject;
class IObjectAccess;

class CMasterTurretAI
{
public:
    static constexpr int32_t MAX_SERVED_PER_FRAME = 120;
    static constexpr size_t LIST_CAPACITY = 150;

    // Becomes the instance the controllers reach.
    explicit CMasterTurretAI(IObjectAccess* pObjects);
    // No longer an instance; the controllers it lists are told they stand in no list.
    virtual ~CMasterTurretAI();
    CMasterTurretAI(const CMasterTurretAI&) = delete;
    CMasterTurretAI& operator=(const CMasterTurretAI&) = delete;

    // The living master (the newest), or null.
    static CMasterTurretAI* GetInstance();
    // Takes a controller that goes out of the lists of every living master.
    static void ForgetEverywhere(CAITurretController* pController);

    // Appends a controller that waits; one already listed is not listed again.
    void AddWaiting(CAITurretController* pController);
    // Takes the controller out of the waiting lists.
    void RemoveWaiting(CAITurretController* pController);
    // Takes a controller that goes out of every list.
    void Forget(CAITurretController* pController);
    // One round of the hand-out.
    void Update(float fDt);
    // Whether the candidate may become the controller's target: alive, not the turret's owner,
    // of another side than the owner, a flying plane, and in the turret's field of fire.
    static bool IsCandidate(CAITurretController& controller, CInteractiveObject* pCandidate);

    // Controllers waiting (the list served first next frame, then the rest).
    size_t GetWaitingCount() const;
    bool IsWaiting(const CAITurretController* pController) const;
    // The list the next round serves, in its order.
    const std::vector<CAITurretController*>& GetWaitingList() const { return m_vWaiting; }
    size_t GetControllerCount() const { return m_vKnown.size(); }
    int64_t GetEngagedCount() const { return m_iEngaged; }
    int64_t GetBurstCount() const { return m_iBursts; }
    int64_t GetLostCount() const { return m_iLost; }
    void CountEngaged() { ++m_iEngaged; }
    void CountBurst() { ++m_iBursts; }
    void CountLost() { ++m_iLost; }
    // "turret AI: 4 controllers, 3 engaged, 41 bursts, 0 lost"
    std::string Describe() const;

private:
    // Tries the players' planes (in the order given by the controller's index), then the planes.
    bool Serve(CAITurretController& controller, size_t uIndex);

    std::vector<CAITurretController*> m_vWaiting;
    std::vector<CAITurretController*> m_vStillWaiting;
    std::vector<CAITurretController*> m_vNext;
    std::vector<CAITurretController*> m_vKnown; // every controller listed since it came
    IObjectAccess* m_pObjects;                  // not owned
    bool m_bUpdating = false;
    int64_t m_iEngaged = 0;
    int64_t m_iBursts = 0;
    int64_t m_iLost = 0;
};
