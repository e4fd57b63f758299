/*
 * Keeps the sun glares in one static list that owns them; the pointers handed out by CreateGlare
 * and GetGlare stay valid until RemoveAllGlares.
 */
#include "Platform/Vision/Scene/VisSunGlare.h"

#include <memory>
#include <vector>

namespace
{
std::vector<std::unique_ptr<VisSunGlare_cl>>& SunGlareList()
{
    // Held by unique_ptr so that a glare keeps its address when the vector grows.
    static std::vector<std::unique_ptr<VisSunGlare_cl>> s_Glares;
    return s_Glares;
}
} // namespace

VisSunGlare_cl::VisSunGlare_cl(const float afDirection[3])
{
    for (int i = 0; i < 3; ++i)
        m_afDirection[i] = afDirection[i];
    m_afDirection[3] = 1.0f;
}

void VisSunGlare_cl::SetDirection(const float afDirection[3])
{
    for (int i = 0; i < 3; ++i)
        m_afDirection[i] = afDirection[i];
    // The direction given at construction does not count as an aim; setting an unchanged direction
    // does.
    ++m_iAims;
}

VisSunGlare_cl* VisSunGlareManager_cl::CreateGlare(const float afDirection[3])
{
    SunGlareList().push_back(std::make_unique<VisSunGlare_cl>(afDirection));
    return SunGlareList().back().get();
}

int VisSunGlareManager_cl::GetGlareCount() { return static_cast<int>(SunGlareList().size()); }

VisSunGlare_cl* VisSunGlareManager_cl::GetGlare(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetGlareCount())
        return nullptr;
    return SunGlareList()[static_cast<size_t>(iIndex)].get();
}

void VisSunGlareManager_cl::RemoveAllGlares() { SunGlareList().clear(); }
