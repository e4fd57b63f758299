// Screen dirt over the sample textures: the switch of the kill camera (no first oil while
// suspended, clearing the screen keeps the sprites for reuse), the cap of 100 drops and the
// restart of an expired one, the process-wide oil cooldown counted down by two managers, a
// drop outside the screen expiring, a missing texture reported with its sprite hidden, and the
// dirt names.
#include "Game/VNManagers/DirtManager/DirtManager.h"

#include "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Each test gets a running engine and a temporary folder of sample textures that Vision::File
// searches. The folder must be added before a manager loads its sprites; the test for missing
// textures takes it away first.
class CDirtManagerTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        CreateEngine();
        std::string sError;
        ASSERT_TRUE(SampleModels::WriteAll(m_Data.String(), sError)) << sError;
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        // The cooldown is shared by all managers and outlives them, so a splash from an earlier
        // test could still be blocking oil here. Resetting it makes the tests independent of their
        // order.
        CDirtOil::SetCooldown(0.0f);
    }
    void TearDown() override
    {
        Vision::File.RemoveDataDirectory(m_Data.String().c_str());
        CEngineFixture::TearDown();
    }

    TestSupport::CTemporaryFolder m_Data{"dirt"};
};
} // namespace

TEST_F(CDirtManagerTest, WhileSuspendedNoFirstOilIsMadeAndClearingHidesEverySpriteForReuse)
{
    CDirtManager dirt(nullptr, 1);
    dirt.AddDirt(EDT_DROP);
    // Here true means suspended: it keeps new oil away while earth still comes. Passing false ends
    // the suspension and also clears the screen.
    dirt.SetEnabled(true);
    EXPECT_EQ(dirt.GetActiveCount(EDT_DROP), 1) << "suspending leaves what is there";
    dirt.AddDirt(EDT_OIL);
    dirt.AddDirt(EDT_EARTH);
    EXPECT_EQ(dirt.GetCreatedCount(EDT_OIL), 0);
    EXPECT_EQ(dirt.GetActiveCount(EDT_EARTH), 1);
    ASSERT_TRUE(dirt.GetActive()[1]->GetSprite()->IsVisible());

    dirt.SetEnabled(false);
    for (EDirtType eType : {EDT_DROP, EDT_EARTH, EDT_OIL, EDT_MOSQUITO})
        EXPECT_EQ(dirt.GetActiveCount(eType), 0) << eType;
    // The drop and the earth went from active to free; the oil was refused before a sprite was
    // made, so there are 2 and not 3.
    EXPECT_EQ(dirt.GetFreeCount(), 2);
    dirt.AddDirt(EDT_EARTH);
    EXPECT_EQ(dirt.GetCreatedCount(EDT_EARTH), 1) << "the kept earth is restarted";
    EXPECT_EQ(dirt.GetStartedCount(EDT_EARTH), 2);
    EXPECT_TRUE(dirt.GetActive()[0]->GetSprite()->IsVisible());
    dirt.AddDirt(EDT_OIL);
    EXPECT_EQ(dirt.GetActiveCount(EDT_OIL), 1) << "no longer suspended, oil comes";
    dirt.AddDirt(EDT_OIL);
    EXPECT_EQ(dirt.GetCreatedCount(EDT_OIL), 1) << "one oil sprite at most";
}

TEST_F(CDirtManagerTest, TheHundredAndFirstDropWaitsForAnExpiredOne)
{
    CDirtManager dirt(nullptr, 1);
    // Runs 101 times, one more than the cap. The surplus request is neither queued nor counted as
    // a start, which is why the restart below brings the started count to 101 and not 102.
    for (int i = 0; i < CDirtManager::MAX_DROPS + 1; ++i)
        dirt.AddDirt(EDT_DROP);
    EXPECT_EQ(dirt.GetCreatedCount(EDT_DROP), 100);
    EXPECT_EQ(dirt.GetActiveCount(EDT_DROP), 100);
    // Every drop lives 1 to 5 s (or less, blown off the screen).
    dirt.Update(5.5f);
    EXPECT_EQ(dirt.GetActiveCount(EDT_DROP), 0);
    EXPECT_EQ(dirt.GetFreeCount(), 100);
    dirt.AddDirt(EDT_DROP);
    EXPECT_EQ(dirt.GetCreatedCount(EDT_DROP), 100);
    EXPECT_EQ(dirt.GetStartedCount(EDT_DROP), 101);
    const CBaseDirt* pDrop = dirt.GetActive()[0];
    EXPECT_TRUE(pDrop->GetSprite()->IsVisible());
    EXPECT_GE(pDrop->GetLifetime(), 1.0f);
    EXPECT_LE(pDrop->GetLifetime(), 5.0f);
    EXPECT_FLOAT_EQ(pDrop->GetRemaining(), pDrop->GetLifetime());
}

TEST_F(CDirtManagerTest, ADropBeyondTheScreensEdgeExpiresAtItsFirstUpdate)
{
    CDirtManager dirt(nullptr, 1);
    dirt.AddDirt(EDT_DROP);
    CBaseDirt* pDrop = dirt.GetActive()[0];
    // Positions are measured from the centre of the screen, so half the width is the right edge
    // and one more is just outside. The 0.01 s step is far below the shortest lifetime of 1 s, so
    // the position alone causes the expiry.
    pDrop->GetSprite()->SetPosition(pDrop->GetScreenWidth() * 0.5f + 1.0f, 0.0f);
    dirt.Update(0.01f);
    EXPECT_EQ(dirt.GetActiveCount(EDT_DROP), 0);
    // The pointer stays usable after the expiry because the manager keeps the object for reuse.
    EXPECT_FALSE(pDrop->GetSprite()->IsVisible());
}

