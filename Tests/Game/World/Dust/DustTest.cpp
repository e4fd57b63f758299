// Speed dust with the players' views given by the test: the ramp of alpha and emitter with the
// speed, the 3 s fade as the steering camera comes and goes, views outside the plane's keeping
// the sheets as they were, the emitter ahead of the camera by its height, the entries of a
// single and a split-screen game, screens beyond the entries never walked or drawn.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/World/Dust/DustManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Tests/Game/World/WeatherTestSupport.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/ParticleTestTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
// The views of the players, by screen.
class CDustTestViews : public IDustPlayerViews
{
public:
    // Returns false for a screen that has no stored view and leaves the caller's view as it was;
    // the tests use that to stand for a screen without a player.
    bool GetPlayerView(int32_t iScreen, SDustPlayerView& view) override
    {
        // Counted before the lookup, so a question about a missing screen counts too and zero
        // means that nobody asked at all.
        ++m_iAsked;
        const auto it = m_Views.find(iScreen);
        if (it == m_Views.end())
            return false;
        view = it->second;
        return true;
    }
    // The plane flying at the speed, seen from its steering camera at the place.
    SDustPlayerView& Flying(int32_t iScreen, float fSpeed, const OrvexVector3f& vCamera = OrvexVector3f(0, 0, 500))
    {
        // Makes the entry or reuses the one there. References into a std::map stay valid while
        // other screens are added, so a test may keep the result and change the view between
        // updates, until the map is cleared.
        SDustPlayerView& view = m_Views[iScreen];
        view.m_bPlayerViewActive = true;
        view.m_bPlaneCameraCurrent = true;
        view.m_bSteeringFarCamera = true;
        view.m_bFlying = true;
        view.m_fSpeed = fSpeed;
        view.m_vCameraPosition = vCamera;
        // Two long on purpose: a result that used it without normalising it would show, as the
        // emitter would lie 460 ahead where 230 is expected.
        view.m_vCameraForward = OrvexVector3f(0.0f, 2.0f, 0.0f);
        return view;
    }
    std::map<int32_t, SDustPlayerView> m_Views;
    int m_iAsked = 0;
};

class CDustTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        m_Data.Add();
        CreateEngine();
        m_pRender = GetOrvexEngine()->GetRenderManager();
        OpenWeatherWindow(800, 600);
        m_pRender->RebuildScreenViewports();
        // The session is global and outlasts a test, while the number of entries a manager makes
        // follows the game type, so it is set here before any manager exists.
        CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    }
    void TearDown() override
    {
        // Some tests switch to split screen; this puts the type back for whatever runs next.
        CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
        CEngineFixture::TearDown();
        Vision::File.RemoveAllDataDirectories();
    }

    // A manager set up as the world sets up the sample data's: both layers from 50 to 200,
    // particles from 50 to 200 placed 2 x speed + 30 ahead at full height (1000 x 0.5).
    std::unique_ptr<CDustManager> MakeManager()
    {
        // The constructor takes the game type and the terrain's height from the session, so a test
        // has to set both before it calls MakeManager.
        auto pDust = std::make_unique<CDustManager>("DustStreaks01.dds", "DustStreaks02.dds", "SpeedDust");
        // Only the address is handed over. The views are a fixture member and each test's manager
        // is a local, so the views live longer.
        pDust->SetPlayerViews(&m_Views);
        pDust->SetSpeedRange1(50.0f, 200.0f);
        pDust->SetSpeedRange2(50.0f, 200.0f);
        pDust->SetParticleSpeedRange(50.0f, 200.0f);
        pDust->SetParticleDistance(2.0f, 30.0f, 0.5f);
        // The second argument skips the fade: it starts at 1 here, and tests that look at alphas
        // need not wait three seconds for it.
        pDust->SetActive(true, true);
        return pDust;
    }
    static const CParticleCache::SEmitterRecord* Record(const CParticleEmitterCached* pEmitter)
    {
        // Intensity and running state are read from the cache's record of the emitter, which is
        // where the manager's effect on the particles shows.
        return CParticleCache::GetInstance()->GetRecord(pEmitter);
    }

    CWeatherDataFolder m_Data;
    // Has to name the same type that MakeManager passes for its emitters.
    CParticleTestTypes m_ParticleTypes{"SpeedDust"};
    CRenderManager* m_pRender = nullptr;
    CDustTestViews m_Views;
};
} // namespace

