// The 3D engine's camera object: a positioned object whose world position and rotation a
// render context looks from. Created with new and held by counted references.
#pragma once

#include "Platform/Vision/Scene/VisObject3D.h"

#include <string>

class VisContextCamera_cl : public VisObject3D_cl
{
public:
    VisContextCamera_cl() = default;

    // What the program names the view the camera shows, for the frame record (empty for none).
    void SetLabel(const std::string& sLabel) { m_sLabel = sLabel; }
    const std::string& GetLabel() const { return m_sLabel; }

private:
    std::string m_sLabel;
};
