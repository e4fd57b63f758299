// The tutorial pop-ups of a campaign mission: the pause menu's small second movie that shows
// the tutorials the mission script asks for, one at a time. The movie, its pictures and the
// showing come with the front end; until then the menu keeps the ids asked for, in order.
// Owned by the pause menu. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CTutorialMenu
{
public:
    CTutorialMenu() = default;

    // The tutorial is waiting to be shown; any id is accepted.
    void QueueTutorial(int32_t iTutorial) { m_Queued.push_back(iTutorial); }
    const std::vector<int32_t>& GetQueuedTutorials() const { return m_Queued; }

private:
    std::vector<int32_t> m_Queued;
};
