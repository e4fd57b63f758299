// A stand-in engine object that keeps the time scale it is given, for the tests of the game's
// pace (the slow motions of a player's death and of ace mode). It is the process's engine while
// it exists.
#pragma once

#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"

namespace PlayerTest
{
class CPaceTestEngine : public ManagerTestSupport::CTestEngine
{
public:
    void SetTimeScale(float fScale) override { m_fScale = fScale; }
    float GetTimeScale() const override { return m_fScale; }

private:
    float m_fScale = 1.0f;
};
} // namespace PlayerTest
