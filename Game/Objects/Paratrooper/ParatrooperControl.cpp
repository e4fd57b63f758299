#include "Game/Objects/Paratrooper/ParatrooperControl.h"

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ParatrooperModel.h"
#include "Game/Objects/Paratrooper/Paratrooper.h"

#include <algorithm>
#include <cmath>

float CParatrooperControl::UpdatePosition(float fDt, bool bObstacleAhead)
{
    CParatrooper* pOwner = m_pOwner;
    switch (pOwner->GetState())
    {
    case CParatrooper::STATE_FREE_FALL:
        m_fFallSpeed = std::min(m_fFallSpeed + FALL_ACCELERATION * fDt, MAX_FALL_SPEED);
        m_fDrift *= std::exp(-2.0f * fDt);
        pOwner->IncPosition(OrvexVector3f(0.0f, 0.0f, -m_fFallSpeed * fDt));
        pOwner->IncPosition(-pOwner->GetSideDirection() * (m_fDrift * fDt));
        pOwner->IncPosition(pOwner->GetDirection() * (m_fDrift * 10.0f * fDt));
        break;
    case CParatrooper::STATE_OPENING:
        m_fFallSpeed += (OPEN_FALL_SPEED - m_fFallSpeed) * std::exp(-100.0f * fDt);
        m_fDrift *= std::exp(-2.0f * fDt);
        pOwner->IncPosition(OrvexVector3f(0.0f, 0.0f, -m_fFallSpeed * fDt));
        pOwner->IncPosition(-pOwner->GetDirection() * (m_fDrift * fDt));
        pOwner->IncPosition(pOwner->GetDirection() * (m_fDrift * 10.0f * fDt));
        break;
    case CParatrooper::STATE_GLIDING:
        UpdateGlide(fDt, bObstacleAhead);
        break;
    default:
        break;
    }
    return m_fSpeedOffset + BASE_SPEED;
}

void CParatrooperControl::UpdateGlide(float fDt, bool bObstacleAhead)
{
    CParatrooper* pOwner = m_pOwner;
    const float fX = pOwner->GetSteering(0);
    const float fY = pOwner->GetSteering(1);
    if (CParatrooperModel* pModel = pOwner->GetParatrooperModel())
    {
        if (fX * fX > fY * fY)
        {
            if (fX < 0.0f)
                pModel->SetPose(1, -fX);
            else
                pModel->SetPose(2, fX);
        }
        else
        {
            pModel->SetPose(0, 0.5f - 0.5f * fY);
        }
    }
    // The weight e^(-10 dt) goes to the target: at 60 frames a second the offset covers most of
    // the way to -15 y in one frame.
    const float fOffset = std::clamp(m_fSpeedOffset - fY * fDt, -SPEED_OFFSET_LIMIT, SPEED_OFFSET_LIMIT);
    m_fSpeedOffset = fOffset + (-SPEED_OFFSET_LIMIT * fY - fOffset) * std::exp(-10.0f * fDt);

    const float fZBefore = pOwner->GetPosition().z;
    // Slower near the ground: k is 0.4 at height 0 and 1 at 600.
    const float fK = (fZBefore + 400.0f) * 0.001f;
    if (!bObstacleAhead)
        pOwner->IncPosition(pOwner->GetDirection() * ((m_fSpeedOffset + BASE_SPEED) * fK * fDt));
    pOwner->IncPosition(pOwner->GetUpDirection() * (-DESCENT * fK * fDt));
    m_fFallSpeed = std::fabs(pOwner->GetPosition().z - fZBefore);
}

const OrvexVector3f& CParatrooperControl::UpdateSwing(float fDt)
{
    CParatrooper* pOwner = m_pOwner;
    m_vSteering = OrvexVector3f(pOwner->GetSteering(0), pOwner->GetSteering(1), pOwner->GetSteering(0));
    m_vSwing += m_vSteering * fDt;
    m_vSwing *= std::exp(-fDt);
    m_vSwing.w = 1.0f;
    // The swing turns the paratrooper about a point PIVOT_HEIGHT below its origin along its up
    // axis: the point stays where it is and the origin swings round it.
    const OrvexVector3f vPivot = pOwner->GetPosition() - pOwner->GetUpDirection() * PIVOT_HEIGHT;
    // Rotate turns about the body's own axes as they stand after the previous turn.
    pOwner->Rotate(OrvexVector3f(0.0f, 0.0f, 1.0f), m_vSwing.x * fDt * 0.5f);
    pOwner->Rotate(OrvexVector3f(0.0f, 1.0f, 0.0f), m_vSwing.y * -0.2f);
    pOwner->Rotate(OrvexVector3f(1.0f, 0.0f, 0.0f), m_vSwing.z * -0.5f);
    pOwner->SetPosition(vPivot + pOwner->GetUpDirection() * PIVOT_HEIGHT);
    return m_vSwing;
}
