// Something the program draws itself between a begin and an end (its material set up and
// taken down around its geometry), found by its bounding box.
#pragma once

class OrvexAabb3d;

class IRenderableInterface
{
public:
    virtual ~IRenderableInterface() = default;
    virtual void Draw() = 0;
    virtual void Begin() = 0;
    virtual void End() = 0;
    virtual const OrvexAabb3d& GetAabb() const = 0;
};
