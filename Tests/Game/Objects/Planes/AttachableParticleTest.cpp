// The damage smoke as a component: its two emitters passing from moving to standing, an
// emitter kept 2 s at intensity 0 and then deleted, the under-water test once a second that
// puts an effect out for good, and the burning-out smoke that, once released, burns for its
// burn time and fades from its last intensity scale within a second.
#include "Game/GlobalData/PlaneVisualModelConfig.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/AttachableParticle.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_Lod_XPW.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Tests/Support/ParticleTestTypes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A model standing at the origin, unturned.
class CParticleTestModel : public CPlaneShapeModel_Lod_XPW
{
public:
    CParticleTestModel() : CPlaneShapeModel_Lod_XPW(nullptr) {}
    const OrvexVector3f& GetPosition() const override { return m_vPosition; }
    const OrvexMatrix3x3& GetOrientation() const override { return m_mRotation; }
    void SetVisible(bool) override {}
    bool WasVisible() const override { return true; }
    const OrvexAabb3d& GetBoundingBox() const override { return m_Box; }
    void ResetControlSurfaces() override {}
    void SyncTransform() override {}
    void Update(bool) override {}

    OrvexVector3f m_vPosition;
    OrvexMatrix3x3 m_mRotation;
    OrvexAabb3d m_Box;
};

// The world below the effect: terrain (true) or water, and the height above it.
bool g_bParticleTestTerrain = true;
float g_fParticleTestHeight = 100.0f;
int g_iParticleTestQueries = 0;
bool ParticleTestHeight(const OrvexVector3f&, float& fHeight)
{
    ++g_iParticleTestQueries;
    fHeight = g_fParticleTestHeight;
    return g_bParticleTestTerrain;
}

class CAttachableParticleTest : public testing::Test
{
protected:
    CParticleTestTypes m_ParticleTypes{"EPT_PART_SMOKE", "EPT_PART_SMOKE_STATIC"};
    void SetUp() override
    {
        m_Model.m_mRotation.SetIdentity();
        m_Point.m_sFxType = "EPT_PART_SMOKE";
        m_Point.m_sFxTypeStatic = "EPT_PART_SMOKE_STATIC";
        m_Point.m_iVisualPartIdx = 2;
        m_Point.m_vPosition = OrvexVector3f(0.0f, 2.0f, 1.0f);
        g_bParticleTestTerrain = true;
        g_fParticleTestHeight = 100.0f;
        g_iParticleTestQueries = 0;
        CAttachableParticle::SetHeightQuery(&ParticleTestHeight);
    }
    void TearDown() override { CAttachableParticle::SetHeightQuery(nullptr); }
    // The intensity the cache holds for the emitter.
    static float CacheIntensity(const CParticleEmitterCached* pEmitter)
    {
        const auto* pRecord = CParticleCache::GetInstance()->GetRecord(pEmitter);
        return pRecord ? pRecord->m_fIntensity : -1.0f;
    }
    // Frames of dt with the parent moved by the step each frame.
    void Frames(CAttachableParticle& particle, int iFrames, float fDt, const OrvexVector3f& vStep)
    {
        for (int i = 0; i < iFrames; ++i)
        {
            m_Parent.SetGlobalPosition(m_Parent.GetGlobalPosition() + vStep);
            particle.Update(fDt);
        }
    }

    CParticleTestModel m_Model;
    SParticlePointConfig m_Point;
    CEntity3D m_Parent;
};
} // namespace

