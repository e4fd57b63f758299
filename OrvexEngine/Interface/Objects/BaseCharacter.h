// A walking figure: a soldier model shown by a 3D object of its own walks at constant speed
// around a closed loop of way-points, turned to face the way-point it walks to, while a simple
// animator holds the model's first sequence. It owns everything it shows; its owner calls
// Update once per frame. A loop of fewer than two way-points gives a figure that stands still
// (at its only way-point, or at the origin). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CModel3D;
class CObject3D;
class CSimpleSkeletonAnimator;

class CBaseCharacter
{
public:
    static constexpr const char* kModelFile = "VorennaProject\\Models\\Characters\\ENG_Soldier01.MODEL";
    static constexpr float kSpeed = 5.0f;  // distance units a second

    // Builds the figure at way-point 0, facing way-point 1; the way-points are copied.
    explicit CBaseCharacter(const CVectorSimple<OrvexVector3f>& vWayPoints);
    // Deletes the animator, the model, the object, then the way-points.
    ~CBaseCharacter();
    CBaseCharacter(const CBaseCharacter&) = delete;
    CBaseCharacter& operator=(const CBaseCharacter&) = delete;

    // One step of the walk over fDt seconds: turned towards the target way-point, moved by the
    // whole step (past the way-point when the step reaches it; the next target counts from the
    // next step).
    virtual void Update(float fDt);

    int32_t GetPreviousWayPoint() const { return m_iPreviousWayPoint; }
    int32_t GetTargetWayPoint() const { return m_iTargetWayPoint; }
    const CVectorSimple<OrvexVector3f>& GetWayPoints() const { return m_vWayPoints; }
    CModel3D* GetModel() const { return m_pModel; }
    CObject3D* GetObject() const { return m_pObject; }
    CSimpleSkeletonAnimator* GetAnimator() const { return m_pAnimator; }

private:
    bool Walks() const { return m_vWayPoints.GetCount() >= 2; }

    int32_t m_iPreviousWayPoint = 0;
    int32_t m_iTargetWayPoint = 1;
    CVectorSimple<OrvexVector3f> m_vWayPoints;
    CModel3D* m_pModel = nullptr;                  // owned
    CObject3D* m_pObject = nullptr;                // owned
    float m_fSpeed = kSpeed;
    CSimpleSkeletonAnimator* m_pAnimator = nullptr; // owned
};
