// The game's render loop: how every 3D view of a mission is drawn, in place of the engine's
// own loop. It decides the order in which the engine draws the sky, static geometry, entities,
// shadows, translucent geometry, particles, coronas and lens flares, puts the game's own
// passes between them (the scattering's full-screen passes, the sky box, the particle groups
// ordered by distance and merged with the world's cloud layers) and offers the engine's render
// hooks at fixed points so that the sky box and the post-processing can draw there.
//
// The process keeps one loop in the global game data (CGlobalData::SetMainRenderContextRenderLoop
// makes and installs it, the mission's world installs it again for split-screen views); the
// game's engine plug-in owns a second one for hosts without the game application. Counted as
// every render loop; main thread only.
#pragma once

#include "Game/CustomRenderLoop/BaseFSEffect.h"
#include "Game/CustomRenderLoop/ParticleSystem.h"
#include "Game/CustomRenderLoop/SkyBox.h"
#include "Platform/Vision/VisRenderLoop.h"

#include <cstdint>
#include <memory>

class CRenderContext;
class CVorennaWorld;
class OrvexVector3f;

class CCustomRenderLoop_Xbox360_PS3_Win32 : public VisionRenderLoop_cl
{
public:
    // The text the loop prints over each view inside the scene editor, and where (pixels).
    static constexpr const char* EDITOR_MESSAGE = "VN Render Loop";
    static constexpr int EDITOR_MESSAGE_X = 20;
    static constexpr int EDITOR_MESSAGE_Y = 20;
    // The value the engine's profiling display is drawn with.
    static constexpr int PROFILING_VALUE = 255;

    // Switches the engine's own sorting of particle groups off: the loop orders them itself.
    CCustomRenderLoop_Xbox360_PS3_Win32();
    ~CCustomRenderLoop_Xbox360_PS3_Win32() override;
    CCustomRenderLoop_Xbox360_PS3_Win32(const CCustomRenderLoop_Xbox360_PS3_Win32&) = delete;
    CCustomRenderLoop_Xbox360_PS3_Win32& operator=(const CCustomRenderLoop_Xbox360_PS3_Win32&) = delete;

    // Once per render context a frame: inside the scene editor the current screen's camera
    // first takes the place of the engine's context camera; then the view is drawn.
    void OnDoRenderLoop(void* pUserData) override;
    // Draws the current render context in the loop's order.
    void RenderScene();

    // The sky box: made from the model when there is none (the two values are not used), and
    // destroyed (nothing without one).
    void CreateSkyBox(const char* szModelFile, float fFirstValue, float fSecondValue);
    void DestroySkyBox();
    CSkyBox* GetSkyBox() const { return m_pSkyBox.get(); }

    // The world whose clouds the particle stage draws between the groups (not owned; null for
    // none). A world's arrival starts the loop's counts of what it drew afresh.
    void SetWorld(CVorennaWorld* pWorld);
    CVorennaWorld* GetWorld() const { return m_pWorld; }

    // The full-screen effect drawn after the lens flares: the loop owns it (an effect set
    // before is deleted) and initialises it; the enabled switch changes only while there is
    // one; deleting it lets it go and disables it.
    void SetFullScreenEffect(IBaseFSEffect* pEffect, bool bEnabled);
    void SetFullScreenEffectEnabled(bool bEnabled);
    void DeleteFullScreenEffect();
    IBaseFSEffect* GetFullScreenEffect() const { return m_pFullScreenEffect.get(); }
    bool IsFullScreenEffectEnabled() const { return m_bFullScreenEffectEnabled; }

    CParticleSystem* GetParticleSystem() const { return m_pParticleSystem.get(); }

    // The speed blur of the view drawn next: how much motion blur its speed asks for, 0 to 1
    // (the player of the view sets it before the view is drawn). A value outside is held to
    // the range; one that is not a number is 0.
    void SetSpeedBlur(float fAmount);
    float GetSpeedBlur() const { return m_fSpeedBlur; }
    // The game's loop a player's viewport is drawn through: viewport 1's is the first renderer
    // node's reference context's (the main render context's without that node), viewport 2's
    // the second node's. Null when that context is missing or drawn through another loop.
    static CCustomRenderLoop_Xbox360_PS3_Win32* GetViewportLoop(int32_t iViewport);

    // What the loop drew since its world came: views, the hooks offered in the last view, the
    // scattering and glow passes drawn, the particle groups drawn or handed to the clouds.
    int GetViewsDrawn() const { return m_iViewsDrawn; }
    int GetHooksLastView() const { return m_iHooksLastView; }
    int GetScatteringPasses() const { return m_iScatteringPasses; }
    int GetGlowPasses() const { return m_iGlowPasses; }
    int64_t GetParticleGroupsDrawn() const { return m_pParticleSystem->GetGroupsTaken() - m_iGroupsAtWorld; }

private:
    // Offers the hook and counts it when it was offered.
    void OfferHook(uint32_t uHook);
    // The world position of the current screen's camera; false with no current screen or no
    // camera on it.
    static bool GetCurrentScreenCamera(OrvexVector3f& vCamera);
    // The scattering of the renderer node being drawn: its two passes when it is active.
    void DrawScattering();
    // The particle groups, with the world's clouds between them when there is a world.
    void RenderParticleStage(IVisVisibilityCollector_cl* pCollector);

    CVorennaWorld* m_pWorld = nullptr; // not owned
    bool m_bRenderSky = true;
    bool m_bParticles = true;
    bool m_bEntities = true;
    bool m_bStaticGeometry = true;
    std::unique_ptr<IBaseFSEffect> m_pFullScreenEffect;
    bool m_bFullScreenEffectEnabled = false;
    float m_fSpeedBlur = 0.0f;
    std::unique_ptr<CSkyBox> m_pSkyBox;
    CRenderContext* m_pScreenRenderContext = nullptr; // screen 0's, fetched every view; not owned
    std::unique_ptr<CParticleSystem> m_pParticleSystem;
    int m_iViewsDrawn = 0;
    int m_iHooksThisView = 0;
    int m_iHooksLastView = 0;
    int m_iScatteringPasses = 0;
    int m_iGlowPasses = 0;
    int64_t m_iGroupsAtWorld = 0; // the stage's groups when the world came
};

// The game's render loop as the game makes it: nothing but its type.
class CCustomRenderLoop : public CCustomRenderLoop_Xbox360_PS3_Win32
{
};
