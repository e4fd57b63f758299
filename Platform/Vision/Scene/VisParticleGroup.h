// Particle groups as the program's render loop draws them itself (smoke, explosions): a named
// group with its visibility bits, the per-group value its effect's shaders read (-1 for none),
// its effect's shader passes, the object it is attached to, the sort value a program's loop
// writes and the engine's own ordering value; and a collection of groups handed to the render
// loop helper to draw (Platform/Vision/VisRenderLoopHelper.h). A group of an engine effect
// (VisParticleEffect.h) also carries its simulation: its live particles, its emitter's state and
// the flags the effect's owner reads. Main thread only.
#pragma once

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisObject3D.h"
#include "Platform/Vision/VRefCounter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class VCompiledTechnique;
class VisParticleEffect_cl;

class VisParticleGroup_cl : public VRefCounter
{
public:
    explicit VisParticleGroup_cl(const char* szName) : m_sName(szName ? szName : "") {}

    const std::string& GetName() const { return m_sName; }
    // The engine's own sorting of the visible groups before drawing: its mode (0 off) and
    // whether it sorts by distance. A program's loop that orders the groups itself turns both
    // off.
    static void SetSortParticleGroups(int iMode) { SortState().m_iMode = iMode; }
    static int GetSortParticleGroups() { return SortState().m_iMode; }
    static void SetSortParticleGroupsDistanceSorting(bool bOn) { SortState().m_bDistance = bOn; }
    static bool GetSortParticleGroupsDistanceSorting() { return SortState().m_bDistance; }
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

    // The object the group is attached to (a counted reference; null for none).
    void SetParentObject(VisObject3D_cl* pParent) { m_spParent = pParent; }
    VisObject3D_cl* GetParentObject() const { return m_spParent; }
    // The value a program's render loop sorts and draws the group by (0 at first).
    void SetSortValue(int32_t iValue) { m_iSortValue = iValue; }
    int32_t GetSortValue() const { return m_iSortValue; }
    // The engine's own ordering of groups (its draw order among groups of one effect).
    void SetOrderingValue(uint32_t uValue) { m_uOrderingValue = uValue; }
    uint32_t GetOrderingValue() const { return m_uOrderingValue; }

    // Simulation of a group of an engine effect: its descriptor's index in the effect file, the
    // live particles, whether it has ended (dead) and emits no more (finished), its emitter's
    // emission value (negative: keeps its particles on a restart) and interpolation switch, the
    // distance switch's flag, the technique it is drawn with, custom particle memory (not
    // owned), whether it was drawn in the last frame and the extents of its local box.
    int GetDescriptorIndex() const { return m_iDescriptor; }
    int GetNumOfParticles() const { return static_cast<int>(m_Lives.size()); }
    bool IsDead() const { return m_bDead; }
    bool IsFinished() const { return m_bFinished; }
    float GetEmission() const { return m_fEmission; }
    void SetInterpolation(bool bOn) { m_bInterpolation = bOn; }
    bool GetInterpolation() const { return m_bInterpolation; }
    void SetBeyondSimulationDistance(bool bBeyond) { m_bBeyondSimulationDistance = bBeyond; }
    bool IsBeyondSimulationDistance() const { return m_bBeyondSimulationDistance; }
    void SetTechnique(VCompiledTechnique* pTechnique);
    VCompiledTechnique* GetTechnique() const { return m_spTechnique; }
    void SetCustomParticleMemory(void* pMemory) { m_pCustomMemory = pMemory; }
    void* GetCustomParticleMemory() const { return m_pCustomMemory; }
    void SetVisibleLastFrame(bool bVisible) { m_bVisibleLastFrame = bVisible; }
    bool WasVisibleLastFrame() const { return m_bVisibleLastFrame; }
    float GetBoxExtent() const { return m_fBoxExtent; }

private:
    friend class VisParticleEffect_cl;
    int m_iDescriptor = -1;
    std::vector<float> m_Lives; // seconds left of each live particle
    float m_fSpawnCarry = 0.0f;
    float m_fEmitTime = 0.0f;
    float m_fEmission = 1.0f;
    bool m_bDead = false;
    bool m_bFinished = false;
    bool m_bInterpolation = true;
    bool m_bBeyondSimulationDistance = false;
    bool m_bVisibleLastFrame = false;
    float m_fBoxExtent = 0.0f;
    void* m_pCustomMemory = nullptr;
    VSmartPtr<VCompiledTechnique> m_spTechnique;

    struct SSortState
    {
        int m_iMode = 1;
        bool m_bDistance = true;
    };
    static SSortState& SortState()
    {
        static SSortState s_State;
        return s_State;
    }

    std::string m_sName;
    VSmartPtr<VisObject3D_cl> m_spParent;
    int32_t m_iSortValue = 0;
    uint32_t m_uOrderingValue = 0;
    uint32_t m_uVisibleBitmask = 0xFFFFFFFFu;
    float m_fGroupValue = -1.0f;
    std::vector<VSmartPtr<VCompiledShaderPass>> m_Passes;
};

// Groups to draw together, in order; holds counted references.
class VisParticleGroupCollection_cl
{
public:
    VisParticleGroupCollection_cl() = default;
    // Room for that many groups first; when full it grows by the step.
    VisParticleGroupCollection_cl(int iCapacity, int iGrowth) : m_iGrowth(iGrowth > 0 ? iGrowth : 1)
    {
        Reserve(iCapacity);
    }
    void Reserve(int iCapacity)
    {
        if (iCapacity > 0)
            m_Groups.reserve(static_cast<size_t>(iCapacity));
    }
    int GetCapacity() const { return static_cast<int>(m_Groups.capacity()); }
    int GetGrowth() const { return m_iGrowth; }
    // Puts the groups in a new order (a permutation of the ones held).
    template <class TLess>
    void StableSort(TLess less)
    {
        std::stable_sort(m_Groups.begin(), m_Groups.end(),
                         [&less](const VSmartPtr<VisParticleGroup_cl>& a, const VSmartPtr<VisParticleGroup_cl>& b) {
                             return less(a.GetPtr(), b.GetPtr());
                         });
    }
    void AppendEntry(VisParticleGroup_cl* pGroup) { m_Groups.emplace_back(pGroup); }
    void Clear() { m_Groups.clear(); }
    int GetLength() const { return static_cast<int>(m_Groups.size()); }
    VisParticleGroup_cl* GetEntry(int i) const
    {
        return i >= 0 && i < GetLength() ? m_Groups[static_cast<size_t>(i)].GetPtr() : nullptr;
    }

private:
    int m_iGrowth = 1;
    std::vector<VSmartPtr<VisParticleGroup_cl>> m_Groups;
};
