// The hangar pages' plane: joins the main menu's movie to the plane preview. It makes the
// preview and an overlay sprite that shows the preview's target at a fixed place of the menu
// (16:9 and 4:3 layouts), answers the movie's calls for the plane, camouflage and decals, the
// decal counts and hiding the plane, and each frame lets a keyboard-and-mouse player turn and
// zoom the plane by dragging it, then advances the preview. Main thread.
#pragma once

#include "Game/Scenes/FrontEnd/FlashCommunicationComponent.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

class CMainMenuDataHandler;
class COverlaySprite2D;
class CPlaneRendererHelper;
class CTexture;

class CPlaneRenderComponent : public CBaseFlashCommunicationUpdatedComponent
{
public:
    static constexpr int32_t FUNCTIONS = 5;
    static constexpr const char* ACE_CAMO = "STR_PLANE_CAMO_Ace";
    static constexpr int32_t SPRITE_PRIORITY = -10000;
    // Reference units of the overlay renderer.
    static constexpr float WIDE_X = 68.5f, WIDE_Y = 32.0f, WIDE_WIDTH = 673.0f, WIDE_HEIGHT = 288.0f;
    static constexpr float NARROW_X = 68.5f, NARROW_Y = 12.0f, NARROW_SCALE = 0.82f;

    // The data handler is kept, not owned.
    CPlaneRenderComponent(CVectorAnimation* pMovie, CMainMenuDataHandler* pDataHandler);
    ~CPlaneRenderComponent() override;

    // Mouse control, then the preview's step (nothing while a requested curtain covers the menu).
    void Update(float fDt) override;

    virtual void OnGetSelectedDecals(CVectorAnimationArgs* pArgs);
    virtual void OnGetDecalsCount(CVectorAnimationArgs* pArgs);
    virtual void OnSetCurrentDecals(CVectorAnimationArgs* pArgs);
    virtual void OnHidePlane(CVectorAnimationArgs* pArgs);
    virtual void OnPlanePress(CVectorAnimationArgs* pArgs);

    // Called with true when a plane is put into the empty preview, false when the movie hides it.
    TFunctorSingleOneArg<bool>& GetPlaneShownEvent() { return m_PlaneShownEvent; }
    CPlaneRendererHelper* GetPreview() const { return m_pPreview; }
    CMainMenuDataHandler* GetDataHandler() const { return m_pDataHandler; }
    COverlaySprite2D* GetSprite() const { return m_pSprite; }
    bool IsPlanePressed() const { return m_bPlanePressed; }
    float GetZoomVelocity() const { return m_fZoomVelocity; }
    // The mouse step with the frame's movement (dx, dy pixels, wheel notches) and button.
    void ApplyMouse(bool bLeftDown, float fDx, float fDy, float fWheel, float fDt);

private:
    void CreateView();

    CMainMenuDataHandler* m_pDataHandler; // not owned
    int32_t m_aiDecalCounts[3] = {0, 0, 0}; // wing, nose, cockpit art
    COverlaySprite2D* m_pSprite = nullptr;    // owned
    CPlaneRendererHelper* m_pPreview = nullptr; // owned
    CTexture* m_pTexture = nullptr;           // owned: the preview's colour target
    TFunctorSingleOneArg<bool> m_PlaneShownEvent;
    bool m_bPlanePressed = false;
    float m_fZoomVelocity = 0.0f;
    float m_fLastMouseX = -1.0f;
    float m_fLastMouseY = -1.0f;
};
