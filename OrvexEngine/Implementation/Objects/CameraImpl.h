// The camera part of every engine-layer camera: the field of view and the context camera
// handed to the entity implementation of the same face as its engine object.
#pragma once

#include "OrvexEngine/Interface/Objects/Camera.h"

class VisContextCamera_cl;
class VisMatrix3x3_cl;
class VisVector_cl;

class CCameraImpl : public ICameraInterface<CEntity3DImpl>, public TImplementation<CCamera, CEntity3DImpl>
{
public:
    CCameraImpl(CCamera* pFace, CEntity3DImpl* pEntityImpl);
    CCameraImpl(const CCameraImpl&) = delete;
    CCameraImpl& operator=(const CCameraImpl&) = delete;

    const OrvexMatrix4x4& GetProjectionMatrix() const override;
    const OrvexMatrix4x4& GetViewMatrix() const override;
    const OrvexMatrix4x4& GetInvViewMatrix() const override;
    int32_t GetProjectionType() const override { return 0; }
    void SetPerspective(float, float, float, float) override {}
    void SetOrthographic(float, float, float, float, float, float) override {}
    void SetFieldOfView(const OrvexVector2f& vFieldOfView) override { m_vFieldOfView = vFieldOfView; }
    void SetFieldOfView(float fX, float fY) override { m_vFieldOfView.Set(fX, fY); }
    void SetFrustum(float, float, float, float, float, float) override {}
    float GetFieldOfViewValue(int32_t) const override { return 0.0f; }
    const OrvexVector2f& GetFieldOfView() const override { return m_vFieldOfView; }
    ~CCameraImpl() override = default;

    // Creates the 3D engine's context camera, makes it the entity's engine object and sets the
    // default field of view. Every camera face constructor calls it.
    void CreateContextCamera();
    // Does nothing; every camera face destructor calls it first.
    void OnDestroy() {}

    // Has the 3D engine render its mirrors in the next frames, so that a view that was just
    // switched to shows no stale reflections.
    static void ShowMirrorsForFrames(int iFrames);

    // What a renderer node takes from the camera of its viewport: the field of view (radians),
    // the world position and the world rotation. False when there is no camera.
    static bool ReadCameraView(const CCamera* pCamera, float& fFovX, float& fFovY, VisVector_cl& vPosition,
                               VisMatrix3x3_cl& mRotation);

    // The 3D engine's camera object of the camera (its entity's engine object); null when it
    // has none.
    static VisContextCamera_cl* GetContextCamera(const CCamera* pCamera);
    // The context camera's Euler-angles flag; false for a camera without one.
    static void SetUseEulerAngles(const CCamera* pCamera, bool bUse);
    static bool GetUseEulerAngles(const CCamera* pCamera);

    // 60 degrees: the horizontal field of view of a new camera, radians.
    static constexpr float kDefaultHorizontalFieldOfView = 1.0471976f;

private:
    OrvexMatrix4x4 m_mMatrix;       // identity; what the matrix getters return
    OrvexVector2f m_vFieldOfView;   // radians; (0, 0) until the context camera exists
};
