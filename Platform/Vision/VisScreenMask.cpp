/*
 * Keeps the state of 2D screen masks and turns the visible ones into draw records. Each mask
 * enters a shared registry when constructed and leaves it when destroyed, and the registry's
 * single mutex guards both the list and the fields of all masks. DrawAll sorts the registered
 * masks under that lock and calls Draw, which hands VisFrameRecord either one quad built from the
 * mask's own position and size or one quad per rectangle.
 */
#include "Platform/Vision/VisScreenMask.h"

#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisVideo.h"

#include <algorithm>
#include <mutex>

namespace
{
struct SMaskRegistry
{
    // Recursive, so a thread that already holds it, as during DrawAll, can call a mask's locking
    // methods without blocking itself.
    std::recursive_mutex m_Mutex;
    std::vector<VisScreenMask_cl*> m_Masks; // not owned
    uint64_t m_uNextSerial = 1;
};

SMaskRegistry& Registry()
{
    // Never destroyed: masks held by static objects may go at exit.
    static SMaskRegistry* s_pRegistry = new SMaskRegistry;
    return *s_pRegistry;
}

using CMaskLock = std::lock_guard<std::recursive_mutex>;

// The size of the plain white texture (VisTextureManager_cl::GetPlainWhiteTexture), which a
// mask without texture shows; it is made only when a mask is drawn.
constexpr float PLAIN_WHITE_SIZE = 4.0f;

// Channel by channel, 0xAARRGGBB.
uint32_t Modulate(uint32_t uA, uint32_t uB)
{
    uint32_t uResult = 0;
    for (int iShift = 0; iShift < 32; iShift += 8)
    {
        // Adding 127 before the division rounds to the nearest value: 128 times 129 is 16512, and
        // 16639 / 255 gives 65. A channel of 255 leaves the other one unchanged, so white is
        // neutral.
        const uint32_t uChannel = (((uA >> iShift) & 0xFFu) * ((uB >> iShift) & 0xFFu) + 127u) / 255u;
        uResult |= uChannel << iShift;
    }
    return uResult;
}
} // namespace

VisScreenMask_cl::VisScreenMask_cl()
{
    SMaskRegistry& registry = Registry();
    CMaskLock lock(registry.m_Mutex);
    // Taken under the same lock as the registration, so serials are unique and follow the order of
    // creation, which DrawAll uses to break ties.
    m_uSerial = registry.m_uNextSerial++;
    registry.m_Masks.push_back(this);
}

VisScreenMask_cl::~VisScreenMask_cl()
{
    SMaskRegistry& registry = Registry();
    // DrawAll holds this lock for its whole pass, so a mask destroyed on another thread waits here
    // until the drawing is done.
    CMaskLock lock(registry.m_Mutex);
    registry.m_Masks.erase(std::remove(registry.m_Masks.begin(), registry.m_Masks.end(), this), registry.m_Masks.end());
}

void VisScreenMask_cl::SetTextureObject(VTextureObject* pTexture)
{
    CMaskLock lock(Registry().m_Mutex);
    m_spTexture = pTexture;
    // Setting a texture overwrites the target size, so a custom size has to be set after it. A 256
    // by 64 texture makes the mask 256 by 64; the texture range is not touched.
    m_fWidth = pTexture ? static_cast<float>(pTexture->GetTextureWidth()) : PLAIN_WHITE_SIZE;
    m_fHeight = pTexture ? static_cast<float>(pTexture->GetTextureHeight()) : PLAIN_WHITE_SIZE;
}

void VisScreenMask_cl::SetRecordedText(const std::u16string& sText, const std::string& sFont)
{
    CMaskLock lock(Registry().m_Mutex);
    // Text and font change under one lock, so a draw record never pairs a new text with an old
    // font. Draw only copies them into the record.
    m_sRecordedText = sText;
    m_sRecordedFont = sFont;
}

VTextureObject* VisScreenMask_cl::GetTextureObject() const
{
    CMaskLock lock(Registry().m_Mutex);
    // Returned as a plain pointer, so a caller that keeps it beyond the mask's own hold on the
    // texture needs its own reference.
    return m_spTexture;
}