// Made paused with only the moving emitter, placed on the point; it takes its first intensity
// from its creator.
TEST_F(CAttachableParticleTest, AFreshParticleHasItsMovingEmitterOnThePointWaitingForItsCreator)
{
    // The model at (5, 0, 0), turned 30 degrees left and banked 60 degrees: the point lies at
    // the model's position plus its offset along the model's axes.
    m_Model.m_vPosition = OrvexVector3f(5.0f, 0.0f, 0.0f);
    const float cz = std::cos(0.5235988f), sz = std::sin(0.5235988f), cx = std::cos(1.0471976f), sx = std::sin(1.0471976f);
    const float afTurned[9] = {cz, -sz * cx, sz * sx, sz, cz * cx, -cz * sx, 0.0f, sx, cx}; // Rz x Rx, row by row
    for (int i = 0; i < 9; ++i)
        m_Model.m_mRotation(i / 3, i % 3) = afTurned[i];
    m_Point.m_vPosition = OrvexVector3f(0.5f, 2.0f, 1.0f);
    CAttachableParticle particle(&m_Model, &m_Point);
    ASSERT_NE(particle.GetMovingEmitter(), nullptr);
    EXPECT_EQ(particle.GetStandingEmitter(), nullptr);
    const OrvexVector3f& vPlaced = particle.GetMovingEmitter()->GetGlobalPosition();
    for (int r = 0; r < 3; ++r)
    {
        const float fExpected =
            (r == 0 ? 5.0f : 0.0f) + afTurned[3 * r] * 0.5f + afTurned[3 * r + 1] * 2.0f + afTurned[3 * r + 2] * 1.0f;
        EXPECT_NEAR(r == 0 ? vPlaced.x : (r == 1 ? vPlaced.y : vPlaced.z), fExpected, 1e-4f) << "row " << r;
    }
    EXPECT_TRUE(particle.GetMovingEmitter()->IsPaused());
    EXPECT_EQ(particle.GetVisualPartIndex(), 2);
    particle.AttachTo(&m_Parent, &m_Model);
    EXPECT_EQ(particle.GetMovingEmitter()->GetParent(), &m_Parent);
    particle.SetIntensityScale(0.5f);
    particle.SetPaused(false);
    EXPECT_FALSE(particle.GetMovingEmitter()->IsPaused());
    EXPECT_FLOAT_EQ(CacheIntensity(particle.GetMovingEmitter()), 0.05f) << "scale x the moving intensity 0.1";
    particle.Detach();
    EXPECT_EQ(particle.GetMovingEmitter()->GetParent(), nullptr);
}