TEST(DustRamp, ZeroBelowLinearBetweenOneFrom)
{
    struct SCase
    {
        float m_fValue, m_fExpected;
    };
    // Inside the range the result is (value - 50) / 150, so 125 gives 75 / 150 = 0.5. The minimum
    // itself still gives 0 and the maximum already gives 1.
    for (const SCase& c : {SCase{0.0f, 0.0f}, SCase{49.9f, 0.0f}, SCase{50.0f, 0.0f}, SCase{125.0f, 0.5f},
                           SCase{199.0f, 149.0f / 150.0f}, SCase{200.0f, 1.0f}, SCase{900.0f, 1.0f}})
        EXPECT_FLOAT_EQ(DustRamp(c.m_fValue, 50.0f, 200.0f), c.m_fExpected) << c.m_fValue;
}

TEST_F(CDustTest, HalfWayBetweenTheSpeedsGivesHalfTheAlphasAndHalfTheEmitter)
{
    std::unique_ptr<CDustManager> pDust = MakeManager();
    // The two intensities differ from each other and from 1, so layers mixed up or a factor left
    // out would change the alphas: 0.5 x 0.8 = 0.4 and 0.5 x 0.5 = 0.25.
    pDust->m_fLayer1Intensity = 0.8f;
    pDust->m_fLayer2Intensity = 0.5f;
    m_Views.Flying(1, 125.0f);
    pDust->Update(0.1f);
    const CDustObject* pObject = pDust->GetObject(0);
    EXPECT_TRUE(pObject->IsVisibleFlagSet());
    EXPECT_FLOAT_EQ(pObject->m_aLayers[0].m_fAlpha, 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(pObject->m_aLayers[1].m_fAlpha, 0.5f * 0.5f);
    const CParticleCache::SEmitterRecord* pRecord = Record(pDust->GetEmitter(0));
    ASSERT_NE(pRecord, nullptr);
    // The emitter takes the speed's ramp alone; the layers' intensities of 0.8 and 0.5 do not
    // reach it.
    EXPECT_FLOAT_EQ(pRecord->m_fIntensity, 0.5f);
    EXPECT_TRUE(pRecord->m_bRunning);
    EXPECT_FLOAT_EQ(pObject->GetGlobalPosition().z, 500.0f) << "the sheets at the camera";
    EXPECT_NEAR(pObject->GetGlobalDirection().y, 1.0f, 1e-5f) << "facing the camera's way";
}

TEST_F(CDustTest, BelowTheMinimumSpeedsTheSheetsHideAndTheEmitterStops)
{
    std::unique_ptr<CDustManager> pDust = MakeManager();
    // Moves layer 2's minimum above layer 1's, which leaves speeds from 50 to 80 where only the
    // first layer shows.
    pDust->SetSpeedRange2(80.0f, 200.0f);
    m_Views.Flying(1, 150.0f);
    pDust->Update(0.1f);
    ASSERT_TRUE(Record(pDust->GetEmitter(0))->m_bRunning);
    m_Views.Flying(1, 60.0f); // below layer 2's minimum only
    pDust->Update(0.1f);
    // At 60 layer 1 still has (60 - 50) / 150, about 0.07, and one layer above 0 is enough to keep
    // the object visible.
    EXPECT_TRUE(pDust->GetObject(0)->IsVisibleFlagSet());
    EXPECT_EQ(pDust->GetObject(0)->m_aLayers[1].m_fAlpha, 0.0f);
    m_Views.Flying(1, 40.0f);
    pDust->Update(0.1f);
    EXPECT_FALSE(pDust->GetObject(0)->IsVisibleFlagSet());
    EXPECT_FALSE(Record(pDust->GetEmitter(0))->m_bRunning);
    // Even the object's own screen must not activate it while its visible flag is off.
    pDust->PreRender(1);
    EXPECT_FALSE(pDust->GetObject(0)->IsActive());
}

TEST_F(CDustTest, LeavingTheSteeringCameraFadesTheDustOverThreeSeconds)
{
    std::unique_ptr<CDustManager> pDust = MakeManager();
    // The three calls leave the dust switched on with its fade at 0: switching off at once drops
    // the fade to 0, and the last call lets it climb with time.
    pDust->SetActive(true, false);
    pDust->SetActive(false, true); // fades at 0, then on again slowly
    pDust->SetActive(true, false);
    SDustPlayerView& view = m_Views.Flying(1, 200.0f);
    // Half of the three seconds, so the fade moves by 1.5 / 3 = 0.5 in each of these updates.
    pDust->Update(1.5f);
    EXPECT_NEAR(pDust->GetFade(0), 0.5f, 1e-5f);
    pDust->Update(1.5f);
    EXPECT_NEAR(pDust->GetFade(0), 1.0f, 1e-5f);
    // The fade reaches the sheets through the layer's intensity, while the speed of 200 keeps the
    // ramp at 1 throughout this test.
    EXPECT_FLOAT_EQ(pDust->GetObject(0)->m_aLayers[0].m_fIntensity, 1.0f);
    // The nose view: the fade falls while the sheets keep following the camera.
    view.m_bSteeringFarCamera = false;
    view.m_vCameraPosition = OrvexVector3f(10.0f, 20.0f, 300.0f);
    pDust->Update(1.5f);
    EXPECT_NEAR(pDust->GetFade(0), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(pDust->GetObject(0)->m_aLayers[0].m_fIntensity, 0.5f);
    EXPECT_FLOAT_EQ(pDust->GetObject(0)->GetGlobalPosition().x, 10.0f);
    pDust->Update(1.5f);
    EXPECT_EQ(pDust->GetFade(0), 0.0f);
    EXPECT_EQ(pDust->GetObject(0)->m_aLayers[0].m_fAlpha, 0.0f) << "no intensity left";
    EXPECT_EQ(pDust->GetObject(0)->m_aLayers[1].m_fAlpha, 0.0f);
    // Another second would take the fade to -1/3 if nothing held it at 0.
    pDust->Update(1.0f);
    EXPECT_EQ(pDust->GetFade(0), 0.0f) << "floored";
}

TEST_F(CDustTest, OutsideThePlanesViewsTheSheetsKeepTheirPlaceAndAlphas)
{
    std::unique_ptr<CDustManager> pDust = MakeManager();
    SDustPlayerView& view = m_Views.Flying(1, 200.0f, OrvexVector3f(1, 2, 300));
    pDust->Update(0.1f);
    // Kept to compare with after the landing; it must be above 0, or an alpha wrongly cleared
    // would look the same.
    const float fAlpha = pDust->GetObject(0)->m_aLayers[0].m_fAlpha;
    ASSERT_GT(fAlpha, 0.0f);
    // Landed (no player view): nothing of the sheets changes.
    view.m_bPlayerViewActive = false;
    // Speed and camera change as well, so sheets that were still updated would drop to alpha 0 and
    // move to x = 99.
    view.m_fSpeed = 0.0f;
    view.m_vCameraPosition = OrvexVector3f(99, 99, 99);
    pDust->Update(0.1f);
    EXPECT_TRUE(pDust->GetObject(0)->IsVisibleFlagSet());
    EXPECT_FLOAT_EQ(pDust->GetObject(0)->m_aLayers[0].m_fAlpha, fAlpha);
    EXPECT_FLOAT_EQ(pDust->GetObject(0)->GetGlobalPosition().x, 1.0f);
    EXPECT_FALSE(Record(pDust->GetEmitter(0))->m_bRunning) << "but the particles stop";
    // A camera that is not the plane's: the sheets go.
    view.m_bPlayerViewActive = true;
    // Unlike the landing, this case clears the visible flag, although the player's view is active
    // again.
    view.m_bPlaneCameraCurrent = false;
    pDust->Update(0.1f);
    EXPECT_FALSE(pDust->GetObject(0)->IsVisibleFlagSet());
}

TEST_F(CDustTest, TheEmitterLiesAheadOfTheCameraByItsHeightOnThePlayfield)
{
    // Without a terrain the height is 0, and the manager can still be made.
    CGlobalData::GetInstance()->m_session.m_pTerrainInfo = nullptr;
    std::unique_ptr<CDustManager> pDust = MakeManager();
    EXPECT_EQ(pDust->GetPlayfieldHeight(), 0.0f) << "no terrain object";
    struct SCase
    {
        // The distance grows with the camera's height up to half the playfield's: 250 of 500 gives
        // 0.5 x 230 = 115, and 900 stays at 230. A playfield of height 0 gives the full distance,
        // with no division by it.
        float m_fPlayfield, m_fHeight, m_fAhead;
    };
    // 2 x 100 + 30 = 230 at full height.
    for (const SCase& c : {SCase{1000.0f, 0.0f, 0.0f}, SCase{1000.0f, 250.0f, 115.0f}, SCase{1000.0f, 500.0f, 230.0f},
                           SCase{1000.0f, 900.0f, 230.0f}, SCase{0.0f, 100.0f, 230.0f}})
    {
        STerrainInfo terrain;
        terrain.m_fMaxHeight = c.m_fPlayfield;
        // The terrain lives only for this pass of the loop. The manager reads its height while
        // being made, so the pointer is cleared straight after and never dangles.
        CGlobalData::GetInstance()->m_session.m_pTerrainInfo = &terrain;
        std::unique_ptr<CDustManager> pPlaced = MakeManager();
        CGlobalData::GetInstance()->m_session.m_pTerrainInfo = nullptr;
        m_Views.Flying(1, 100.0f, OrvexVector3f(5.0f, 0.0f, c.m_fHeight));
        // The return value is the particles' ramp at speed 100, (100 - 50) / 150, whatever the
        // height.
        EXPECT_FLOAT_EQ(pPlaced->PlaceEmitter(1), 1.0f / 3.0f);
        const OrvexVector3f& vPosition = pPlaced->GetEmitter(0)->GetGlobalPosition();
        EXPECT_NEAR(vPosition.x, 5.0f, 1e-4f);
        // The camera looks along y, so the whole distance shows up in y while x and z stay the
        // camera's.
        EXPECT_NEAR(vPosition.y, c.m_fAhead, 1e-3f) << c.m_fPlayfield << " " << c.m_fHeight;
        EXPECT_NEAR(vPosition.z, c.m_fHeight, 1e-3f);
    }
    // Both ways to get 0: screen 1 has an entry but no view any more, and screen 2 has no entry in
    // a single game.
    m_Views.m_Views.clear();
    EXPECT_EQ(pDust->PlaceEmitter(1), 0.0f) << "no player";
    EXPECT_EQ(pDust->PlaceEmitter(2), 0.0f) << "no entry";
}

TEST_F(CDustTest, ASingleGameHasOneEntryASplitScreenGameTwo)
{
    std::unique_ptr<CDustManager> pSingle = MakeManager();
    EXPECT_EQ(pSingle->GetEntryCount(), 1);
    // Entries count from 0 and screens from 1, as screen 0 is the whole window: entry i serves
    // screen i + 1.
    EXPECT_EQ(pSingle->GetObject(0)->GetScreen(), 1);
    // Has to come before the second manager is made, since the entries are created with it.
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SPLIT_SCREEN;
    std::unique_ptr<CDustManager> pSplit = MakeManager();
    ASSERT_EQ(pSplit->GetEntryCount(), 2);
    EXPECT_EQ(pSplit->GetObject(1)->GetScreen(), 2);
    EXPECT_EQ(pSplit->GetEmitter(1)->GetType(), "SpeedDust");
}

TEST_F(CDustTest, ScreensBeyondTheEntriesAreNeitherWalkedNorDrawn)
{
    // A single-screen game's manager under a four-player layout: only screen 1 is asked for.
    std::unique_ptr<CDustManager> pDust = MakeManager();
    m_pRender->SetScreenLayout(SCREEN_LAYOUT_QUAD);
    ASSERT_EQ(m_pRender->GetScreenViewportCount(), 5);
    m_Views.Flying(1, 200.0f);
    // Screen 2 gets a view at full speed, so walking it by mistake would have something to act on.
    m_Views.Flying(2, 200.0f);
    m_Views.m_iAsked = 0;
    pDust->Update(0.1f);
    EXPECT_GT(m_Views.m_iAsked, 0);
    // An index past the entries gives 0 instead of reading beyond them.
    EXPECT_EQ(pDust->GetFade(1), 0.0f);
    // No second entry: screen 2 draws nothing and leaves entry 1 as it is.
    pDust->PreRender(1);
    ASSERT_TRUE(pDust->GetObject(0)->IsActive());
    // The whole window, two players without an entry, and 5, which is past the last of the
    // viewports 0 to 4.
    for (int32_t iScreen : {0, 2, 3, 5})
    {
        pDust->PreRender(iScreen);
        EXPECT_TRUE(pDust->GetObject(0)->IsActive()) << iScreen;
    }
    // Without the window's whole screen and a player's there is nothing to walk.
    m_pRender->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
    EXPECT_NO_FATAL_FAILURE(pDust->Update(0.1f));
}

TEST_F(CDustTest, EachScreenShowsItsOwnDustWithItsConstants)
{
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SPLIT_SCREEN;
    m_pRender->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    std::unique_ptr<CDustManager> pDust = MakeManager();
    pDust->SetColor1(OrvexVector3f(0.9f, 0.9f, 0.9f));
    pDust->SetTextureScale2(3.0f);
    pDust->SetHorizontalMultiplier1(2.0f);
    pDust->SetSlideSpeed1(0.5025f);
    // Only screen 1 gets a view, so entry 1 keeps the state it was created with.
    m_Views.Flying(1, 200.0f);
    pDust->Update(0.5f); // scroll 0.5025 x 200 x 0.5 = 50.25, of which the fraction is kept
    // Activates the entry of this screen and deactivates the other, sheets and emitter alike.
    pDust->PreRender(1);
    EXPECT_TRUE(pDust->GetObject(0)->IsActive());
    EXPECT_FALSE(pDust->GetObject(1)->IsActive());
    EXPECT_TRUE(pDust->GetEmitter(0)->IsActive());
    EXPECT_FALSE(pDust->GetEmitter(1)->IsActive());
    VCompiledShaderPass* pPass = pDust->GetObject(0)->GetShaderPass();
    ASSERT_NE(pPass, nullptr);
    // With one pass for both, its constants are those of the last PreRender, so they have to be
    // read before the next screen's.
    EXPECT_EQ(pDust->GetObject(1)->GetShaderPass(), pPass) << "the screens share the model's pass";
    float afValue[4] = {};
    ASSERT_TRUE(pPass->GetPixelConstant("v4fColor", afValue));
    EXPECT_FLOAT_EQ(afValue[0], 0.9f);
    // The fourth part carries layer 1's alpha: ramp 1 at speed 200 with the fade at 1.
    EXPECT_FLOAT_EQ(afValue[3], 1.0f);
    ASSERT_TRUE(pPass->GetVertexConstant("fDeltaTime1", afValue));
    EXPECT_NEAR(afValue[0], 0.25f, 1e-4f);
    ASSERT_TRUE(pPass->GetVertexConstant("fScale2", afValue));
    EXPECT_FLOAT_EQ(afValue[0], 3.0f);
    ASSERT_TRUE(pPass->GetVertexConstant("fHorizontalMultiplier1", afValue));
    EXPECT_FLOAT_EQ(afValue[0], 2.0f);
    pDust->PreRender(2);
    EXPECT_FALSE(pDust->GetObject(0)->IsActive());
    EXPECT_FALSE(pDust->GetEmitter(0)->IsActive());
    EXPECT_TRUE(pDust->GetEmitter(1)->IsActive());
    EXPECT_TRUE(pDust->GetObject(1)->IsActive()) << "its flag is set from creation, its alphas 0";
    ASSERT_TRUE(pDust->GetObject(1)->GetShaderPass()->GetPixelConstant("v4fColor", afValue));
    EXPECT_EQ(afValue[3], 0.0f);
}

TEST_F(CDustTest, AFrameWithoutTimeChangesNothing)
{
    std::unique_ptr<CDustManager> pDust = MakeManager();
    // Starts a slow fade out, so any time that passed would bring the fade below 1.
    pDust->SetActive(false, false);
    m_Views.Flying(1, 200.0f);
    m_Views.m_iAsked = 0;
    pDust->Update(0.0f);
    EXPECT_EQ(pDust->GetFade(0), 1.0f);
    // The update returns before it asks for any view.
    EXPECT_EQ(m_Views.m_iAsked, 0);
}
