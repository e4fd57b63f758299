/*
 * Moves a model around a closed loop of points, one step per Update. The constructor builds the
 * model, the object that shows it and the animator on that object, in that order, because each
 * needs the one before. Update takes the direction to the target point, turns the object, decides
 * whether the target is reached and then moves. Both parts use the target index, which stays below
 * the number of points while the figure walks.
 */
#include "OrvexEngine/Interface/Objects/BaseCharacter.h"

#include "OrvexEngine/Interface/Objects/Animation/SimpleSkeletonAnimator.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimation.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"

namespace
{
// Each non-zero component divided by the length; a zero vector stays zero.
OrvexVector3f Normalised(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    // Guards the divisions below against a zero length.
    if (fLength == 0.0f)
        return v;
    return OrvexVector3f(v.x != 0.0f ? v.x / fLength : 0.0f, v.y != 0.0f ? v.y / fLength : 0.0f,
                         v.z != 0.0f ? v.z / fLength : 0.0f);
}

bool IsZero(const OrvexVector3f& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

const float kQuarterTurn = -1.5707964f;
} // namespace

CBaseCharacter::CBaseCharacter(const CVectorSimple<OrvexVector3f>& vWayPoints) : m_vWayPoints(vWayPoints)
{
    m_pModel = new CModel3D(kModelFile, 0);
    m_pObject = new CObject3D();
    m_pObject->SetModel(m_pModel);
    if (m_vWayPoints.GetCount() > 0)
        m_pObject->SetPosition(m_vWayPoints[0]);
    // Also guards the access to way-point 1, which a shorter loop does not have.
    if (Walks())
    {
        const OrvexVector3f vDirection = Normalised(m_vWayPoints[1] - m_vWayPoints[0]);
        // Two way-points in one place give no direction: the figure keeps its facing.
        if (!IsZero(vDirection))
        {
            const OrvexVector3f vUp = m_pObject->GetUpDirection();
            m_pObject->SetOrientation(vDirection, vUp);
            const OrvexVector3f vAxis = m_pObject->GetUpDirection();
            m_pObject->Rotate(vAxis, kQuarterTurn);
        }
    }
    m_pAnimator = new CSimpleSkeletonAnimator(m_pObject);
    if (CSkeletonAnimation* pAnimation = m_pModel->GetAnimation())
        m_pAnimator->SetSequence(pAnimation->GetSequence(0));
    m_iPreviousWayPoint = 0;
    m_iTargetWayPoint = 1;
}

CBaseCharacter::~CBaseCharacter()
{
    // The animator must go before the object it is attached to.
    delete m_pAnimator;
    // The object lets go of the model before the model goes.
    m_pObject->SetModel(nullptr);
    delete m_pModel;
    delete m_pObject;
}

void CBaseCharacter::Update(float fDt)
{
    if (!Walks())
        return;
    const OrvexVector3f& vTarget = m_vWayPoints[m_iTargetWayPoint];
    const OrvexVector3f vDirection = Normalised(vTarget - m_pObject->GetPosition());
    // Standing on the target gives no direction: the facing stays as it is.
    if (!IsZero(vDirection))
    {
        const OrvexVector3f vUp = m_pObject->GetUpDirection();
        m_pObject->SetOrientation((-vDirection).Cross(vUp), vUp);
    }
    // The direction has length 1 or 0, so the step length is speed times time: 5 units a second
    // over 0.02 s gives 0.1 units.
    const OrvexVector3f vStep = vDirection * m_fSpeed * fDt;
    // Compared before the move, against the distance still left. A figure standing on its target
    // compares 0 with 0 and so still goes on to the next point.
    if (vStep.Length() >= (vTarget - m_pObject->GetPosition()).Length())
    {
        m_iPreviousWayPoint = m_iTargetWayPoint;
        ++m_iTargetWayPoint;
        // Closes the loop: with 3 points, target 2 becomes 3 and wraps to 0.
        if (m_iTargetWayPoint == m_vWayPoints.GetCount())
            m_iTargetWayPoint = 0;
    }
    m_pObject->IncPosition(vStep);
}
