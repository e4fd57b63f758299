// The collision of a static object: one triangle-mesh collisional object per submesh of its
// mesh, each holding its submesh's box, gathered in a new collisional set placed at the
// object's transform. The set becomes the static object's (CStaticObject3D::GetCollisional),
// which owns it with its parts from then on, keeps it at its transform and lets it go with
// its mesh. Main thread only.
#pragma once

class CStaticObject3D;

class CStaticObjectCollisionBuilder
{
public:
    // False (reported) for an object without a mesh or whose collision is built already.
    static bool Build(CStaticObject3D& object);
};
