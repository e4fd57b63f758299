// The player's guns in the sample mission: seen through the nose view, the player's barrels
// move apart (those near the middle below the nose, the others further out to their side), so
// that the bullets do not start inside the camera.
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class CSampleMissionGunsTest : public MissionTest::CSampleWindowFixture
{
protected:
    void TearDown() override
    {
        if (m_pProfile)
            m_pProfile->m_iCameraView = m_iSavedView;
        MissionTest::CSampleWindowFixture::TearDown();
    }

    SProfile* m_pProfile = nullptr;
    int32_t m_iSavedView = 0;
};

// Where barrel's mount puts it in the plane's frame, seen from the nose view or another.
OrvexVector3f BarrelOffset(const CBasePlane& plane, const OrvexVector3f& p, bool bNoseView)
{
    const OrvexVector3f vForward = plane.GetGlobalDirection();
    const OrvexVector3f vSide = plane.GetGlobalSideDirection();
    const OrvexVector3f vUp = plane.GetGlobalUpDirection();
    if (!bNoseView)
        return vSide * p.y + vForward * p.x + vUp * p.z;
    if (std::fabs(p.y) < 1.0f)
        return vSide * p.y + vForward * p.x + vUp * -3.0f;
    return vSide * (p.y > 0.0f ? p.y + 4.0f : p.y - 4.0f) + vForward * p.x + vUp * p.z;
}
} // namespace

TEST_F(CSampleMissionGunsTest, ThePlayersBarrelsMoveApartInTheNoseView)
{
    CVorennaMission* pMission = StartMission();
    ASSERT_NE(pMission, nullptr);
    CPlayer* pPlayer = pMission->GetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    CBasePlane* pPlane = pPlayer->GetPlane();
    ASSERT_NE(pPlane, nullptr);
    auto* pGun = dynamic_cast<CMachinegunWeapon*>(pPlane->GetWeapon(EWT_MACHINEGUN));
    ASSERT_NE(pGun, nullptr);
    ASSERT_GT(pGun->GetMountPoints().GetCount(), 0);
    pGun->SetSpread(0.0f);
    m_pProfile = CGlobalData::GetInstance()->GetProfileData()->GetProfile(0);
    ASSERT_NE(m_pProfile, nullptr);
    m_iSavedView = m_pProfile->m_iCameraView;
    CPlaneVNCameraManager* pViews = pPlayer->GetCameraManager()->GetPlaneCameras();
    ASSERT_NE(pViews, nullptr);

    for (const int32_t iView : {static_cast<int32_t>(EPCV_NOSE), static_cast<int32_t>(EPCV_STEERING_FAR)})
    {
        m_pProfile->m_iCameraView = iView;
        pViews->OnViewInput(iView, false);
        const bool bNoseView = pViews->GetView() == EPCV_NOSE;
        ASSERT_EQ(bNoseView, iView == EPCV_NOSE);
        pGun->Update(1.0f);
        pGun->Fire();
        // Each bullet starts 10 to 30 ahead of its barrel, on the barrel's line of fire.
        for (int i = 0; i < pGun->GetMountPoints().GetCount(); ++i)
        {
            const SBulletParams& barrel = pGun->GetBarrelParams(i);
            const OrvexVector3f vOffset = BarrelOffset(*pPlane, pGun->GetMountPoints()[i].m_vPosition, bNoseView);
            const OrvexVector3f vAhead = barrel.m_vStartPosition - pPlane->GetGlobalPosition() - vOffset;
            EXPECT_NEAR(vAhead.Cross(barrel.m_vDirection).Length(), 0.0f, 1e-2f) << "barrel " << i << " view " << iView;
            EXPECT_GE(vAhead.Length(), 10.0f - 1e-2f) << "barrel " << i << " view " << iView;
        }
    }
}
