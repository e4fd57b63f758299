/*
 * Lays out a text with a hidden 2D text object and hands the resulting glyphs to a screen mask.
 * Setters write into the layout text, and into the mask for colour, order and visibility; glyphs
 * reach the mask only in PreRender. The setters hold the layer's re-entrant lock, so they can call
 * one another and cannot cut into a drawing pass on another thread. The shared font has its own
 * mutex, which EnsureFont takes inside the layer lock.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/Overlays/OverlayMaskImpl.h"
#include "OrvexEngine/Implementation/Objects/2D/Text2DImpl.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"

#include <mutex>

namespace
{
// Values outside the enumeration fall to right or bottom: 0 and 1 stay as they are, while 2, 7 and
// -1 all give 2.
int32_t NormalisedAlignment(int32_t iAlignment)
{
    if (iAlignment == COverlayText2D::ALIGN_LEFT_OR_TOP || iAlignment == COverlayText2D::ALIGN_CENTER)
        return iAlignment;
    return COverlayText2D::ALIGN_RIGHT_OR_BOTTOM;
}

struct SOverlayFont
{
    std::mutex m_Mutex;
    CFont* m_pFont = nullptr; // owned; kept until the program ends
};

SOverlayFont& OverlayFont()
{
    // Never destroyed: texts of static objects may ask for it at exit.
    static SOverlayFont* s_pFont = new SOverlayFont;
    return *s_pFont;
}

// Overlay reference units to the 2D reference units of the render manager's first screen
// viewport (0 while there is none).
OrvexVector2f LayoutUnitsPerOverlayUnit()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const SScreenViewport* pViewport = pRenderManager ? pRenderManager->GetScreenViewport(0) : nullptr;
    const OrvexVector2f vReference = COverlayRenderer::GetReferenceSize();
    // Factors of 0 put the layout at the centre until a viewport exists; PreRender places it again
    // each frame.
    if (!pViewport || vReference.x <= 0.0f || vReference.y <= 0.0f)
        return OrvexVector2f(0.0f, 0.0f);
    return OrvexVector2f(pViewport->m_fReferenceWidth / vReference.x, pViewport->m_fReferenceHeight / vReference.y);
}
} // namespace

CFont* COverlayText2D::GetOverlayFont()
{
    SOverlayFont& overlayFont = OverlayFont();
    std::lock_guard<std::mutex> lock(overlayFont.m_Mutex);
    // The mutex stays held through the load, so two threads asking at once cannot each make a
    // font. A loaded font is returned without looking at the file again.
    if (overlayFont.m_pFont || !CDataFile::Exists(OVERLAY_FONT_FILE))
        return overlayFont.m_pFont;
    CFont* pFont = new CFont;
    if (!pFont->Load(OVERLAY_FONT_FILE))
    {
        // Reported by the font; the next text tries again.
        delete pFont;
        return nullptr;
    }
    overlayFont.m_pFont = pFont;
    return pFont;
}

void COverlayText2D::ForgetOverlayFont()
{
    SOverlayFont& overlayFont = OverlayFont();
    std::lock_guard<std::mutex> lock(overlayFont.m_Mutex);
    // Deleting null does nothing, so this also works before any load; the next GetOverlayFont call
    // tries the file anew.
    delete overlayFont.m_pFont;
    overlayFont.m_pFont = nullptr;
}

COverlayText2D::COverlayText2D(CFont* pFont)
    : m_pLayout(new CText2D), m_pMask(new COverlayMaskImpl(COverlayMaskImpl::KIND_TEXT))
{
    // Only laid out: the 2D renderer never draws it.
    m_pLayout->SetVisible(false);
    m_pLayout->SetFont(pFont);
    // Layout and mask must exist by now, as the drawing loop may call PreRender as soon as the
    // text is listed.
    Register();
    EnsureFont();
}

COverlayText2D::~COverlayText2D()
{
    // Takes the layer lock and so waits for a pass under way on another thread; only then may the
    // layout and mask that PreRender uses be deleted.
    Unregister();
    delete m_pLayout;
    delete m_pMask;
}

void COverlayText2D::EnsureFont()
{
    CCriticalSectionLock lock(Lock());
    if (m_pLayout->GetFont())
        return;
    const bool bVisible = IsVisible();
    // Hidden while its font is set, then put back as it was, even when no font was found. A shown
    // text thereby re-enters the list before the drawables of equal priority.
    SetVisible(false);
    if (CFont* pFont = GetOverlayFont())
        m_pLayout->SetFont(pFont);
    SetVisible(bVisible);
}

void COverlayText2D::SetPriority(int iPriority)
{
    CCriticalSectionLock lock(Lock());
    COverlayDrawable::SetPriority(iPriority);
    // The mask's order runs the other way: priority 99990 becomes -99990.
    m_pMask->SetOrder(-iPriority);
}

void COverlayText2D::SetVisible(bool bVisible)
{
    CCriticalSectionLock lock(Lock());
    COverlayDrawable::SetVisible(bVisible);
    m_pMask->SetVisible(bVisible);
}

void COverlayText2D::SetAlignment(int32_t iHorizontal, int32_t iVertical)
{
    CCriticalSectionLock lock(Lock());
    EnsureFont();
    m_pLayout->SetAlignment(NormalisedAlignment(iHorizontal));
    m_iVerticalAlignment = NormalisedAlignment(iVertical);
}

int32_t COverlayText2D::GetHorizontalAlignment() const
{
    CCriticalSectionLock lock(Lock());
    return m_pLayout->GetAlignment();
}

int32_t COverlayText2D::GetVerticalAlignment() const
{
    CCriticalSectionLock lock(Lock());
    return m_iVerticalAlignment;
}

void COverlayText2D::SetAreaSize(float fWidth, float fHeight)
{
    CCriticalSectionLock lock(Lock());
    m_vAreaSize.Set(fWidth, fHeight);
}

OrvexVector2f COverlayText2D::GetAreaSize() const
{
    CCriticalSectionLock lock(Lock());
    return m_vAreaSize;
}

void COverlayText2D::SetColor(const OrvexColorRGBA& color)
{
    CCriticalSectionLock lock(Lock());
    EnsureFont();
    // Bytes 255, 128, 0, 255 become about 1, 0.502, 0, 1 for the layout, which GetColor reads
    // back; the mask takes the packed word instead.
    const OrvexColorRGBAf colorf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    m_pLayout->SetColor(colorf);
    m_pMask->SetColor(color.GetWord());
}

OrvexColorRGBAf COverlayText2D::GetColor() const
{
    CCriticalSectionLock lock(Lock());
    return m_pLayout->GetColor();
}

void COverlayText2D::SetScale(float fScale)
{
    CCriticalSectionLock lock(Lock());
    EnsureFont();
    m_pLayout->SetScale(fScale);
}

float COverlayText2D::GetScale() const
{
    CCriticalSectionLock lock(Lock());
    return m_pLayout->GetScale();
}

void COverlayText2D::SetText(const char16_t* szText, int32_t)
{
    CCriticalSectionLock lock(Lock());
    EnsureFont();
    m_pLayout->SetText(szText ? szText : u"");
}

OrvexWideString COverlayText2D::GetText() const
{
    CCriticalSectionLock lock(Lock());
    return OrvexWideString(m_pLayout->GetText());
}

CFont* COverlayText2D::GetFont() const
{
    CCriticalSectionLock lock(Lock());
    return m_pLayout->GetFont();
}

void COverlayText2D::SetFont(CFont* pFont)
{
    CCriticalSectionLock lock(Lock());
    // After a null font, the next SetText, SetScale, SetColor or SetAlignment falls back to the
    // overlay font.
    m_pLayout->SetFont(pFont);
}

void COverlayText2D::SetPosition(const OrvexVector2f& vPosition)
{
    CCriticalSectionLock lock(Lock());
    // The lock is needed around the base call because PreRender reads the transform on the drawing
    // thread.
    CEntity2D::SetPosition(vPosition);
}

void COverlayText2D::IncPosition(const OrvexVector2f& vDelta)
{
    CCriticalSectionLock lock(Lock());
    CEntity2D::IncPosition(vDelta);
}

void COverlayText2D::SetRotation(float fAngle)
{
    CCriticalSectionLock lock(Lock());
    CEntity2D::SetRotation(fAngle);
}

void COverlayText2D::Rotate(float fDelta)
{
    CCriticalSectionLock lock(Lock());
    CEntity2D::Rotate(fDelta);
}

void COverlayText2D::OnTransformChanged()
{
    CCriticalSectionLock lock(Lock());
    PlaceLayout();
}

// Callers hold the layer lock. With factors of 2 and 2, the position (10, 20) becomes (20, -40) in
// the layout.
void COverlayText2D::PlaceLayout()
{
    const OrvexVector2f vScale = LayoutUnitsPerOverlayUnit();
    const OrvexVector2f& vPosition = GetGlobalPosition();
    // The layout text's y is up.
    m_pLayout->SetPosition(OrvexVector2f(vPosition.x * vScale.x, -(vPosition.y * vScale.y)));
    m_pLayout->SetRotation(GetGlobalRotation());
}

void COverlayText2D::PreRender(COverlayRenderContext*)
{
    CCriticalSectionLock lock(Lock());
    // The screen viewports may have come after the last move: the layout follows them.
    PlaceLayout();
    CText2DImpl* pLayout = m_pLayout->GetTextImpl();
    // Update follows PlaceLayout so that a move shows in this same frame. When it returns false
    // the mask keeps the glyphs it already has.
    if (pLayout->Update())
        m_pMask->SetGlyphs(*pLayout);
}
