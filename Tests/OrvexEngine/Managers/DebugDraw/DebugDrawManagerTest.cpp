#include "OrvexEngine/Implementation/Managers/DebugDraw/DebugDrawManagerImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A primitive that logs what is done to it.
class CLoggedPrimitive : public CDebugPrimitive
{
public:
    CLoggedPrimitive(const char* szName, float fLifetime, std::vector<std::string>& vLog)
        : CDebugPrimitive(fLifetime), m_sName(szName), m_vLog(vLog)
    {
    }
    ~CLoggedPrimitive() override { m_vLog.push_back("delete " + m_sName); }
    void Build() override { m_vLog.push_back("build " + m_sName); }
    void Draw() override { m_vLog.push_back("draw " + m_sName); }
    void Age(float fDt) override
    {
        m_vLog.push_back("age " + m_sName + " " + std::to_string(fDt).substr(0, 4));
        CDebugPrimitive::Age(fDt);
    }

private:
    std::string m_sName;
    std::vector<std::string>& m_vLog;
};

TEST(CDebugDrawManagerTest, ExpiredPrimitivesGoTheLastTakingTheirPlace)
{
    std::vector<std::string> vLog;
    CDebugDrawManagerImpl manager;
    manager.AddPrimitive(new CLoggedPrimitive("a", -1.0f, vLog));
    manager.AddPrimitive(new CLoggedPrimitive("b", 1.0f, vLog));
    manager.AddPrimitive(new CLoggedPrimitive("c", -0.5f, vLog));
    EXPECT_EQ(vLog, (std::vector<std::string>{"build a", "build b", "build c"}));
    vLog.clear();

    manager.Update(0.25f);
    // a goes, c takes place 0 and goes too, then b is drawn and aged.
    EXPECT_EQ(vLog, (std::vector<std::string>{"delete a", "delete c", "draw b", "age b 0.25"}));
    EXPECT_EQ(manager.GetPrimitiveCount(), 1);
}

TEST(CDebugDrawManagerTest, APrimitiveLivesUntilItsTimeIsBelowZero)
{
    std::vector<std::string> vLog;
    CDebugDrawManagerImpl manager;
    manager.AddPrimitive(new CLoggedPrimitive("a", 0.5f, vLog));
    manager.Update(0.5f); // time left 0: still drawn next frame
    EXPECT_EQ(manager.GetPrimitiveCount(), 1);
    manager.Update(0.1f);
    EXPECT_EQ(manager.GetPrimitiveCount(), 1);
    manager.Update(0.1f);
    EXPECT_EQ(manager.GetPrimitiveCount(), 0);
}

TEST(CDebugDrawManagerTest, RemoveAllAndTheDestructorDeleteEveryPrimitive)
{
    std::vector<std::string> vLog;
    {
        CDebugDrawManagerImpl manager;
        manager.AddPrimitive(new CLoggedPrimitive("a", 1.0f, vLog));
        manager.RemoveAll();
        EXPECT_EQ(manager.GetPrimitiveCount(), 0);
        manager.AddPrimitive(new CLoggedPrimitive("b", 1.0f, vLog));
    }
    EXPECT_EQ(vLog, (std::vector<std::string>{"build a", "delete a", "build b", "delete b"}));
}
} // namespace
