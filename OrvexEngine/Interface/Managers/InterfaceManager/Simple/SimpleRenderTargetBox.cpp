/*
 * Links a camera, an off-screen screen and a sprite: the screen's render context renders the
 * camera's view into a texture, and the sprite shows that texture. Camera and mover are swapped
 * together, so moving and turning reach the camera being rendered. LookAt builds its matrix from
 * the mover's current position, so set the position before turning.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleRenderTargetBox.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleWidgetParts.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Objects/2D/RenderableTexture.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"

namespace
{
// Divides each non-zero component by the length; a zero vector stays zero.
OrvexVector3f NormalisedOrZero(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    // Avoids dividing zero by zero, which would put NaN into the matrix.
    if (fLength == 0.0f)
        return OrvexVector3f(0.0f, 0.0f, 0.0f);
    return OrvexVector3f(v.x != 0.0f ? v.x / fLength : 0.0f, v.y != 0.0f ? v.y / fLength : 0.0f,
                         v.z != 0.0f ? v.z / fLength : 0.0f);
}
} // namespace

CSimpleRenderTargetBox::CSimpleRenderTargetBox(float fWidth, float fHeight, int iTargetWidth, int iTargetHeight)
    : CControl(fWidth, fHeight), m_pScreen(new CTextureScreen(iTargetWidth, iTargetHeight, 0)),
      m_pSprite(new CSprite2D())
{
    m_pSprite->SetSize(fWidth, fHeight);
    m_pSprite->SetPriority(0);
    SimpleWidgetParts::ShowTexture(m_pSprite, m_pScreen->GetTexture());
    AddChild(m_pSprite);
    m_pRenderContext = m_pScreen->GetRenderContext();
    // The control's flag and the sprite's are cleared together, the same pair SetVisible keeps in
    // step.
    m_bVisible = false;
    m_pSprite->SetVisible(false);
}

CSimpleRenderTargetBox::~CSimpleRenderTargetBox()
{
    // Must come before the screen is deleted, because the context belongs to the screen.
    if (m_pRenderContext)
        m_pRenderContext->SetCamera(nullptr);
    delete m_pSprite;
    delete m_pScreen;
}

void CSimpleRenderTargetBox::SetVisible(bool bVisible)
{
    CControl::SetVisible(bVisible);
    m_pSprite->SetVisible(bVisible);
}

void CSimpleRenderTargetBox::SetPriority(int iPriority) { m_pSprite->SetPriority(iPriority); }

void CSimpleRenderTargetBox::SetCameraAndMover(CCamera* pCamera, std::unique_ptr<ICameraMover> pMover)
{
    m_pCamera = pCamera;
    // Destroys the previous mover but not its camera. A null camera comes with an empty mover,
    // which turns SetCameraPosition and LookAt into no-ops.
    m_pCameraMover = std::move(pMover);
    if (m_pRenderContext)
        m_pRenderContext->SetCamera(pCamera);
}

void CSimpleRenderTargetBox::SetCameraPosition(const OrvexVector3f& vPosition)
{
    if (m_pCameraMover)
        m_pCameraMover->SetPosition(vPosition);
}

void CSimpleRenderTargetBox::LookAt(const OrvexVector3f& vPoint)
{
    if (m_pCameraMover)
        m_pCameraMover->SetRotationMatrix(ComputeLookAt(m_pCameraMover->GetPosition(), vPoint));
}

OrvexMatrix3x3 CSimpleRenderTargetBox::ComputeLookAt(const OrvexVector3f& vFrom, const OrvexVector3f& vTo)
{
    // From (0, 0, 0) to (10, 0, 0), forward is (1, 0, 0), side is (0, 1, 0) and up is (0, 0, 1),
    // which gives the identity matrix.
    const OrvexVector3f vForward = NormalisedOrZero(vTo - vFrom);
    const OrvexVector3f vSide = NormalisedOrZero(OrvexVector3f::Cross(OrvexVector3f(0.0f, 0.0f, 1.0f), vForward));
    const OrvexVector3f vUp = OrvexVector3f::Cross(vForward, vSide);
    return OrvexMatrix3x3::FromColumns(vForward, vSide, vUp);
}
