// The 3D engine's positioned object: a position and a rotation matrix in the world, the base
// of entities and context cameras. The rotation matrix may carry a scale; in Euler-angle mode
// the engine would rebuild it from angles, so holders that set the matrix directly switch that
// mode off. Objects are reference counted (VRefCounter) and deleted by their last Release.
// Main thread only.
#pragma once

#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/Scene/VisMatrix3x3.h"
#include "Platform/Vision/VisMath.h"

// The visibility bookkeeping of an object: which visibility zone holds it. Moving an object
// asks it to handle a node transition.
class VisObject3DVisData_cl
{
public:
    void HandleNodeTransition() { ++m_iNodeTransitions; }
    // Node transitions handled so far.
    int GetNodeTransitionCount() const { return m_iNodeTransitions; }

private:
    int m_iNodeTransitions = 0;
};

class VisObject3D_cl : public VRefCounter
{
public:
    VisObject3D_cl();
    ~VisObject3D_cl() override;

    void SetPosition(const VisVector_cl& vPosition);
    void SetPosition(float fX, float fY, float fZ) { SetPosition(VisVector_cl(fX, fY, fZ)); }
    const VisVector_cl& GetPosition() const { return m_vPosition; }

    // The world rotation, scale included.
    void SetRotationMatrix(const VisMatrix3x3_cl& mRotation);
    const VisMatrix3x3_cl& GetRotationMatrix() const { return m_mRotation; }

    void SetUseEulerAngles(bool bUse) { m_bUseEulerAngles = bUse; }
    bool GetUseEulerAngles() const { return m_bUseEulerAngles; }

    VisObject3DVisData_cl* GetVisData() { return &m_VisData; }

    // How often the position and the rotation matrix were set since creation (the frame
    // record of what the engine layer pushed).
    int GetPositionSetCount() const { return m_iPositionSets; }
    int GetRotationSetCount() const { return m_iRotationSets; }

    // Objects of this kind (and derived kinds) alive in the process.
    static int GetLiveObjectCount();

private:
    VisVector_cl m_vPosition;
    VisMatrix3x3_cl m_mRotation;
    bool m_bUseEulerAngles = true;
    VisObject3DVisData_cl m_VisData;
    int m_iPositionSets = 0;
    int m_iRotationSets = 0;
};
