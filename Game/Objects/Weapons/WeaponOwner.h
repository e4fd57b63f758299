// What weapons and hit tests ask of the objects that carry or meet them, beyond what every
// interactive object offers. Planes answer both; vehicles, ships, trains and buildings answer
// the shape part. An object that answers neither is never a target of a ray hit test, and its
// machine guns behave as on an AI's object.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

// The body a ray hit test meets: the bounding box of the shape model's mesh, in the object's
// own frame, and how fast the object moves along its forward axis.
class IHitTestShape
{
public:
    virtual ~IHitTestShape() = default;
    // False while the shape model has no mesh loaded. The hit tests keep the bounds of the
    // objects in the air-vehicle, train, vehicle and building lists: when those bounds (or
    // whether there are any) change, the class tells its object (OnHitTestShapeChanged).
    virtual bool GetShapeBounds(OrvexVector3f& vMin, OrvexVector3f& vMax) const = 0;
    // units/s along the object's forward axis
    virtual float GetHitTestSpeed() const { return 0.0f; }
    // The visual model shows itself (a hidden plane does not shorten a gun's focus).
    virtual bool IsShapeActive() const { return true; }
};

// What a plane's machine gun reads of the plane: who controls it, the view its player flies
// in and where its crosshair points.
class IMachinegunOwner
{
public:
    // Who flies the plane: all AI, all manual, split, nobody.
    enum EControlOwnerKind : int
    {
        ECOK_AI = 0,
        ECOK_MANUAL = 1,
        ECOK_SPLIT = 2,
        ECOK_NONE = 3,
    };

    virtual ~IMachinegunOwner() = default;
    virtual int GetControlOwnerKind() const = 0;
    // The owner's player looks through the nose view.
    virtual bool IsInNoseView() const { return false; }
    // The cockpit's look value: where the crosshair sits in the view, -1 to 1 from edge to edge.
    virtual void GetLookValue(float& fX, float& fY) const
    {
        fX = 0.0f;
        fY = 0.0f;
    }
    // The player index of the plane's manual controller.
    virtual int GetManualPlayerIndex() const { return 0; }
};
