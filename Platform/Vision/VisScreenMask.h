// Screen masks: textured rectangles the engine draws over everything else of a frame, in window
// pixels, after the overlay pass (VisRenderer_cl::RenderScreenMasks), also in frames where the
// 3D scene is not redrawn. A mask shows its texture (the range of it set, tinted by its colour)
// in a rectangle of its target size at its position, turned about its rotation centre when its
// rotation is on; a mask given a list of rectangles draws one textured rectangle per entry
// instead (source rectangle in texels, destination rectangle in pixels), as texts do. A mask
// without rectangles whose target size has no area draws nothing.
//
// Masks of a higher order are drawn first, so a lower order lies on top; masks of one order are
// drawn in the order they were made. A mask is drawn while its visibility bit mask is not 0.
// Every mask alive is known to the engine from its construction to its destruction.
//
// Masks are changed from any thread (a curtain fades on the engine's secondary thread) while
// the main thread draws them: every mask's state is guarded by the engine's one mask lock.
#pragma once

#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisRender2DInterface.h"

#include <cstdint>
#include <string>
#include <vector>

class VTextureObject;

// One rectangle of a mask's list.
struct VisScreenMaskRect_t
{
    // The part of the texture shown, texels.
    float m_fSourceLeft = 0.0f;
    float m_fSourceTop = 0.0f;
    float m_fSourceWidth = 1.0f;
    float m_fSourceHeight = 1.0f;
    // Where, pixels of the window.
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    // Multiplied into the mask's colour (0xAARRGGBB): white leaves it as it is.
    uint32_t m_uColour = 0xFFFFFFFFu;
};

class VisScreenMask_cl : public VRefCounter
{
public:
    // Option bits.
    enum
    {
        OPTION_DEPTH_WRITE = 0x10, // the mask writes depth (set in a new mask)
    };

    // Visible (all bits), no texture, opaque, white, order 0, size 0 x 0 at (0, 0), no
    // rotation, filtered, the texture wrapped both ways, showing the whole texture.
    VisScreenMask_cl();
    ~VisScreenMask_cl() override;
    VisScreenMask_cl(const VisScreenMask_cl&) = delete;
    VisScreenMask_cl& operator=(const VisScreenMask_cl&) = delete;

    // The texture shown (null: the plain white texture, made when first drawn); the target
    // size becomes the texture's size.
    void SetTextureObject(VTextureObject* pTexture);
    VTextureObject* GetTextureObject() const;
    // The part of the texture shown, texture units.
    void SetTextureRange(float fU0, float fV0, float fU1, float fV1);
    void GetTextureRange(float& fU0, float& fV0, float& fU1, float& fV1) const;
    void SetFiltering(bool bFiltering);
    bool GetFiltering() const;
    void SetWrapping(bool bWrapU, bool bWrapV);
    void GetWrapping(bool& bWrapU, bool& bWrapV) const;
    void SetVisibleBitmask(uint32_t uMask);
    uint32_t GetVisibleBitmask() const;
    void SetTransparency(VisTransparency_e eMode);
    VisTransparency_e GetTransparency() const;
    void SetOrder(int iOrder);
    int GetOrder() const;
    // 0xAARRGGBB.
    void SetColor(uint32_t uColour);
    uint32_t GetColor() const;
    void SetOptions(uint32_t uOptions);
    uint32_t GetOptions() const;

    // pixels
    void SetTargetSize(float fWidth, float fHeight);
    void GetTargetSize(float& fWidth, float& fHeight) const;
    // The top-left corner, pixels of the window.
    void SetPos(float fX, float fY);
    void GetPos(float& fX, float& fY) const;
    // From the top-left corner, pixels.
    void SetRotationCenter(float fX, float fY);
    void GetRotationCenter(float& fX, float& fY) const;
    // degrees, clockwise on the screen
    void SetRotationAngle(float fDegrees);
    float GetRotationAngle() const;
    void SetUseRotation(bool bUse);
    bool GetUseRotation() const;

    // Draws these rectangles instead of the one of the target size (an empty list: the
    // rectangle again). The list is copied.
    void SetRectangles(const VisScreenMaskRect_t* pRectangles, int iCount);
    int GetRectangleCount() const;
    std::vector<VisScreenMaskRect_t> GetRectangles() const;
    // The text the rectangles spell and its font, kept with each of the mask's draws in the frame
    // record (the glyphs of an overlay text); empty for none.
    void SetRecordedText(const std::u16string& sText, const std::string& sFont);

    // The masks alive.
    static int GetMaskCount();
    // Draws every visible mask into the frame record (each rectangle a 2D draw of kind
    // VIS_DRAW2D_SCREEN_MASK, in window pixels), highest order first.
    static void DrawAll();

private:
    void Draw(int iWindowWidth, int iWindowHeight) const;

    VSmartPtr<VTextureObject> m_spTexture;
    std::u16string m_sRecordedText;
    std::string m_sRecordedFont;
    float m_fU0 = 0.0f;
    float m_fV0 = 0.0f;
    float m_fU1 = 1.0f;
    float m_fV1 = 1.0f;
    bool m_bFiltering = true;
    bool m_bWrapU = true;
    bool m_bWrapV = true;
    uint32_t m_uVisible = 0xFFFFFFFFu;
    VisTransparency_e m_eTransparency = VIS_TRANSP_NONE;
    int m_iOrder = 0;
    uint32_t m_uColour = 0xFFFFFFFFu;
    uint32_t m_uOptions = OPTION_DEPTH_WRITE;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fCenterX = 0.0f;
    float m_fCenterY = 0.0f;
    float m_fAngle = 0.0f;
    bool m_bUseRotation = false;
    std::vector<VisScreenMaskRect_t> m_Rectangles;
    uint64_t m_uSerial = 0; // creation order
};
