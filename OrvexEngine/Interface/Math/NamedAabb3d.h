// A box placed in the scene editor under a name: the box (minimum, maximum corner), then
// its name. A new one is the empty box with no name.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"

#include <string>

class OrvexNamedAabb3d : public OrvexAabb3d
{
public:
    OrvexNamedAabb3d() = default;
    OrvexNamedAabb3d(const OrvexAabb3d& box, const std::string& sName) : OrvexAabb3d(box), m_sName(sName) {}

    const std::string& GetName() const { return m_sName; }
    void SetName(const std::string& sName) { m_sName = sName; }

    std::string m_sName;
};
