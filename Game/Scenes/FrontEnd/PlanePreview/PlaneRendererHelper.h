// The menu's plane preview: the chosen aircraft drawn by the 3D engine into a render target of
// its own (a context with its own loop that draws only this plane), shown by the plane render
// component as a sprite inside the menu. Planes change with a half-second fade out and in (a
// camouflage of the same aircraft cross-fades its paint instead); player 0's menu-rotate
// signals turn and zoom the plane within the gallery's limits. Emptying the preview lets the
// engine purge what nothing uses any more.
//
// The rotate signals may arrive on the secondary thread (while the engine is paused): the
// three inputs and the received flag are atomic. Everything else runs on the main thread.
#pragma once

#include "Game/VNManagers/InputAdapter/InputAdapter.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CPlaneRenderable;
struct SPlaneGalleryView;

class CPlaneRendererHelper
{
public:
    static constexpr int32_t NO_PLANE = 130;
    static constexpr int32_t NO_GROUP = 48;
    static constexpr float FADE_SPEED = 2.0f;      // per second: half a second each way
    static constexpr float DEAD_ZONE = 0.2f;
    static constexpr float TURN_RATE = 90.0f;      // degrees per second at full deflection
    static constexpr float ZOOM_RATE = 10.0f;      // units per second at full input
    static constexpr const char* COLOR_TARGET = "<Menu Plane RT RGBA>";
    static constexpr const char* DEPTH_TARGET = "<Menu Plane RT D24S8>";
    static constexpr const char* CONTEXT_NAME = "<Menu Plane>";
    static constexpr const char* ALPHA_MASK = "menuscaleform\\images\\3DPlaneAlphaMask.dds";
    static constexpr const char* MASK_LIBRARY = "Shaders/FrameBufferFX.ShaderLib";
    static constexpr const char* MASK_EFFECT = "PlaneGalleryWin32";
    static constexpr const char* PLANE_LIBRARIES[2] = {"Shaders/VNPlanes.ShaderLib", "Shaders/VNPlanes2.ShaderLib"};

    // Width and height in the menu's virtual screen units; the target is that share of the
    // video mode, at least 1 x 1 pixels (reported when the size had to be raised).
    CPlaneRendererHelper(int32_t iPlayer, float fWidth, float fHeight);
    virtual ~CPlaneRendererHelper();
    CPlaneRendererHelper(const CPlaneRendererHelper&) = delete;
    CPlaneRendererHelper& operator=(const CPlaneRendererHelper&) = delete;

    // NO_PLANE empties the preview.
    void SetPlane(int32_t iPlane, bool bForce);
    void SetDecal(int32_t iKind, int32_t iNumber);
    void ResetView();
    void StartInput();
    void StopInput();
    // Menu-rotate signals 0 (yaw) and 1 (pitch) dead-zoned, 2 (zoom) as it is; any thread.
    void OnMenuRotateSignal(const CInputAdapter::SMenuRotateAnalogSignal& signal);
    void Update(float fDt);
    // Draws into the target (the preview context's render loop calls it); a plane's first
    // drawing is logged ("plane preview: <model id> drawn into its W x H target").
    void Render();

    // -1 .. 1 with the dead zone taken out: |v| below 0.2 gives 0, the rest scaled back to 1.
    static float ApplyDeadZone(float fValue);

    int32_t GetRequestedPlane() const { return m_iRequestedPlane; }
    int32_t GetModelGroup() const { return m_iModelGroup; }
    float GetFade() const { return m_fFade; }
    float GetFadeSpeed() const { return m_fFadeSpeed; }
    const float* GetAngles() const { return m_afAngles; }
    const float* GetCamera() const { return m_afCamera; }
    float GetYawInput() const { return m_fYawInput.load(); }
    float GetPitchInput() const { return m_fPitchInput.load(); }
    float GetZoomInput() const { return m_fZoomInput.load(); }
    bool IsInputReceived() const { return m_bInputReceived.load(); }
    CPlaneRenderable* GetRenderable() const { return m_pRenderable.get(); }
    int32_t GetTargetWidth() const { return m_iTargetWidth; }
    int32_t GetTargetHeight() const { return m_iTargetHeight; }
    int32_t GetRenderCount() const { return m_iRenders; }

private:
    struct SEngineParts;
    void CreateRenderTarget();
    void ReleaseRenderTarget();
    void LoadPlane();
    void ApplyAngles();
    const SPlaneGalleryView& View() const;

    int32_t m_iPlayer;
    std::unique_ptr<SEngineParts> m_pEngine;
    float m_fWidth;  // pixels, unrounded
    float m_fHeight;
    int32_t m_iTargetWidth = 1;
    int32_t m_iTargetHeight = 1;
    std::atomic<float> m_fYawInput{0.0f};
    std::atomic<float> m_fPitchInput{0.0f};
    std::atomic<float> m_fZoomInput{0.0f};
    std::atomic<bool> m_bInputReceived{false};
    float m_afAngles[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // yaw, pitch, roll, 1
    float m_afCamera[3] = {0.0f, 0.0f, 0.0f};      // distance, y, z
    std::unique_ptr<CPlaneRenderable> m_pRenderable;
    float m_fFade = 0.0f;
    float m_fFadeSpeed = 0.0f;
    int32_t m_iRequestedPlane = NO_PLANE;
    int32_t m_iModelGroup = NO_GROUP;
    bool m_bInputBound = false;
    int32_t m_iRenders = 0;
    int32_t m_iLoads = 0;      // planes loaded
    int32_t m_iLoggedLoad = 0; // the load whose first drawing was logged
};
