// The trophy system: reports achievements to the platform through its implementation and
// queues unlocks that arrive before the platform is ready. Updated once per frame.
#pragma once

class CTrophySystem
{
public:
    CTrophySystem();
    virtual ~CTrophySystem();
    CTrophySystem(const CTrophySystem&) = delete;
    CTrophySystem& operator=(const CTrophySystem&) = delete;

    // Main thread, once per frame.
    void Update(float fDt);
};
