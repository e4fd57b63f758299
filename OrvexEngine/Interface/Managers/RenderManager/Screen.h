// A drawing target of the engine layer: its extent (width and height: 2D reference units for
// the main screen, the texture's pixels for a texture screen), the engine-layer camera it shows
// (null when none), its render context (which 3D-engine render context draws it; owned) and
// its overlay render context (what its overlays are drawn through; owned). Screens can be
// arranged as a parent and children (not owned; a screen that goes leaves its parent and lets
// its children go). The render manager builds one CMainScreen per screen of the engine's
// screens descriptor and owns it.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/ScreensDescriptor.h"
#include "OrvexEngine/Interface/Objects/HierarchicalObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CCamera;
class COverlayRenderContext;
class CRenderableTexture;
class IWorldPlacement;
class CRenderContext;

class CScreen : public THierarchicalObject<CScreen>
{
public:
    // First capacity of a screen's children list.
    static constexpr int CHILDREN_FIRST_CAPACITY = 48;

    CScreen(int32_t iWidth, int32_t iHeight);
    // Leaves its parent and lets its children go, then deletes its contexts.
    ~CScreen() override;
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    // The width-and-height pair.
    const SScreenExtent* GetExtent() const { return &m_Extent; }
    float GetWidth() const { return static_cast<float>(m_Extent.m_iWidth); }
    float GetHeight() const { return static_cast<float>(m_Extent.m_iHeight); }
    CCamera* GetCamera() const { return m_pCamera; }
    // The same camera as the core sees it, where it is and which way it faces (the sound
    // manager's listeners); null when there is none.
    const IWorldPlacement* GetCameraPlacement() const { return m_pCameraPlacement; }
    // Sets the camera shown (null: none). The caller knows the camera's class, so the screen
    // keeps both views of it without the core seeing the 3D objects.
    template <class TCamera>
    void SetCamera(TCamera* pCamera)
    {
        m_pCamera = pCamera;
        m_pCameraPlacement = pCamera;
    }
    void SetCamera(std::nullptr_t)
    {
        m_pCamera = nullptr;
        m_pCameraPlacement = nullptr;
    }
    // The screen's render context (for a CMainScreen a CMainRenderContext).
    CRenderContext* GetRenderContext() const { return m_pRenderContext.get(); }
    COverlayRenderContext* GetOverlayRenderContext() const { return m_pOverlayRenderContext.get(); }

protected:
    std::unique_ptr<CRenderContext> m_pRenderContext;
    std::unique_ptr<COverlayRenderContext> m_pOverlayRenderContext;

private:
    CCamera* m_pCamera = nullptr; // not owned
    const IWorldPlacement* m_pCameraPlacement = nullptr; // the camera, as a placement
    SScreenExtent m_Extent;
};

// The screen drawn through the 3D engine's main render context.
class CMainScreen : public CScreen
{
public:
    CMainScreen(int32_t iWidth, int32_t iHeight);
};

// A screen drawn into a texture of its own (a 3D view shown inside the interface): its render
// context makes an engine context that draws like the current 3D view into the texture, over a
// viewport of the texture's whole size.
class CTextureScreen : public CScreen
{
public:
    // The extent is the texture's size in pixels; the format index is the texture's (0 to 3).
    CTextureScreen(int32_t iWidth, int32_t iHeight, int32_t iFormatIndex);
    // The texture goes first, then the contexts (the engine context leaves the engine).
    ~CTextureScreen() override;

    CRenderableTexture* GetTexture() const { return m_pTexture.get(); }

private:
    std::unique_ptr<CRenderableTexture> m_pTexture;
};
