// A wind sock drawn in front of the scene: a 3D object whose engine entity is always drawn in the
// foreground. It has no model, no wind input and no update of its own; nothing in the game makes
// one yet.
#pragma once

#include "OrvexEngine/Interface/Objects/Object3D.h"

class CWindSock3D : public CObject3D
{
public:
    // An entity at the origin without a model, drawn in the foreground.
    CWindSock3D();
    ~CWindSock3D() override = default;
    CWindSock3D(const CWindSock3D&) = delete;
    CWindSock3D& operator=(const CWindSock3D&) = delete;

    // Whether its engine entity is drawn in the foreground (false without an entity).
    bool IsAlwaysInForeground() const;
};
