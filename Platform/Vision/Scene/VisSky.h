// A sky of the engine world: drawn behind everything else of a view, from its texture (a
// cube-map model or texture name) with two values of the program's (a scale and a far clip
// distance). The world draws its active sky (VisWorld_cl::SetActiveSky). Counted. Main thread
// only.
#pragma once

#include "Platform/Vision/VRefCounter.h"

#include <string>

class VisSky_cl : public VRefCounter
{
public:
    VisSky_cl(const char* szTextureName, float fFirstValue, float fSecondValue)
        : m_sTextureName(szTextureName ? szTextureName : ""), m_afValues{fFirstValue, fSecondValue}
    {
    }

    const std::string& GetTextureName() const { return m_sTextureName; }
    // The first or the second value (0 or 1).
    float GetValue(int iIndex) const { return iIndex == 0 ? m_afValues[0] : m_afValues[1]; }

private:
    std::string m_sTextureName;
    float m_afValues[2];
};
