// Where a thing stands in the world and which way it faces: what the core needs of the
// engine layer's entities. The sound manager follows entities and places its listeners at the
// screens' cameras through this interface alone, so the core never calls into the 3D objects
// (which are built above it). CEntity3D implements it; every entity, camera and game object is
// one.
//
// The results are the entity's own world-space values; they stay valid until the next call of
// the same kind on the same object.
#pragma once

class OrvexVector3f;

class IWorldPlacement
{
public:
    virtual const OrvexVector3f& GetGlobalPosition() const = 0;
    // The facing direction (the X axis of the world rotation).
    virtual const OrvexVector3f& GetGlobalDirection() const = 0;
    // The up direction (the Z axis of the world rotation).
    virtual const OrvexVector3f& GetGlobalUpDirection() const = 0;

protected:
    // Never deleted through this interface.
    ~IWorldPlacement() = default;
};
