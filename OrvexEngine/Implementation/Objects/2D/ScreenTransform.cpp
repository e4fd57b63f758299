/*
 * Turns an entity's local points into screen pixels, matrix first, then viewport scale and
 * centring. The constructor copies the numbers it needs, so a later change of matrix or viewport
 * calls for a new object. GetCurrentViewport can give null and has to be checked before
 * constructing.
 */
#include "OrvexEngine/Implementation/Objects/2D/ScreenTransform.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"

const SScreenViewport* CScreenTransform::GetCurrentViewport()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    return pRenderManager ? pRenderManager->GetCurrentScreenViewport() : nullptr;
}

CScreenTransform::CScreenTransform(const OrvexMatrix3x3& mGlobal, const SScreenViewport& viewport)
    : m_fM{{mGlobal(0, 0), -mGlobal(1, 0), mGlobal(2, 0)}, {-mGlobal(0, 1), mGlobal(1, 1), mGlobal(2, 1)}},
      m_fHalfWidth((viewport.m_fRight - viewport.m_fLeft) * 0.5f),
      m_fHalfHeight((viewport.m_fBottom - viewport.m_fTop) * 0.5f),
      m_fScaleX(viewport.m_fScaleX),
      m_fScaleY(viewport.m_fScaleY)
{
}

void CScreenTransform::Apply(float fX, float fY, float& fScreenX, float& fScreenY) const
{
    const float fReferenceX = m_fM[0][0] * fX + m_fM[0][1] * fY + m_fM[0][2];
    const float fReferenceY = m_fM[1][0] * fX + m_fM[1][1] * fY + m_fM[1][2];
    fScreenX = fReferenceX * m_fScaleX + m_fHalfWidth;
    // Reference y grows upwards and screen y downwards, hence the subtraction: with half height
    // 360 and scale 2, y 10 lands at 340.
    fScreenY = m_fHalfHeight - fReferenceY * m_fScaleY;
}
