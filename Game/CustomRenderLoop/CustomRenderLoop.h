// The game's render loop: how a player's view is drawn (the sky box behind the scene, then the
// scene; the game's post-processing effects run in the view's renderer node). One loop serves
// the process: the mission's world installs it (SetMainRenderContextRenderLoop) and finds it
// again (GetRenderLoop), gives it the terrain's sky box and itself, whose clouds the loop will
// draw, and takes both back when it ends. The game's engine plug-in also keeps a loop of its
// own installed in a host without the game application (the scene editor, a viewer).
//
// Each view the loop draws the scene as the engine's loop does, then the clouds of its world
// (prepared for the view and drawn far to near); the game's other passes (scattering, the
// particle stage that merges the engine's particle groups with the clouds) come with its visual
// effects. Counted as every render loop; main thread only.
#pragma once

#include "Platform/Vision/Scene/VisSky.h"
#include "Platform/Vision/VisRenderLoop.h"

class CVorennaWorld;

class CCustomRenderLoop : public VisionRenderLoop_cl
{
public:
    CCustomRenderLoop() = default;
    ~CCustomRenderLoop() override;
    CCustomRenderLoop(const CCustomRenderLoop&) = delete;
    CCustomRenderLoop& operator=(const CCustomRenderLoop&) = delete;

    // The sky box: a sky of the engine world made from the texture name and the two sky values
    // and made the world's active sky (a sky box made before is destroyed first).
    void CreateSkyBox(const char* szTextureName, float fFirstValue, float fSecondValue);
    // Lets the sky box go; the world's active sky is cleared when it was this one. Nothing
    // without one.
    void DestroySkyBox();
    VisSky_cl* GetSkyBox() const { return m_spSkyBox; }

    // The world whose clouds the loop draws (not owned; null for none).
    void SetWorld(CVorennaWorld* pWorld) { m_pWorld = pWorld; }
    CVorennaWorld* GetWorld() const { return m_pWorld; }

    // The optional extra pass run after the scene: another loop of the game's (counted), and
    // whether it runs. Deleting it lets it go and disables it.
    void SetExtraPass(IVisRenderLoop_cl* pPass)
    {
        m_spExtraPass = pPass;
        m_bExtraPassEnabled = pPass != nullptr;
    }
    IVisRenderLoop_cl* GetExtraPass() const { return m_spExtraPass; }
    bool IsExtraPassEnabled() const { return m_bExtraPassEnabled; }
    void DeleteExtraPass()
    {
        m_spExtraPass = nullptr;
        m_bExtraPassEnabled = false;
    }

    // The scene of the current context, the world's clouds, then the extra pass when it is
    // enabled.
    void OnDoRenderLoop(void* pUserData) override;

    // The game's loop of the process, made on the first call (the process keeps one reference)
    // and installed on the final render context of renderer node 0 when that node is a
    // forward rendering system with one, else on the main render context; answers it.
    static CCustomRenderLoop* SetMainRenderContextRenderLoop();
    // That loop, or null before it was made.
    static CCustomRenderLoop* GetRenderLoop();

private:
    // The world's clouds for the current render context: prepared for its view, then drawn.
    // Nothing without a world or a current context.
    void DrawClouds();

    VSmartPtr<VisSky_cl> m_spSkyBox;
    CVorennaWorld* m_pWorld = nullptr; // not owned
    VSmartPtr<IVisRenderLoop_cl> m_spExtraPass;
    bool m_bExtraPassEnabled = false;
};
