// A shape model without meshes or operations of its own.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"

class CVehicleModel : public CShapeModel
{
public:
    explicit CVehicleModel(CInteractiveObject* pOwner) : CShapeModel(pOwner) {}
};
