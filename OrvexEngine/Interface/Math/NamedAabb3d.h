// A box placed in the scene editor under a name: the box (minimum, maximum corner), then
// its name. A new one is the empty box with no name.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

class OrvexNamedAabb3d : public OrvexAabb3d
{
public:
    OrvexNamedAabb3d() = default;
    OrvexNamedAabb3d(const OrvexAabb3d& box, const OrvexString& sName) : OrvexAabb3d(box), m_sName(sName) {}

    const OrvexString& GetName() const { return m_sName; }
    void SetName(const OrvexString& sName) { m_sName = sName; }

    OrvexString m_sName;
};
