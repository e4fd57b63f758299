/*
 * Keeps a bullet's two collision volumes and brings them up to date on demand. SetLocalBox fills
 * the levels and chooses each one's recompute function, OnMatrixChange marks them stale, and
 * GetGlobalBoundingVolumes recomputes the requested level if needed. The levels refer to the
 * member volumes, so changing a member in place is enough to update its level.
 */
#include "Game/Objects/Collisional/BulletCollisional.h"

#include "OrvexEngine/Interface/Useful/Report.h"

const char* const CBulletCollisional::kInterfaceSource = "Game/Objects/Collisional/BulletCollisional";

CBulletCollisional::CBulletCollisional() : CCollisionalObject3d(kInterfaceSource), m_Cube(OrvexAabb3d())
{
    m_Box.GetBox().m_vMin = m_vBoxMin;
    m_Box.GetBox().m_vMax = m_vBoxMax;
    m_Box.GetBox().m_vPosition = OrvexVector3f(0.0f, 0.0f, 0.0f);
    m_Box.GetBox().m_mOrientation = OrvexMatrix3x3();
    ResetProperties();
}

CBulletCollisional::~CBulletCollisional() = default;

void CBulletCollisional::SetLocalBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax, const OrvexVector3f& vCentre)
{
    // Half extents of 0.5, 0.1 and 0.1 give a cube half size of 1.73 x 0.5 = 0.865.
    const OrvexVector3f vHalf = (vMax - vMin) * 0.5f;
    float fHalf = CUBE_FACTOR * vHalf.x;
    if (CUBE_FACTOR * vHalf.y > fHalf)
        fHalf = CUBE_FACTOR * vHalf.y;
    if (CUBE_FACTOR * vHalf.z > fHalf)
        fHalf = CUBE_FACTOR * vHalf.z;
    m_LocalCube.m_vMin = OrvexVector3f(-fHalf, -fHalf, -fHalf);
    m_LocalCube.m_vMax = OrvexVector3f(fHalf, fHalf, fHalf);
    // Placed as if the bullet stood at the origin; the cleared valid flags make the first query
    // add the real position.
    m_Cube.GetBox().m_vMin = vCentre + m_LocalCube.m_vMin;
    m_Cube.GetBox().m_vMax = vCentre + m_LocalCube.m_vMax;
    m_vBoxMin = vMin;
    m_vBoxMax = vMax;
    m_vBoxCentre = vCentre;
    m_Box.GetBox().m_vMin = vMin;
    m_Box.GetBox().m_vMax = vMax;
    // A box given again replaces the first: each level holds its one volume.
    for (int i = 0; i < LOD_COUNT; ++i)
    {
        m_aLevels[i].RemoveAllBoundingVolumes();
        m_abValid[i] = false;
    }
    m_aLevels[0].AddBoundingVolume(&m_Cube);
    m_aLevels[1].AddBoundingVolume(&m_Box);
    m_apRecompute[0] = &CBulletCollisional::RecomputeCube;
    m_apRecompute[1] = &CBulletCollisional::RecomputeBox;
}

// RecomputeBox changes the position alone, so the rotation written here survives moves. The cube
// ignores it.
void CBulletCollisional::SetRotation(const OrvexMatrix3x3& mRotation) { m_Box.GetBox().m_mOrientation = mRotation; }

void CBulletCollisional::OnMatrixChange()
{
    m_abValid[0] = false;
    m_abValid[1] = false;
}

void CBulletCollisional::RecomputeCube()
{
    // Computed from the local cube each time, so moves do not build up error. With half size
    // 0.865, centre 0 and position x = 10, the cube spans 9.135 to 10.865.
    const OrvexVector3f vAt = GetPosition() + m_vBoxCentre;
    m_Cube.GetBox().m_vMin = m_LocalCube.m_vMin + vAt;
    m_Cube.GetBox().m_vMax = m_LocalCube.m_vMax + vAt;
}

void CBulletCollisional::RecomputeBox() { m_Box.GetBox().m_vPosition = GetPosition(); }

CBoundingVolumeSet* CBulletCollisional::GetGlobalBoundingVolumes(int iLod, int, int)
{
    if (iLod < 0 || iLod >= LOD_COUNT)
        return nullptr;
    // Levels are refreshed separately, so a test that stops at the cube never pays for the box.
    // Before SetLocalBox there is no recompute function and the empty level is returned as it is.
    if (!m_abValid[iLod] && m_apRecompute[iLod])
    {
        (this->*m_apRecompute[iLod])();
        m_abValid[iLod] = true;
    }
    return &m_aLevels[iLod];
}

CBoundingVolumeSet* CBulletCollisional::GetLocalBoundingVolumes(int, int, int)
{
    ORVEX_REPORT("CBulletCollisional::GetLocalBoundingVolumes", "Not implemented yet");
    return nullptr;
}

int CBulletCollisional::GetNodesCount(int, int) { return 1; }

int CBulletCollisional::GetFirstNodeGlobalIdx(int, int) { return 0; }

int CBulletCollisional::GetLodCount() { return LOD_COUNT; }
