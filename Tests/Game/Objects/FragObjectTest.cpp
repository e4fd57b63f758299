// Flak zones: the guns' waits between the delays, and the cap the zone's volume puts on them.
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include "Game/Objects/Weapons/FragZone/FragObject.h"

#include <gtest/gtest.h>

using namespace GameObjectsTest;

namespace
{
// The tuning's density of bursts set for the test, the default again afterwards.
class CFragDensity
{
public:
    explicit CFragDensity(float fDensity) { CGlobalData::GetInstance()->m_physicsData.m_fMaxExploCountAtTheSameTime = fDensity; }
    ~CFragDensity() { CGlobalData::GetInstance()->m_physicsData.SetDefaults(); }
};
} // namespace

TEST(FragObject, TheZonesVolumeCapsItsGunsAndNeverAddsAny)
{
    CFragDensity density(3.0f);
    CFragObject many;
    many.SetGunCount(12);
    many.SetSize(OrvexVector3f(100.0f, 100.0f, 100.0f)); // volume 1: room for 3
    EXPECT_EQ(many.GetGunCount(), 3);
    CFragObject few;
    few.SetGunCount(2);
    few.SetSize(OrvexVector3f(100.0f, 100.0f, 100.0f));
    EXPECT_EQ(few.GetGunCount(), 2);
    CFragObject tiny;
    tiny.SetGunCount(5);
    tiny.SetSize(OrvexVector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(tiny.GetGunCount(), 1) << "at least one gun";
    EXPECT_EQ(tiny.GetDesc().m_eObjectType, EOT_FRAGOBJECT);
}

TEST(FragObject, EachGunWaitsBetweenTheShortestAndTheLongestDelay)
{
    CFragObject zone;
    zone.SetFiringDelays(2.0f, 8.0f);
    zone.SetGunCount(200);
    for (int i = 0; i < zone.GetGunCount(); ++i)
    {
        EXPECT_GE(zone.GetGunTimer(i)->m_fThreshold, 2.0f);
        EXPECT_LE(zone.GetGunTimer(i)->m_fThreshold, 8.0f);
    }
    zone.SetGunCount(-3);
    EXPECT_EQ(zone.GetGunCount(), 0);
    zone.SetGunCount(CFragObject::MAX_GUNS + 1);
    EXPECT_EQ(zone.GetGunCount(), CFragObject::MAX_GUNS);
}
