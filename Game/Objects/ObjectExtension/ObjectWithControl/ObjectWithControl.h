// The control extension: each frame the control's Update, then its SetPosition (the object's
// speed for the frame) and SetOrientation (its angular velocity). Without a control nothing
// changes.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectExtension.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

template <class TOwner, class TModel>
class TObjectWithControl : public CObjectExtension<TOwner, TModel>
{
public:
    explicit TObjectWithControl(TOwner* pOwner) : CObjectExtension<TOwner, TModel>(pOwner) {}

    void Update(float fDeltaTime) override
    {
        if (!this->m_pModel)
            return;
        this->m_pModel->Update(fDeltaTime);
        m_fPreviousSpeed = m_fSpeed;
        m_fSpeed = this->m_pModel->SetPosition(fDeltaTime);
        if (const OrvexVector3f* pAngularVelocity = this->m_pModel->SetOrientation(fDeltaTime))
            m_vAngularVelocity = *pAngularVelocity;
    }

    float GetSpeed() const { return m_fSpeed; }
    float GetPreviousSpeed() const { return m_fPreviousSpeed; }
    float GetMaxSpeed() const { return m_fMaxSpeed; }
    void SetMaxSpeed(float fMaxSpeed) { m_fMaxSpeed = fMaxSpeed; }
    const OrvexVector3f& GetAngularVelocity() const { return m_vAngularVelocity; }
    const OrvexVector3f& GetMaxAngularVelocity() const { return m_vMaxAngularVelocity; }
    void SetMaxAngularVelocity(const OrvexVector3f& v) { m_vMaxAngularVelocity = v; }

protected:
    float m_fSpeed = 0.0f;
    float m_fMaxSpeed = 0.0f;
    float m_fPreviousSpeed = 0.0f;
    OrvexVector3f m_vAngularVelocity;    // (0, 0, 0, 1)
    OrvexVector3f m_vMaxAngularVelocity; // (0, 0, 0, 1)
};