void VisScreenMask_cl::SetTextureRange(float fU0, float fV0, float fU1, float fV1)
{
    CMaskLock lock(Registry().m_Mutex);
    // In texture units, and used only while the mask has no rectangles, which bring their own
    // source areas.
    m_fU0 = fU0;
    m_fV0 = fV0;
    m_fU1 = fU1;
    m_fV1 = fV1;
}

void VisScreenMask_cl::GetTextureRange(float& fU0, float& fV0, float& fU1, float& fV1) const
{
    CMaskLock lock(Registry().m_Mutex);
    fU0 = m_fU0;
    fV0 = m_fV0;
    fU1 = m_fU1;
    fV1 = m_fV1;
}

void VisScreenMask_cl::SetFiltering(bool bFiltering)
{
    CMaskLock lock(Registry().m_Mutex);
    m_bFiltering = bFiltering;
}

bool VisScreenMask_cl::GetFiltering() const
{
    CMaskLock lock(Registry().m_Mutex);
    return m_bFiltering;
}

void VisScreenMask_cl::SetWrapping(bool bWrapU, bool bWrapV)
{
    CMaskLock lock(Registry().m_Mutex);
    m_bWrapU = bWrapU;
    m_bWrapV = bWrapV;
}

void VisScreenMask_cl::GetWrapping(bool& bWrapU, bool& bWrapV) const
{
    CMaskLock lock(Registry().m_Mutex);
    bWrapU = m_bWrapU;
    bWrapV = m_bWrapV;
}

void VisScreenMask_cl::SetVisibleBitmask(uint32_t uMask)
{
    CMaskLock lock(Registry().m_Mutex);
    // Drawing tests only for zero: 0 hides the mask, and any other value shows it.
    m_uVisible = uMask;
}

uint32_t VisScreenMask_cl::GetVisibleBitmask() const
{
    CMaskLock lock(Registry().m_Mutex);
    return m_uVisible;
}

void VisScreenMask_cl::SetTransparency(VisTransparency_e eMode)
{
    CMaskLock lock(Registry().m_Mutex);
    m_eTransparency = eMode;
}

VisTransparency_e VisScreenMask_cl::GetTransparency() const
{
    CMaskLock lock(Registry().m_Mutex);
    return m_eTransparency;
}

void VisScreenMask_cl::SetOrder(int iOrder)
{
    CMaskLock lock(Registry().m_Mutex);
    // Higher orders are recorded first, so a mask with a lower order comes later in the frame
    // record.
    m_iOrder = iOrder;
}

int VisScreenMask_cl::GetOrder() const
{
    CMaskLock lock(Registry().m_Mutex);
    return m_iOrder;
}

void VisScreenMask_cl::SetColor(uint32_t uColour)
{
    CMaskLock lock(Registry().m_Mutex);
    m_uColour = uColour;
}

uint32_t VisScreenMask_cl::GetColor() const
{
    CMaskLock lock(Registry().m_Mutex);
    return m_uColour;
}

void VisScreenMask_cl::SetOptions(uint32_t uOptions)
{
    CMaskLock lock(Registry().m_Mutex);
    m_uOptions = uOptions;
}

uint32_t VisScreenMask_cl::GetOptions() const
{
    CMaskLock lock(Registry().m_Mutex);
    return m_uOptions;
}

void VisScreenMask_cl::SetTargetSize(float fWidth, float fHeight)
{
    CMaskLock lock(Registry().m_Mutex);
    // Without rectangles, a width or height of zero or less means nothing is recorded.
    m_fWidth = fWidth;
    m_fHeight = fHeight;
}

void VisScreenMask_cl::GetTargetSize(float& fWidth, float& fHeight) const
{
    CMaskLock lock(Registry().m_Mutex);
    fWidth = m_fWidth;
    fHeight = m_fHeight;
}

