// The turret extension: the object's turret set, updated while it is enabled, and switched
// with the object's enabling, destruction, immortality and permission to shoot.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectExtension.h"

template <class TOwner, class TModel>
class TObjectWithTurrets : public CObjectExtension<TOwner, TModel>
{
public:
    explicit TObjectWithTurrets(TOwner* pOwner) : CObjectExtension<TOwner, TModel>(pOwner) {}

    // A disabled set is not updated at all.
    void Update(float fDeltaTime) override
    {
        if (this->m_pModel && this->m_pModel->IsEnabled())
            this->m_pModel->Update(fDeltaTime);
    }

    void SetTurretsEnabled(bool b) { this->m_pModel->SetEnabled(b); }
    void SetTurretsDestroyed(bool b) { this->m_pModel->SetTurretsDestroyed(b); }
    void SetTurretsShootingEnabled(bool b) { this->m_pModel->SetTurretsShootingEnabled(b); }
    void SetTurretsImmortal(bool b) { this->m_pModel->SetTurretsImmortal(b); }
};
