// The master AI's orders that need an airport: an airport without a runway is refused (said once
// as bad input), for a single plane's take-off and landing and for a group's landing, whose
// members would otherwise each land on no runway; a group's take-off needs only the airport.
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
class CAirportsOnly : public IObjectAccess
{
public:
    CAirportsOnly() : m_Bare(1), m_Field(1), m_Group(nullptr)
    {
        m_Field.AddRunway(new CAirport::CRunway(900.0f, 40.0f, "defaultName", 1));
    }
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    IAirport* GetAirport(const char* szName) override
    {
        return std::strcmp(szName, "Bare") == 0 ? &m_Bare : std::strcmp(szName, "Field") == 0 ? &m_Field : nullptr;
    }
    IInteractiveObjectsGroup* GetGroup(const char* szName) override
    {
        return std::strcmp(szName, "Flight") == 0 ? &m_Group : nullptr;
    }

private:
    CAirport m_Bare;
    CAirport m_Field;
    CInteractiveObjectsGroup m_Group;
};

class CMasterAIAirportTest : public ::testing::Test
{
protected:
    std::unique_ptr<CVNPhysXManager> m_pPhysics = std::make_unique<CVNPhysXManager>();
    CAirportsOnly m_Objects;
    CMasterAI m_AI{&m_Objects};
};
} // namespace

TEST_F(CMasterAIAirportTest, AnAirportWithoutARunwayIsRefusedForLandingAndTakingOff)
{
    CReportCapture reports;
    m_AI.GroupLand("Flight", "Field");
    m_AI.GroupTakeOff("Flight", "Bare", "");
    EXPECT_EQ(m_AI.GetReportedNameCount(), 0u);
    EXPECT_EQ(reports.Count(), 0u);

    m_AI.GroupLand("Flight", "Bare");
    m_AI.GroupLand("Flight", "Bare");
    EXPECT_EQ(m_AI.GetReportedNameCount(), 1u) << "said once";
    EXPECT_TRUE(reports.Contains("no airport with a runway named \"Bare\""));
    // The airport is checked before the plane, so a missing plane is not looked for.
    m_AI.Land("Nobody", "Bare");
    m_AI.TakeOff("Nobody", "Bare", "");
    EXPECT_EQ(m_AI.GetReportedNameCount(), 3u);
    EXPECT_FALSE(reports.Contains("no plane or group named \"Nobody\""));
    m_AI.Land("Nobody", "Field");
    EXPECT_TRUE(reports.Contains("no plane or group named \"Nobody\""));
}
