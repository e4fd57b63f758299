// Named hierarchical collision objects (bounding-volume trees by level of detail) of planes
// and ships. They add nothing to the engine's hierarchical collision object but their own
// destructor; nothing in the game makes them yet.
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/HierarchicalCollisionObject3d.h"

class CVNPlaneCollisional : public CHierarchicalCollisionObject3d
{
public:
    CVNPlaneCollisional() = default;
    ~CVNPlaneCollisional() override = default;
};

class CVNShipCollisional : public CHierarchicalCollisionObject3d
{
public:
    CVNShipCollisional() = default;
    ~CVNShipCollisional() override = default;
};
