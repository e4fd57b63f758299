// Particle groups as the program's render loop draws them itself (smoke, explosions): a named
// group with its visibility bits, the per-group value its effect's shaders read (-1 for none)
// and its effect's shader passes; and a collection of groups handed to the render loop helper
// to draw (Platform/Vision/VisRenderLoopHelper.h). The particles themselves are not simulated
// here. Main thread only.
#pragma once

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/VRefCounter.h"

#include <cstdint>
#include <string>
#include <vector>

class VisParticleGroup_cl : public VRefCounter
{
public:
    explicit VisParticleGroup_cl(const char* szName) : m_sName(szName ? szName : "") {}

    const std::string& GetName() const { return m_sName; }
    // Which render contexts draw it: those whose filter mask shares a bit with these.
    void SetVisibleBitmask(uint32_t uMask) { m_uVisibleBitmask = uMask; }
    uint32_t GetVisibleBitmask() const { return m_uVisibleBitmask; }
    // The value its effect's shaders take for this group; -1 for none.
    void SetGroupValue(float fValue) { m_fGroupValue = fValue; }
    float GetGroupValue() const { return m_fGroupValue; }
    // The passes of its effect (counted).
    void AddShaderPass(VCompiledShaderPass* pPass) { m_Passes.emplace_back(pPass); }
    int GetShaderPassCount() const { return static_cast<int>(m_Passes.size()); }
    VCompiledShaderPass* GetShaderPass(int i) const
    {
        return i >= 0 && i < GetShaderPassCount() ? m_Passes[static_cast<size_t>(i)].GetPtr() : nullptr;
    }

private:
    std::string m_sName;
    uint32_t m_uVisibleBitmask = 0xFFFFFFFFu;
    float m_fGroupValue = -1.0f;
    std::vector<VSmartPtr<VCompiledShaderPass>> m_Passes;
};

// Groups to draw together, in order; holds counted references.
class VisParticleGroupCollection_cl
{
public:
    void AppendEntry(VisParticleGroup_cl* pGroup) { m_Groups.emplace_back(pGroup); }
    void Clear() { m_Groups.clear(); }
    int GetLength() const { return static_cast<int>(m_Groups.size()); }
    VisParticleGroup_cl* GetEntry(int i) const
    {
        return i >= 0 && i < GetLength() ? m_Groups[static_cast<size_t>(i)].GetPtr() : nullptr;
    }

private:
    std::vector<VSmartPtr<VisParticleGroup_cl>> m_Groups;
};