void VisScreenMask_cl::SetPos(float fX, float fY)
{
    CMaskLock lock(Registry().m_Mutex);
    m_fX = fX;
    m_fY = fY;
}

void VisScreenMask_cl::GetPos(float& fX, float& fY) const
{
    CMaskLock lock(Registry().m_Mutex);
    fX = m_fX;
    fY = m_fY;
}

void VisScreenMask_cl::SetRotationCenter(float fX, float fY)
{
    CMaskLock lock(Registry().m_Mutex);
    // Relative to the mask's position, which Draw adds, so moving the mask moves the centre along
    // with it.
    m_fCenterX = fX;
    m_fCenterY = fY;
}

void VisScreenMask_cl::GetRotationCenter(float& fX, float& fY) const
{
    CMaskLock lock(Registry().m_Mutex);
    fX = m_fCenterX;
    fY = m_fCenterY;
}

void VisScreenMask_cl::SetRotationAngle(float fDegrees)
{
    CMaskLock lock(Registry().m_Mutex);
    // The angle is kept while rotation is switched off, and Draw reads it only when SetUseRotation
    // has turned it on.
    m_fAngle = fDegrees;
}

float VisScreenMask_cl::GetRotationAngle() const
{
    CMaskLock lock(Registry().m_Mutex);
    return m_fAngle;
}

void VisScreenMask_cl::SetUseRotation(bool bUse)
{
    CMaskLock lock(Registry().m_Mutex);
    m_bUseRotation = bUse;
}

bool VisScreenMask_cl::GetUseRotation() const
{
    CMaskLock lock(Registry().m_Mutex);
    return m_bUseRotation;
}

void VisScreenMask_cl::SetRectangles(const VisScreenMaskRect_t* pRectangles, int iCount)
{
    CMaskLock lock(Registry().m_Mutex);
    // The rectangles are copied, so the caller's array may go afterwards. A null pointer or a
    // count of zero or less empties the list, which returns the mask to drawing its single quad.
    if (!pRectangles || iCount <= 0)
        m_Rectangles.clear();
    else
        m_Rectangles.assign(pRectangles, pRectangles + iCount);
}

int VisScreenMask_cl::GetRectangleCount() const
{
    CMaskLock lock(Registry().m_Mutex);
    return static_cast<int>(m_Rectangles.size());
}

std::vector<VisScreenMaskRect_t> VisScreenMask_cl::GetRectangles() const
{
    CMaskLock lock(Registry().m_Mutex);
    // A copy made under the lock, so the caller can walk it while other threads change the mask.
    return m_Rectangles;
}

int VisScreenMask_cl::GetMaskCount()
{
    SMaskRegistry& registry = Registry();
    CMaskLock lock(registry.m_Mutex);
    return static_cast<int>(registry.m_Masks.size());
}

void VisScreenMask_cl::DrawAll()
{
    // Without video the window size is passed on as 0 by 0, and the masks are still recorded.
    const bool bVideo = Vision::Video.IsInitialized();
    const int iWidth = bVideo ? Vision::Video.GetXRes() : 0;
    const int iHeight = bVideo ? Vision::Video.GetYRes() : 0;
    SMaskRegistry& registry = Registry();
    CMaskLock lock(registry.m_Mutex);
    // The sort works on a copy of the pointers, which leaves the registry itself in creation
    // order.
    std::vector<const VisScreenMask_cl*> vOrdered(registry.m_Masks.begin(), registry.m_Masks.end());
    std::sort(vOrdered.begin(), vOrdered.end(), [](const VisScreenMask_cl* pA, const VisScreenMask_cl* pB) {
        // The serial settles equal orders, so the result is fixed even though std::sort is not
        // stable. Orders 5, 10, 5 with serials 1, 2, 3 are drawn as serials 2, 1, 3.
        return pA->m_iOrder != pB->m_iOrder ? pA->m_iOrder > pB->m_iOrder : pA->m_uSerial < pB->m_uSerial;
    });
    for (const VisScreenMask_cl* pMask : vOrdered)
        if (pMask->m_uVisible != 0)
            pMask->Draw(iWidth, iHeight);
}

