// The plane gallery's XML: the light's direction made unit length, each view starting again from
// the group's values, and the 96 views the table holds.
#include "Game/GlobalData/PlaneGalleryTable.h"
#include "Tests/Game/GlobalData/XmlText.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace GameDataTest;

// The light's direction is kept unit length (none when all three are 0), with w 1.
TEST(PlaneGalleryTable, TheLightDirectionIsNormalised)
{
    struct SCase
    {
        const char* m_szDir;
        float m_afExpected[4];
    };
    const SCase aCases[] = {{"x=\"3\" y=\"0\" z=\"4\"", {0.6f, 0.0f, 0.8f, 1.0f}},
                            {"x=\"0\" y=\"0\" z=\"-2\"", {0.0f, 0.0f, -1.0f, 1.0f}},
                            {"x=\"1\" y=\"1\" z=\"1\"", {0.57735026f, 0.57735026f, 0.57735026f, 1.0f}},
                            {"x=\"0\" y=\"0\" z=\"0\"", {0.0f, 0.0f, 0.0f, 1.0f}}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szDir);
        const std::string sXml = std::string("<PlaneGalleryView><LightInfo><LightDir ") + c.m_szDir +
                                 " /></LightInfo></PlaneGalleryView>";
        CXmlText xml(sXml.c_str());
        std::unique_ptr<SPlaneGalleryTable> spTable(new SPlaneGalleryTable);
        spTable->ReadXml(xml.Root());
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(spTable->m_afLightDir[i], c.m_afExpected[i]) << i;
    }
}

// Each view starts from the group's values with its camera height and depth at 0 and no plane,
// never from the view before it.
TEST(PlaneGalleryTable, EachViewStartsAgainFromTheGroup)
{
    CXmlText xml("<PlaneGalleryView><PlaneViewGroup cameraDistance=\"20\" camY=\"7\" camZ=\"8\" planeEnum=\"3\">"
                 "<PlaneView planeEnum=\"5\" camY=\"1\" camZ=\"2\" cameraDistance=\"30\" planeYaw=\"45\" />"
                 "<PlaneView />"
                 "</PlaneViewGroup></PlaneGalleryView>");
    std::unique_ptr<SPlaneGalleryTable> spTable(new SPlaneGalleryTable);
    spTable->ReadXml(xml.Root());
    ASSERT_EQ(spTable->m_iViewCount, 2);
    EXPECT_FLOAT_EQ(spTable->m_DefaultView.m_fCamY, 7.0f);
    EXPECT_EQ(spTable->m_DefaultView.m_iPlaneEnum, 3);
    struct SView
    {
        int32_t m_iPlane;
        float m_fCamY;
        float m_fCamZ;
        float m_fDistance;
        float m_fYaw;
    };
    const SView aExpected[] = {{5, 1.0f, 2.0f, 30.0f, 45.0f}, {PLANE_NONE, 0.0f, 0.0f, 20.0f, 14.0f}};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const SPlaneGalleryView& view = spTable->m_aViews[i];
        EXPECT_EQ(view.m_iPlaneEnum, aExpected[i].m_iPlane);
        EXPECT_FLOAT_EQ(view.m_fCamY, aExpected[i].m_fCamY);
        EXPECT_FLOAT_EQ(view.m_fCamZ, aExpected[i].m_fCamZ);
        EXPECT_FLOAT_EQ(view.m_fCameraDistance, aExpected[i].m_fDistance);
        EXPECT_FLOAT_EQ(view.m_fPlaneYaw, aExpected[i].m_fYaw);
        EXPECT_FLOAT_EQ(view.m_fMinDistance, 5.0f);
        EXPECT_FLOAT_EQ(view.m_fAirScrewRotationSpeed, 90.0f);
    }
}

// The table holds 96 views: the 97th and later are reported and left out.
TEST(PlaneGalleryTable, ViewsBeyondTheNinetySixthAreLeftOut)
{
    struct SCase
    {
        int m_iViews;
        int32_t m_iRead;
        bool m_bReported;
    };
    const SCase aCases[] = {{95, 95, false}, {96, 96, false}, {97, 96, true}, {200, 96, true}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_iViews);
        std::string sXml = "<PlaneGalleryView><PlaneViewGroup>";
        for (int i = 0; i < c.m_iViews; ++i)
            sXml += "<PlaneView planeEnum=\"" + std::to_string(i) + "\" />";
        sXml += "</PlaneViewGroup><DecalsCount wing=\"4\" /></PlaneGalleryView>";
        CXmlText xml(sXml.c_str());
        std::unique_ptr<SPlaneGalleryTable> spTable(new SPlaneGalleryTable);
        CReportCapture reports;
        spTable->ReadXml(xml.Root());
        EXPECT_EQ(spTable->m_iViewCount, c.m_iRead);
        EXPECT_EQ(spTable->m_aViews[c.m_iRead - 1].m_iPlaneEnum, c.m_iRead - 1);
        EXPECT_EQ(spTable->m_iWingDecals, 4) << "what follows the views is still read";
        EXPECT_EQ(reports.Contains("more than 96 PlaneView elements"), c.m_bReported);
    }
}