TEST_F(CDirtManagerTest, ASecondOilSplashWithinTheSharedCooldownShowsNothing)
{
    CDirtManager first(nullptr, 1);
    CDirtManager second(nullptr, 2);
    first.AddDirt(EDT_OIL);
    EXPECT_FLOAT_EQ(CDirtOil::GetCooldown(), 1.0f);
    first.Update(0.5f);
    const CDirtOil* pFirst = static_cast<const CDirtOil*>(first.GetActive()[0]);
    EXPECT_EQ(pFirst->GetVisibleDropCount(), CDirtOil::DROPS) << "all 30 appear within 0.3 s";
    // About 0.5 s of the cooldown is left, yet the splash still enters the active list and stays
    // there until the next update.
    second.AddDirt(EDT_OIL);
    ASSERT_EQ(second.GetActiveCount(EDT_OIL), 1);
    second.Update(0.01f);
    EXPECT_EQ(second.GetActiveCount(EDT_OIL), 0) << "it expires at the next update";
    EXPECT_EQ(second.GetFreeCount(), 1);
    // Both managers count the cooldown down: 0.5 + 0.01 + 0.5 s.
    second.Update(0.5f);
    // 1.0 - 0.5 - 0.01 - 0.5 = -0.01: the value runs below zero and is not held there. The last
    // step counts although second has no active dirt by then.
    EXPECT_LT(CDirtOil::GetCooldown(), 0.0f);
    second.AddDirt(EDT_OIL);
    second.Update(0.5f);
    EXPECT_EQ(second.GetActiveCount(EDT_OIL), 1);
    EXPECT_EQ(static_cast<const CDirtOil*>(second.GetActive()[0])->GetVisibleDropCount(), CDirtOil::DROPS);
    // The drops of a splash lie round the centre within the ellipse's radii, mostly apart
    // (where the bounded draws ran out the last draw stands).
    const CDirtOil* pOil = static_cast<const CDirtOil*>(second.GetActive()[0]);
    // Counts pairs, not drops: with j below i each of the 435 pairs of 30 drops is looked at once,
    // and fewer than 30 may be too close.
    int iClose = 0;
    for (int i = 0; i < CDirtOil::DROPS; ++i)
    {
        const OrvexVector2f a = pOil->GetDropSprite(i)->GetPosition();
        EXPECT_LE(std::fabs(a.x), 600.0f) << i;
        EXPECT_LE(std::fabs(a.y), 400.0f) << i;
        for (int j = 0; j < i; ++j)
        {
            const OrvexVector2f b = pOil->GetDropSprite(j)->GetPosition();
            iClose += std::hypot(a.x - b.x, a.y - b.y) < CDirtOil::MIN_DROP_DISTANCE ? 1 : 0;
        }
    }
    EXPECT_LT(iClose, CDirtOil::DROPS);
}

TEST_F(CDirtManagerTest, ATextureThatDoesNotLoadIsReportedAndItsSpriteStaysHidden)
{
    Vision::File.RemoveDataDirectory(m_Data.String().c_str());
    CReportCapture reports;
    CDirtManager dirt(nullptr, 1);
    dirt.AddDirt(EDT_DROP);
    dirt.AddDirt(EDT_OIL);
    EXPECT_TRUE(reports.Contains("rain_drops.dds"));
    EXPECT_TRUE(reports.Contains("oil_drops.dds"));
    const CBaseDirt* pDrop = dirt.GetActive()[0];
    EXPECT_FALSE(pDrop->HasImage());
    EXPECT_FALSE(pDrop->GetSprite()->IsVisible());
    // A texture coordinate worked out from the size of an image that did not load could become
    // infinite or NaN; the loop checks m_fU for that.
    CVertexBuffer* pVertices = pDrop->GetSprite()->GetVertexBuffer();
    for (int i = 0; i < pVertices->GetVertexCount(); ++i)
    {
        EXPECT_TRUE(std::isfinite(pVertices->GetVertexForWrite(i).m_fU)) << i;
    }
    // With the texture, 0.5 s would be enough for all 30 drops to appear, so the 0 comes from the
    // missing image and not from too little time.
    dirt.Update(0.5f);
    EXPECT_EQ(static_cast<const CDirtOil*>(dirt.GetActive()[1])->GetVisibleDropCount(), 0);
}

TEST_F(CDirtManagerTest, DirtNamesAreExact)
{
    struct SCase
    {
        const char* m_szName;
        EDirtType m_eType;
    };
    // Matching is case-sensitive, and a wrong spelling, an empty text and null all give EDT_COUNT,
    // which stands for no type. Passing that value on to AddDirt, as below, is reported and adds
    // nothing.
    const SCase aCases[] = {{"EDT_DROP", EDT_DROP},   {"EDT_EARTH", EDT_EARTH}, {"EDT_OIL", EDT_OIL},
                            {"EDT_MOSQUITO", EDT_MOSQUITO}, {"edt_oil", EDT_COUNT}, {"", EDT_COUNT},
                            {nullptr, EDT_COUNT}};
    for (const SCase& test : aCases)
        EXPECT_EQ(CDirtManager::GetDirtTypeByName(test.m_szName), test.m_eType) << (test.m_szName ? test.m_szName : "null");
    CReportCapture reports;
    CDirtManager dirt(nullptr, 1);
    dirt.AddDirt(EDT_COUNT);
    EXPECT_TRUE(reports.Contains("Unknown dirt type"));
    EXPECT_EQ(dirt.GetActive().size(), 0u);
}