void VisScreenMask_cl::Draw(int iWindowWidth, int iWindowHeight) const
{
    // Reads the fields without locking, so the caller must hold the registry's mutex, as DrawAll
    // does. The plain white texture stands in when none is set, so the mask shows its plain
    // colour.
    VTextureObject* pTexture = m_spTexture ? m_spTexture.GetPtr() : Vision::TextureManager.GetPlainWhiteTexture();
    VisDraw2D_t draw;
    draw.m_eKind = VIS_DRAW2D_SCREEN_MASK;
    draw.m_iViewportWidth = iWindowWidth;
    draw.m_iViewportHeight = iWindowHeight;
    draw.m_sTexture = pTexture ? pTexture->GetFilename() : std::string();
    draw.m_uImageFrame = pTexture ? pTexture->GetImageFrame() : 0;
    draw.m_uTransparency = static_cast<uint8_t>(m_eTransparency);
    draw.m_uRenderFlags = VIS_RENDERSTATEFLAG_ALWAYSVISIBLE | (m_bFiltering ? VIS_RENDERSTATEFLAG_FILTERING : 0);
    draw.m_iMaskOrder = m_iOrder;
    draw.m_sText = m_sRecordedText;
    draw.m_sFont = m_sRecordedFont;
    // Done before the size check, so the texture is stamped even when the mask turns out to record
    // nothing.
    if (pTexture)
        pTexture->UpdateTimeStamp();
    if (m_Rectangles.empty())
    {
        // A rectangle of no area covers nothing.
        if (m_fWidth <= 0.0f || m_fHeight <= 0.0f)
            return;
        draw.m_fLeft = m_fX;
        draw.m_fTop = m_fY;
        draw.m_fRight = m_fX + m_fWidth;
        draw.m_fBottom = m_fY + m_fHeight;
        draw.m_fU0 = m_fU0;
        draw.m_fV0 = m_fV0;
        draw.m_fU1 = m_fU1;
        draw.m_fV1 = m_fV1;
        draw.m_uColour = m_uColour;
        if (m_bUseRotation)
        {
            draw.m_fRotation = m_fAngle;
            // Turned from mask-relative to window coordinates: a mask at (100, 50) with centre
            // (32, 32) turns about (132, 82).
            draw.m_fCenterX = m_fX + m_fCenterX;
            draw.m_fCenterY = m_fY + m_fCenterY;
        }
        VisFrameRecord::RecordDraw2D(draw);
        return;
    }
    // Texels to texture units.
    const float fTexelsX = pTexture ? static_cast<float>(pTexture->GetTextureWidth()) : 1.0f;
    const float fTexelsY = pTexture ? static_cast<float>(pTexture->GetTextureHeight()) : 1.0f;
    // Each rectangle brings its own place and size, so the mask's position, target size, texture
    // range and rotation play no part here. The same record is reused, so the fields set above
    // carry over and only those below change.
    for (const VisScreenMaskRect_t& rect : m_Rectangles)
    {
        draw.m_fLeft = rect.m_fLeft;
        draw.m_fTop = rect.m_fTop;
        draw.m_fRight = rect.m_fLeft + rect.m_fWidth;
        draw.m_fBottom = rect.m_fTop + rect.m_fHeight;
        // With a texture 256 wide, a source left of 64 and a source width of 32 give U from 0.25
        // to 0.375.
        draw.m_fU0 = rect.m_fSourceLeft / fTexelsX;
        draw.m_fV0 = rect.m_fSourceTop / fTexelsY;
        draw.m_fU1 = (rect.m_fSourceLeft + rect.m_fSourceWidth) / fTexelsX;
        draw.m_fV1 = (rect.m_fSourceTop + rect.m_fSourceHeight) / fTexelsY;
        // The mask's colour tints all its rectangles, alpha included, so fading the mask fades
        // them together.
        draw.m_uColour = Modulate(m_uColour, rect.m_uColour);
        VisFrameRecord::RecordDraw2D(draw);
    }
}
