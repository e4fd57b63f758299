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
    // A jump (a scripted teleport): the speed now and in the last frame, and no turning.
    void RestartMotion(float fSpeed)
    {
        m_fSpeed = fSpeed;
        m_fPreviousSpeed = fSpeed;
        m_vAngularVelocity = OrvexVector3f();
    }
    float GetMaxSpeed() const { return m_fMaxSpeed; }
    void SetMaxSpeed(float fMaxSpeed) { m_fMaxSpeed = fMaxSpeed; }
    const OrvexVector3f& GetAngularVelocity() const { return m_vAngularVelocity; }
    const OrvexVector3f& GetMaxAngularVelocity() const { return m_vMaxAngularVelocity; }
    void SetMaxAngularVelocity(const OrvexVector3f& v) { m_vMaxAngularVelocity = v; }
    // The angular velocity as shares of the largest rates: x, y and z each divided by the
    // matching largest rate (yaw, pitch, roll); w copied. A largest rate of 0 (none set yet)
    // gives a share of 0.
    OrvexVector3f GetRelativeAngularVelocity() const
    {
        OrvexVector3f v(Share(m_vAngularVelocity.x, m_vMaxAngularVelocity.x),
                        Share(m_vAngularVelocity.y, m_vMaxAngularVelocity.y),
                        Share(m_vAngularVelocity.z, m_vMaxAngularVelocity.z));
        v.w = m_vAngularVelocity.w;
        return v;
    }

protected:
    static float Share(float fRate, float fMaxRate) { return fMaxRate != 0.0f ? fRate / fMaxRate : 0.0f; }

    float m_fSpeed = 0.0f;
    float m_fMaxSpeed = 0.0f;
    float m_fPreviousSpeed = 0.0f;
    OrvexVector3f m_vAngularVelocity;    // (0, 0, 0, 1)
    OrvexVector3f m_vMaxAngularVelocity; // (0, 0, 0, 1)
};
