/*
 * Stores an object's position and rotation and counts each set, even one that changes nothing,
 * while constructor and destructor keep a process-wide count of live objects.
 */
#include "Platform/Vision/Scene/VisObject3D.h"

#include <atomic>

namespace
{
std::atomic<int> g_iLiveObjects{0};
}

VisObject3D_cl::VisObject3D_cl()
{
    ++g_iLiveObjects;
}

VisObject3D_cl::~VisObject3D_cl()
{
    --g_iLiveObjects;
}

void VisObject3D_cl::SetPosition(const VisVector_cl& vPosition)
{
    m_vPosition = vPosition;
    ++m_iPositionSets;
}

void VisObject3D_cl::SetRotationMatrix(const VisMatrix3x3_cl& mRotation)
{
    m_mRotation = mRotation;
    ++m_iRotationSets;
}

int VisObject3D_cl::GetLiveObjectCount()
{
    return g_iLiveObjects.load();
}
