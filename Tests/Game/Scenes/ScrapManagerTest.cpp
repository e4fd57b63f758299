// The scrap manager's keeping of fallen pieces: falling pieces updated until they settle, the
// newest 50 settled pieces kept, older ones and any on a runway removed once out of view and
// hanging on nothing, every piece deleted with the manager.
#include "Game/Scenes/BaseScene/ScrapManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A piece whose state the test sets; it counts its updates and tells the test when deleted.
class CScrapTestPiece : public IScrap
{
public:
    explicit CScrapTestPiece(int* piDeleted) : m_piDeleted(piDeleted) {}
    ~CScrapTestPiece() override { ++*m_piDeleted; }
    void Update(float fDt) override
    {
        ++m_iUpdates;
        m_fTime += fDt;
    }
    bool IsSettled() const override { return m_bSettled; }
    bool IsAttached() const override { return m_bAttached; }
    bool IsVisible() const override { return m_bVisible; }
    OrvexVector3f GetPosition() const override { return m_vPosition; }
    bool IsInWater() const override { return m_bInWater; }

    bool m_bSettled = true;
    bool m_bAttached = false;
    bool m_bVisible = false;
    bool m_bInWater = false;
    OrvexVector3f m_vPosition;
    int m_iUpdates = 0;
    float m_fTime = 0.0f;

private:
    int* m_piDeleted;
};

// The runway of the test: x above 1000.
bool ScrapTestRunway(const OrvexVector3f& v) { return v.x > 1000.0f; }

class CScrapManagerTest : public testing::Test
{
protected:
    CScrapTestPiece* Add(bool bSettled = true, bool bVisible = false)
    {
        auto* pPiece = new CScrapTestPiece(&m_iDeleted);
        pPiece->m_bSettled = bSettled;
        pPiece->m_bVisible = bVisible;
        m_Manager.AddScrap(pPiece);
        return pPiece;
    }
    int m_iDeleted = 0;
    CScrapManager_XPW m_Manager{&ScrapTestRunway};
};
} // namespace

TEST_F(CScrapManagerTest, AFallingPieceIsUpdatedUntilItSettlesAndThenKept)
{
    CScrapTestPiece* pPiece = Add(false);
    m_Manager.Update(0.1f);
    m_Manager.Update(0.1f);
    EXPECT_EQ(pPiece->m_iUpdates, 2);
    EXPECT_EQ(m_Manager.GetFallingCount(), 1);
    pPiece->m_bSettled = true;
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Manager.GetFallingCount(), 0);
    ASSERT_EQ(m_Manager.GetSettledCount(), 1);
    EXPECT_FALSE(m_Manager.IsRemovable(0));
    for (int i = 0; i < 5; ++i)
        m_Manager.Update(0.1f);
    EXPECT_EQ(pPiece->m_iUpdates, 8) << "a settled piece is still updated";
    EXPECT_EQ(m_iDeleted, 0) << "alone and off the runway it stays";
    m_Manager.AddScrap(nullptr);
    EXPECT_EQ(m_Manager.GetAddedCount(), 1);
}

// The 51st settled piece makes the oldest removable: while in view it stays and is updated,
// out of view it goes at the next update; the newest 50 stay out of view too.
TEST_F(CScrapManagerTest, TheFiftyFirstSettledPieceMakesTheOldestGoOnceOutOfView)
{
    std::vector<CScrapTestPiece*> pieces;
    for (int i = 0; i < CScrapManager_XPW::MAX_SETTLED; ++i)
    {
        pieces.push_back(Add());
        m_Manager.Update(0.1f); // each settles in its own update, in order
    }
    ASSERT_EQ(m_Manager.GetSettledCount(), 50);
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_iDeleted, 0) << "50 out of view stay";
    pieces[0]->m_bVisible = true;
    pieces.push_back(Add());
    m_Manager.Update(0.1f); // settles as the 51st
    m_Manager.Update(0.1f); // the oldest is marked
    ASSERT_EQ(m_Manager.GetSettledCount(), 51);
    EXPECT_TRUE(m_Manager.IsRemovable(0));
    EXPECT_FALSE(m_Manager.IsRemovable(1));
    const int iUpdates = pieces[0]->m_iUpdates;
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_iDeleted, 0) << "in view it stays";
    EXPECT_EQ(pieces[0]->m_iUpdates, iUpdates + 1) << "and is updated";
    pieces[0]->m_bAttached = true;
    pieces[0]->m_bVisible = false;
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_iDeleted, 0) << "hanging on a carrier it stays";
    pieces[0]->m_bAttached = false;
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_iDeleted, 1);
    EXPECT_EQ(m_Manager.GetSettledCount(), 50);
    EXPECT_EQ(m_Manager.GetSettled(0), pieces[1]) << "the others keep their order";
    EXPECT_EQ(m_Manager.GetRemovedCount(), 1);
}

// A piece that settles on a runway is removable at once however few have settled.
TEST_F(CScrapManagerTest, APieceOnARunwayGoesAtOnceOutOfView)
{
    CScrapTestPiece* pOff = Add();
    CScrapTestPiece* pOn = Add(true, true);
    pOn->m_vPosition = OrvexVector3f(1500.0f, 0.0f, 0.0f);
    pOn->m_bInWater = true;
    m_Manager.Update(0.1f);
    ASSERT_EQ(m_Manager.GetSettledCount(), 2);
    int iRunway = m_Manager.GetSettled(0) == pOn ? 0 : 1;
    EXPECT_TRUE(m_Manager.IsRemovable(iRunway));
    EXPECT_FALSE(m_Manager.IsRemovable(1 - iRunway));
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_iDeleted, 0) << "still in view";
    pOn->m_bVisible = false;
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_iDeleted, 1);
    ASSERT_EQ(m_Manager.GetSettledCount(), 1);
    EXPECT_EQ(m_Manager.GetSettled(0), pOff);
    EXPECT_EQ(m_Manager.GetSankCount(), 1) << "a removed piece still counts as sunk";
}

TEST_F(CScrapManagerTest, EveryPieceGoesWithTheManagerAndTheSummarySaysWhatHappened)
{
    int iDeleted = 0;
    std::string sLog;
    {
        CScrapManager_XPW manager(&ScrapTestRunway);
        auto* pFalling = new CScrapTestPiece(&iDeleted);
        pFalling->m_bSettled = false;
        manager.AddScrap(pFalling);
        auto* pRunway = new CScrapTestPiece(&iDeleted);
        pRunway->m_vPosition = OrvexVector3f(2000.0f, 0.0f, 0.0f);
        manager.AddScrap(pRunway);
        manager.AddScrap(new CScrapTestPiece(&iDeleted));
        manager.Update(0.1f);
        manager.Update(0.1f);
        EXPECT_EQ(iDeleted, 1);
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        manager.LogSummary();
        sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(false);
    }
    EXPECT_EQ(iDeleted, 3);
    EXPECT_NE(sLog.find("scrap: 3 pieces, 2 settled, 1 removed"), std::string::npos) << sLog;
}

// The scene's face without an implementation deletes what it is given.
TEST(ScrapManagerFace, APieceHandedToTheFaceIsOwned)
{
    int iDeleted = 0;
    {
        CScrapManager manager;
        ASSERT_NE(manager.GetImpl(), nullptr);
        manager.AddScrap(new CScrapTestPiece(&iDeleted));
        manager.Update(0.1f);
    }
    EXPECT_EQ(iDeleted, 1);
}
