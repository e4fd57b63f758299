// The game's scene objects of a scene loaded where there is no game data (a tool or a test
// without it, or after the program's end has destroyed it): each object that is made from a
// game-data record is refused with one line naming it, its fields are read in place, and the
// rest of the scene loads.
#include "Tests/Game/VNEnginePlugin/SceneNativesFixture.h"

#include "Game/GlobalData/GlobalDataTestAccess.h"
#include "Game/VNEnginePlugin/NativeVN_Vehicles.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CNativesWithoutGameDataTest : public CSceneNativesFixture
{
protected:
    void SetUp() override
    {
        CSceneNativesFixture::SetUp();
        // Made if it was not yet, then destroyed: no later call makes it again.
        CGlobalData::GetInstance();
        CGlobalData::DestroyInstance();
    }
    void TearDown() override
    {
        // The tests after this one have game data again.
        GlobalDataTestAccess::AllowRecreation();
        EXPECT_NE(CGlobalData::GetInstance(), nullptr);
        CSceneNativesFixture::TearDown();
    }
};
} // namespace

TEST_F(CNativesWithoutGameDataTest, EachObjectMadeFromARecordIsRefusedWithOneLineAndTheSceneLoads)
{
    ASSERT_EQ(CGlobalData::GetInstance(), nullptr);
    const struct
    {
        const char* m_szElement;
        const char* m_szNative;
    } aCases[] = {
        {"<GroundVehicle name=\"X\" type=\"0\"/>", "CNativeVN_BaseVehicle"},
        {"<AirVehicle name=\"X\" type=\"0\"/>", "CNativeVN_BaseAirVehicle"},
        {"<Ship name=\"X\" type=\"0\"/>", "CNativeVN_BaseShip"},
        {"<Building name=\"X\" type=\"0\"/>", "CNativeVN_BaseBuilding"},
        {"<Plane name=\"X\" type=\"3\" mounts=\"0 1\"/>", "CNativeVN_BasePlane"},
        {"<Plane name=\"X\" type=\"3\" slot=\"1\"/>", "CNativeVN_BasePlane"},
        {"<Plane name=\"X\" type=\"3\" slot=\"2\"/>", "CNativeVN_BasePlane"},
    };
    for (const auto& test : aCases)
    {
        SCOPED_TRACE(test.m_szElement);
        CReportCapture reports;
        ASSERT_TRUE(LoadScene(std::string(test.m_szElement) + "<WayPoint name=\"After\"/>"));
        int iLines = 0;
        for (const CReportCapture::SReport& report : reports.Reports())
            if (report.m_sMessage.find("there is no game data") != std::string::npos)
            {
                ++iLines;
                EXPECT_NE(report.m_sMessage.find(std::string(test.m_szNative) + " 'X'"), std::string::npos)
                    << report.m_sMessage;
            }
        EXPECT_EQ(iLines, 1);
        const CEditorObjectsContainerBase* apContainers[] = {
            m_pPlugin->GetGroundVehicleContainer(), m_pPlugin->GetAirVehicleContainer(), m_pPlugin->GetShipContainer(),
            m_pPlugin->GetBuildingContainer(), m_pPlugin->GetPlaneContainer()};
        for (const CEditorObjectsContainerBase* pContainer : apContainers)
            for (int i = 0; i < pContainer->GetCount(); ++i)
                EXPECT_EQ(pContainer->GetEditorObject(i)->GetObject(), nullptr);
        EXPECT_EQ(m_pPlugin->GetWayPointContainer()->GetCount(), 1) << "what follows is read in place";
        UnloadScene();
        EXPECT_EQ(GetOrvexEnginePlugin()->GetEditorObjectsCount(), 0) << "nothing stays";
    }
    EXPECT_TRUE(CNativeVN_BasePlane::ChooseMounts(3, {0, 1}).empty()) << "no record to place the kinds on";
}
