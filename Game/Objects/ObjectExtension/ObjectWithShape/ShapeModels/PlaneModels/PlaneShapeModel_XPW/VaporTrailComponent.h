// A wing-tip condensation trail of the plane's visual model: one per trail point of the plane's
// record, attached to the current level-of-detail model. It borrows a ribbon from the wing-tip
// pool while the plane flies fast or turns hard (g = 0.6 e^2, e from the speed ratio and the
// largest rotation rate) and gives it back otherwise. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class CEntity3D;
class CVaporTrail;

class CVaporTrailComponent : public CPlaneShapeModel_XPW::CAttachableComponent
{
public:
    CVaporTrailComponent(int32_t iVisualPart, const OrvexVector3f& vLocalOffset, CPlaneShapeModel_XPW* pOwnerModel);
    // A held ribbon loses its owner and goes back to the pool.
    ~CVaporTrailComponent() override;

    void Release() override;
    void Update(float fDeltaTime) override;
    void AttachTo(CEntity3D* pParent, CPlaneShapeModel_Lod_XPW* pModel) override;
    void Detach() override;
    int32_t GetVisualPartIndex() const override { return m_iVisualPart; }

    // The trail's strength for a speed ratio (speed / maximum speed) and rotation rate (rad/s).
    static float Intensity(float fSpeedRatio, float fRotationRate);

    bool m_bAllowed = true;
    CVaporTrail* GetTrail() const { return m_pTrail; }

private:
    void GiveBack();

    bool m_bReleased = false;
    CPlaneShapeModel_XPW* m_pOwnerModel;
    int32_t m_iVisualPart;
    OrvexVector3f m_vLocalOffset;
    CVaporTrail* m_pTrail = nullptr;
    OrvexVector3f m_vAttachmentPoint;
    CEntity3D* m_pParent = nullptr;
    OrvexVector3f m_vParentOffset;
};
