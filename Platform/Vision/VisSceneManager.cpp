#include "Platform/Vision/VisSceneManager.h"

#include "Platform/Vision/VisFramePhase.h"

#include <cstddef>

namespace
{
class VisSceneManager_cl : public IVisSceneManager_cl
{
public:
    void AddVisibilityZone(VisVisibilityZone_cl* pZone) override
    {
        if (pZone)
            m_Zones.emplace_back(pZone);
    }
    void RemoveAllVisibilityZones() override { m_Zones.clear(); }
    int GetNumVisibilityZones() const override { return static_cast<int>(m_Zones.size()); }
    VisVisibilityZone_cl* GetVisibilityZone(int iIndex) const override
    {
        if (iIndex < 0 || iIndex >= GetNumVisibilityZones())
            return nullptr;
        return m_Zones[static_cast<size_t>(iIndex)];
    }
    VisVisibilityZone_cl* FindVisibilityZone(const VisVector_cl& vPoint) const override
    {
        for (const VSmartPtr<VisVisibilityZone_cl>& spZone : m_Zones)
            if (spZone->GetBoundingBox().IsInside(vPoint))
                return spZone;
        return nullptr;
    }
    void Tick(float /*fTimeDelta*/) override { VisRecordFramePhase(VIS_PHASE_SCENE_TICK); }

private:
    std::vector<VSmartPtr<VisVisibilityZone_cl>> m_Zones;
};
} // namespace

IVisSceneManager_cl* Vision::GetSceneManager()
{
    // Never destroyed at exit: zones may be held by objects that outlive the statics.
    static VisSceneManager_cl* s_pSceneManager = new VisSceneManager_cl();
    return s_pSceneManager;
}