// Moving faster than 10 a second it shows its moving type; standing, its standing type takes
// over within half a second, and the moving emitter is deleted 2 s after it went dark.
TEST_F(CAttachableParticleTest, ItPassesFromMovingToStandingAndAnEmitterDarkForTwoSecondsGoes)
{
    CAttachableParticle particle(&m_Model, &m_Point);
    particle.AttachTo(&m_Parent, &m_Model);
    particle.SetIntensityScale(0.5f);
    particle.SetPaused(false);
    const float dt = 0.05f;
    Frames(particle, 1, dt, OrvexVector3f(0.0f, 0.0f, 0.0f)); // the first frame measures from the origin
    Frames(particle, 10, dt, OrvexVector3f(0.4f, 0.4f, 0.4f)); // 24 a second along the three axes
    EXPECT_FLOAT_EQ(particle.GetMovingIntensity(), 1.0f);
    EXPECT_FLOAT_EQ(particle.GetStandingIntensity(), 0.0f);
    EXPECT_EQ(particle.GetStandingEmitter(), nullptr);
    EXPECT_FLOAT_EQ(CacheIntensity(particle.GetMovingEmitter()), 0.5f);

    Frames(particle, 10, dt, OrvexVector3f(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(particle.GetMovingIntensity(), 0.0f) << "half a second standing";
    EXPECT_FLOAT_EQ(particle.GetStandingIntensity(), 1.0f);
    ASSERT_NE(particle.GetStandingEmitter(), nullptr);
    EXPECT_STREQ(particle.GetStandingEmitter()->GetType().AsChar(), "EPT_PART_SMOKE_STATIC");
    EXPECT_EQ(particle.GetStandingEmitter()->GetParent(), &m_Parent);
    EXPECT_FALSE(particle.GetStandingEmitter()->IsPaused());
    EXPECT_FLOAT_EQ(CacheIntensity(particle.GetStandingEmitter()), 0.5f);
    particle.SetIntensityScale(0.25f);
    EXPECT_FLOAT_EQ(CacheIntensity(particle.GetStandingEmitter()), 0.25f) << "a new scale reaches both emitters";
    EXPECT_FLOAT_EQ(CacheIntensity(particle.GetMovingEmitter()), 0.0f);
    particle.SetIntensityScale(0.5f);
    EXPECT_NE(particle.GetMovingEmitter(), nullptr) << "dark, but kept alive";
    Frames(particle, 39, dt, OrvexVector3f(0.0f, 0.0f, 0.0f));
    EXPECT_NE(particle.GetMovingEmitter(), nullptr) << "1.95 s dark";
    Frames(particle, 1, dt, OrvexVector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(particle.GetMovingEmitter(), nullptr) << "2 s dark: gone";

    // Moving again, the moving emitter comes back where the standing one is.
    Frames(particle, 1, dt, OrvexVector3f(1.0f, 0.0f, 0.0f));
    ASSERT_NE(particle.GetMovingEmitter(), nullptr);
    EXPECT_FLOAT_EQ(particle.GetMovingEmitter()->GetGlobalPosition().x, particle.GetStandingEmitter()->GetGlobalPosition().x);
    // Disabled, both go at once; enabled, those with an intensity come back.
    particle.SetEnabled(false);
    EXPECT_EQ(particle.GetMovingEmitter(), nullptr);
    EXPECT_EQ(particle.GetStandingEmitter(), nullptr);
    particle.SetEnabled(true);
    ASSERT_NE(particle.GetMovingEmitter(), nullptr);
    ASSERT_NE(particle.GetStandingEmitter(), nullptr);
    EXPECT_FLOAT_EQ(CacheIntensity(particle.GetStandingEmitter()), 0.5f * particle.GetStandingIntensity())
        << "made again with its intensity";
}

// Under the water surface it is found at the next test, at most a second later; its
// intensities run down at 1 a second, its emitters go 2 s after that, and it never burns
// again, back above the water or not. The same moving or standing.
TEST_F(CAttachableParticleTest, UnderWaterItIsFoundWithinASecondAndNeverRelit)
{
    for (const bool bMoving : {true, false})
    {
        SetUp();
        const OrvexVector3f vStep = bMoving ? OrvexVector3f(2.0f, 0.0f, 0.0f) : OrvexVector3f(0.0f, 0.0f, 0.0f);
        CAttachableParticle particle(&m_Model, &m_Point);
        particle.AttachTo(&m_Parent, &m_Model);
        particle.SetIntensityScale(1.0f);
        particle.SetPaused(false);
        const float dt = 0.1f;
        Frames(particle, 10, dt, vStep);
        ASSERT_FLOAT_EQ(bMoving ? particle.GetMovingIntensity() : particle.GetStandingIntensity(), 1.0f);
        EXPECT_LE(g_iParticleTestQueries, 2) << "one height query a second";
        g_bParticleTestTerrain = false;
        g_fParticleTestHeight = -0.5f;
        int iFrames = 0;
        while (!particle.IsExtinguished() && iFrames < 30)
            Frames(particle, 1, dt, vStep), ++iFrames;
        EXPECT_TRUE(particle.IsExtinguished()) << bMoving;
        EXPECT_LE(iFrames, 11) << bMoving << ": found within a second";
        const float fFound = bMoving ? particle.GetMovingIntensity() : particle.GetStandingIntensity();
        EXPECT_NEAR(fFound, 0.9f, 1e-5f) << bMoving << ": down by a frame's 0.1 when found";
        Frames(particle, 3, dt, vStep);
        EXPECT_NEAR(bMoving ? particle.GetMovingIntensity() : particle.GetStandingIntensity(), 0.6f, 1e-5f)
            << bMoving << ": 1 a second";
        g_bParticleTestTerrain = true;
        g_fParticleTestHeight = 100.0f;
        const int iQueries = g_iParticleTestQueries;
        Frames(particle, 30, dt, vStep);
        EXPECT_EQ(g_iParticleTestQueries, iQueries) << "no more tests once out";
        EXPECT_FLOAT_EQ(particle.GetMovingIntensity(), 0.0f) << "never relit";
        EXPECT_FLOAT_EQ(particle.GetStandingIntensity(), 0.0f);
        EXPECT_EQ(particle.GetMovingEmitter(), nullptr);
        EXPECT_EQ(particle.GetStandingEmitter(), nullptr);
    }
    // The water is where the effect is: just at the surface it burns on.
    CAttachableParticle dry(&m_Model, &m_Point);
    g_bParticleTestTerrain = false;
    g_fParticleTestHeight = 0.0f;
    dry.Update(0.1f);
    EXPECT_FALSE(dry.IsExtinguished());
}

// Released, the burning-out smoke burns for its burn time, then fades from its last intensity
// scale at 1 a second and ends with no emitters; until released it burns on.
TEST_F(CAttachableParticleTest, AReleasedSmokeBurnsItsTimeThenFadesWithinASecondAndEnds)
{
    struct SCase
    {
        const char* m_szName;
        float m_fScale;
        float m_fDt;
    };
    for (const SCase& c : {SCase{"full smoke, 0.1 s frames", 1.0f, 0.1f}, SCase{"a light smoke fades sooner", 0.4f, 0.1f},
                           SCase{"frames that bring the fade to exactly 0", 1.0f, 0.25f}})
    {
        CExtinguishingAttachableParticle smoke(&m_Model, &m_Point, 3.0f);
        smoke.AttachTo(&m_Parent, &m_Model);
        smoke.SetIntensityScale(c.m_fScale);
        smoke.SetPaused(false);
        int iReleased = 0;
        struct SListener
        {
            int* m_pi;
            void On(CPlaneShapeModel_XPW::CAttachableComponent*) { ++*m_pi; }
        } listener{&iReleased};
        smoke.GetReleasedEvent().Add(&listener, &SListener::On);
        float fTime = 0.0f;
        while (fTime < 10.0f)
        {
            smoke.Update(c.m_fDt);
            fTime += c.m_fDt;
        }
        EXPECT_TRUE(smoke.IsEnabled()) << c.m_szName << ": not released, it burns on";
        smoke.Release();
        EXPECT_EQ(iReleased, 1) << c.m_szName;
        EXPECT_TRUE(smoke.IsArmed());
        float fBurning = 0.0f;
        while (smoke.IsEnabled() && fBurning < 10.0f)
        {
            smoke.Update(c.m_fDt);
            fBurning += c.m_fDt;
        }
        EXPECT_FALSE(smoke.IsEnabled()) << c.m_szName << ": it ends";
        EXPECT_GE(fBurning, 3.0f - 1e-4f) << c.m_szName;
        EXPECT_LE(fBurning, 3.0f + c.m_fScale + 2.0f * c.m_fDt + 1e-4f) << c.m_szName << ": burn time, then the fade";
        EXPECT_EQ(smoke.GetMovingEmitter(), nullptr) << c.m_szName;
        EXPECT_EQ(smoke.GetStandingEmitter(), nullptr) << c.m_szName;
        EXPECT_FLOAT_EQ(smoke.GetFadeIntensity(), 0.0f) << c.m_szName;
        smoke.GetReleasedEvent().Remove(&listener, &SListener::On);
    }
}

// Fading, each frame's scale is the fade intensity.
TEST_F(CAttachableParticleTest, TheFadeRunsFromTheLastScaleAtOneASecond)
{
    CExtinguishingAttachableParticle smoke(&m_Model, &m_Point, 0.45f);
    smoke.SetIntensityScale(0.8f);
    smoke.SetPaused(false);
    smoke.Release();
    for (int i = 0; i < 5; ++i)
        smoke.Update(0.1f); // the burn time
    EXPECT_FLOAT_EQ(smoke.GetIntensityScale(), 0.8f);
    smoke.Update(0.1f);
    smoke.Update(0.1f);
    EXPECT_NEAR(smoke.GetIntensityScale(), 0.6f, 1e-5f);
    EXPECT_NEAR(smoke.GetFadeIntensity(), 0.6f, 1e-5f);
}

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneDamageEffects.h"

TEST(PlaneDamageEffectRules, ThePartSmokeRisesFromMinHPToMaxHPAndSurfacesPairUpOnlyWherePartnersExist)
{
    struct SSmokeCase
    {
        float m_fMinHP, m_fMaxHP, m_fRatio, m_fScale;
    };
    for (const SSmokeCase& c : {SSmokeCase{0.6f, 0.2f, 0.6f, 0.0f}, SSmokeCase{0.6f, 0.2f, 0.59f, 0.025f},
                                SSmokeCase{0.6f, 0.2f, 0.4f, 0.5f}, SSmokeCase{0.6f, 0.2f, 0.2f, 1.0f},
                                SSmokeCase{0.6f, 0.2f, 0.0f, 1.0f}, SSmokeCase{0.5f, 0.5f, 0.4f, 1.0f},
                                SSmokeCase{0.5f, 0.5f, 0.5f, 0.0f}, SSmokeCase{0.2f, 0.6f, 0.1f, 0.0f}})
        EXPECT_NEAR(CPlaneDamageEffects::PartSmokeIntensity(c.m_fMinHP, c.m_fMaxHP, c.m_fRatio), c.m_fScale, 1e-5f)
            << c.m_fMinHP << " " << c.m_fMaxHP << " " << c.m_fRatio;
    struct SPartnerCase
    {
        int32_t m_iSurface, m_iCount, m_iPartner;
    };
    for (const SPartnerCase& c : {SPartnerCase{0, 4, 3}, SPartnerCase{3, 4, 0}, SPartnerCase{1, 4, 2}, SPartnerCase{2, 4, 1},
                                  SPartnerCase{4, 8, -1}, SPartnerCase{0, 2, -1}, SPartnerCase{1, 3, 2},
                                  SPartnerCase{1, 2, -1}, SPartnerCase{-1, 4, -1}})
        EXPECT_EQ(CPlaneDamageEffects::PartnerOf(c.m_iSurface, c.m_iCount), c.m_iPartner)
            << c.m_iSurface << " of " << c.m_iCount;
}
