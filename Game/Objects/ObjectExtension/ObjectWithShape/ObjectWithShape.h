// The shape extension: the object's visual model (intact, low-detail and wrecked meshes),
// updated from the owner's per-frame update.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectExtension.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"

template <class TOwner, class TModel>
class TObjectWithShape : public CObjectExtension<TOwner, TModel>
{
public:
    explicit TObjectWithShape(TOwner* pOwner) : CObjectExtension<TOwner, TModel>(pOwner), m_pShapeOwner(pOwner) {}

    // The shape model's update.
    void Update(float fDeltaTime) override
    {
        if (this->m_pModel)
            this->m_pModel->Update(fDeltaTime);
    }

protected:
    TOwner* m_pShapeOwner; // not owned
};
