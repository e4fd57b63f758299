// The engine layer's camera: an entity that owns a 3D-engine context camera and carries a
// field of view (horizontal and vertical angle, radians). The context camera follows the
// camera's world transform through the entity synchronisation; before each renderer node is
// drawn the 3D-engine application copies the camera of that node's viewport (world position,
// world rotation, field of view in degrees) into the node. Every camera is in the render
// manager's camera list while it lives, through which the render manager asks all cameras to
// update their field of view. Implemented by CCameraImpl
// (OrvexEngine/Implementation/Objects/CameraImpl.h). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix4x4.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"

#include <cstdint>
#include <string>

class CCameraImpl;

template <>
struct TFaceStorage<CCameraImpl>
{
    static constexpr size_t kSize = 128;
};

// The camera operations in slot order; T tells the face's form (CEntity3D) from the
// implementation's (CEntity3DImpl).
template <class T>
class ICameraInterface
{
public:
    // The projection and view matrices are not computed by the engine layer: each
    // reports so and returns the identity.
    virtual const OrvexMatrix4x4& GetProjectionMatrix() const = 0;
    virtual const OrvexMatrix4x4& GetViewMatrix() const = 0;
    virtual const OrvexMatrix4x4& GetInvViewMatrix() const = 0;
    virtual int32_t GetProjectionType() const = 0;  // always 0
    // Do nothing.
    virtual void SetPerspective(float fFieldOfView, float fAspect, float fNear, float fFar) = 0;
    virtual void SetOrthographic(float fLeft, float fRight, float fBottom, float fTop, float fNear, float fFar) = 0;
    virtual void SetFieldOfView(const OrvexVector2f& vFieldOfView) = 0;  // radians
    virtual void SetFieldOfView(float fX, float fY) = 0;  // radians
    // Does nothing.
    virtual void SetFrustum(float fLeft, float fRight, float fBottom, float fTop, float fNear, float fFar) = 0;
    virtual float GetFieldOfViewValue(int32_t iSelector) const = 0;  // always 0
    virtual const OrvexVector2f& GetFieldOfView() const = 0;  // radians
    virtual ~ICameraInterface() = default;
};

class CCamera : public CEntity3D, public ICameraInterface<CEntity3D>, public TFace<CCameraImpl>
{
public:
    // Creates the context camera (field of view 60 degrees horizontally, 0 vertically) and
    // joins the render manager's camera list.
    CCamera();
    // Leaves the render manager's camera list; the context camera is released.
    ~CCamera() override;

    const OrvexMatrix4x4& GetProjectionMatrix() const override;
    const OrvexMatrix4x4& GetViewMatrix() const override;
    const OrvexMatrix4x4& GetInvViewMatrix() const override;
    int32_t GetProjectionType() const override;
    void SetPerspective(float fFieldOfView, float fAspect, float fNear, float fFar) override;
    void SetOrthographic(float fLeft, float fRight, float fBottom, float fTop, float fNear, float fFar) override;
    void SetFieldOfView(const OrvexVector2f& vFieldOfView) override;
    void SetFieldOfView(float fX, float fY) override;
    void SetFrustum(float fLeft, float fRight, float fBottom, float fTop, float fNear, float fFar) override;
    float GetFieldOfViewValue(int32_t iSelector) const override;
    const OrvexVector2f& GetFieldOfView() const override;

    // Does nothing here; game cameras recompute the field of view for their viewport's
    // aspect. Called through the render manager's camera list.
    virtual void UpdateFieldOfView() {}

    // Whether the 3D engine's camera keeps its orientation as Euler angles (its default).
    void SetUseEulerAngles(bool bUse);
    bool GetUseEulerAngles() const;

    CCameraImpl* GetCameraImpl() const { return TFace<CCameraImpl>::GetImplementation(); }

    // What the camera shows, by name, for the frame record of a screen it is the camera of
    // (empty for nothing named).
    void SetViewLabel(const std::string& sLabel) { m_sViewLabel = sLabel; }
    const std::string& GetViewLabel() const { return m_sViewLabel; }

    static const char* const kInterfaceSource;

private:
    // The render manager's camera list, when there is an engine with a render manager.
    void JoinCameraList();
    void LeaveCameraList();

    std::string m_sViewLabel;
};
