// Shows, as a picture, what a camera sees: an off-screen render target (a CTextureScreen with
// its own render context) drawn by a sprite of the box's size. The box starts hidden and shows
// nothing until SetVisible (true) and a camera are given; it never owns the camera. Owns the
// screen and the sprite.
//
// The camera is a 3D camera (Objects/Camera.h), which the core does not build against:
// SetCamera is a template that keeps, beside the pointer, how to move and turn that camera.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <memory>

class CCamera;
class CRenderContext;
class CSprite2D;
class CTextureScreen;

class CSimpleRenderTargetBox : public CControl
{
public:
    // The camera operations the box uses; made by SetCamera for the camera's class.
    class ICameraMover
    {
    public:
        virtual ~ICameraMover() = default;
        virtual OrvexVector3f GetPosition() const = 0;
        virtual void SetPosition(const OrvexVector3f& vPosition) = 0;
        virtual void SetRotationMatrix(const OrvexMatrix3x3& mRotation) = 0;
    };

    // fWidth x fHeight: the box; iTargetWidth x iTargetHeight: the render target in pixels.
    CSimpleRenderTargetBox(float fWidth, float fHeight, int iTargetWidth, int iTargetHeight);
    // The render context lets go of the camera; the sprite and the screen are deleted.
    ~CSimpleRenderTargetBox() override;
    CSimpleRenderTargetBox(const CSimpleRenderTargetBox&) = delete;
    CSimpleRenderTargetBox& operator=(const CSimpleRenderTargetBox&) = delete;

    void HandleButtonEvent(const SButtonEventInfo&) override {}
    void SetVisible(bool bVisible) override;
    void SetPriority(int iPriority) override;

    // Records the camera (null: none) and has the render context render its view.
    template <class TCamera>
    void SetCamera(TCamera* pCamera)
    {
        std::unique_ptr<ICameraMover> pMover;
        if (pCamera)
            pMover.reset(new TCameraMover<TCamera>(pCamera));
        SetCameraAndMover(pCamera, std::move(pMover));
    }
    CCamera* GetCamera() const { return m_pCamera; }
    CTextureScreen* GetTextureScreen() const { return m_pScreen; }
    CSprite2D* GetSprite() const { return m_pSprite; }
    // With a camera: its position becomes the point; without one: nothing.
    void SetCameraPosition(const OrvexVector3f& vPosition);
    // With a camera: turns it to look at the point, with the world's z axis as up.
    void LookAt(const OrvexVector3f& vPoint);

    // The rotation whose columns are the forward direction from vFrom to vTo, the side and the
    // up direction (the world's z axis as up); zero directions stay zero.
    static OrvexMatrix3x3 ComputeLookAt(const OrvexVector3f& vFrom, const OrvexVector3f& vTo);

private:
    template <class TCamera>
    class TCameraMover final : public ICameraMover
    {
    public:
        explicit TCameraMover(TCamera* pCamera) : m_pCamera(pCamera) {}
        OrvexVector3f GetPosition() const override { return m_pCamera->GetPosition(); }
        void SetPosition(const OrvexVector3f& vPosition) override { m_pCamera->SetPosition(vPosition); }
        void SetRotationMatrix(const OrvexMatrix3x3& mRotation) override { m_pCamera->SetOrientation(mRotation); }

    private:
        TCamera* m_pCamera;
    };

    void SetCameraAndMover(CCamera* pCamera, std::unique_ptr<ICameraMover> pMover);

    CTextureScreen* m_pScreen;
    CSprite2D* m_pSprite;
    CRenderContext* m_pRenderContext; // the screen's
    CCamera* m_pCamera = nullptr;     // not owned
    std::unique_ptr<ICameraMover> m_pCameraMover;
};
