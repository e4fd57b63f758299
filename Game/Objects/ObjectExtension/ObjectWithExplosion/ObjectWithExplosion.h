// The explosion extension: the object's fire, updated every frame and switched with the
// object's enabling.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectExtension.h"

template <class TOwner, class TModel>
class CObjectWithExplosion : public CObjectExtension<TOwner, TModel>
{
public:
    explicit CObjectWithExplosion(TOwner* pOwner) : CObjectExtension<TOwner, TModel>(pOwner) {}

    // Nothing without a model (a record without a fire effect leaves none).
    void Update(float fDeltaTime) override
    {
        if (this->m_pModel)
            this->m_pModel->Update(fDeltaTime);
    }
    virtual void SetExplosionActive(bool bActive)
    {
        if (this->m_pModel)
            this->m_pModel->SetEnabled(bActive);
    }
};
