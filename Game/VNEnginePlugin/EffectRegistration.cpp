/*
 * Makes the effect classes known to the engine's type manager and gives four of them variable
 * lists. RegisterVNEffectClasses walks the type table, registers each type and, where the list
 * table has an entry for it, creates a registrar that attaches a new list to the type's record.
 * The record holds a plain pointer while the registrar owns the list, so a process-wide holder
 * keeps the registrars, and each one detaches its list when destroyed.
 */
#include "Game/VNEnginePlugin/EffectRegistration.h"

#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/CustomRenderLoop/VNShaderPasses.h"
#include "Platform/Vision/VisTypedObject.h"

#include <vector>

namespace
{
// The registrars of the process, torn down last made first when it ends.
class CVariableListRegistrars
{
public:
    // The standard sets no order in which a vector destroys its elements, so they are popped from
    // the back one by one.
    ~CVariableListRegistrars()
    {
        while (!m_Registrars.empty())
            m_Registrars.pop_back();
    }
    void Add(std::unique_ptr<VariableListRegistrar> pRegistrar) { m_Registrars.push_back(std::move(pRegistrar)); }

private:
    std::vector<std::unique_ptr<VariableListRegistrar>> m_Registrars;
};

CVariableListRegistrars& Registrars()
{
    // First used after VNEffectTypes has asked for the type records. Local statics die in reverse
    // order of construction, so this teardown runs before that of records built by those calls.
    static CVariableListRegistrars s_Registrars;
    return s_Registrars;
}

const VType* const* VNEffectTypes()
{
    static const VType* const s_apTypes[] = {
        CPostProcessCameraDust::GetClassTypeId(), CPostProcessScattering::GetClassTypeId(),
        CPostProcessMotionBlur::GetClassTypeId(), CShadowRenderer::GetClassTypeId(),
        CAntialiasing::GetClassTypeId(),          CBuildingVNShaderPass::GetClassTypeId(),
        CCustomVNShaderPass::GetClassTypeId()};
    return s_apTypes;
}
// Must equal the number of entries in s_apTypes: the loops below index the table by it, and the
// returned pointer carries no size.
constexpr int VN_EFFECT_CLASS_COUNT = 7;

// The variable lists: the class, the list's name and description, its builder.
struct SVNEffectList
{
    // A function rather than the record itself, so filling this table at start-up does not ask for
    // any record yet.
    const VType* (*m_pfnType)();
    const char* m_szName;
    const char* m_szDescription;
    VariableListRegistrar::Builder m_pfnBuild;
};

const SVNEffectList VN_EFFECT_LISTS[] = {
    {&CPostProcessCameraDust::GetClassTypeId, "CPostProcessCameraDust", "Camera Dusty Lens effect",
     &CPostProcessCameraDust::BuildVarList},
    {&CPostProcessScattering::GetClassTypeId, "CPostProcessScattering", "Atmospheric Scattering",
     &CPostProcessScattering::BuildVarList},
    {&CPostProcessMotionBlur::GetClassTypeId, "CPostProcessMotionBlur", "MotionBlur", &CPostProcessMotionBlur::BuildVarList},
    {&CShadowRenderer::GetClassTypeId, "ShadowRenderer", "ShadowRenderer", &CShadowRenderer::BuildVarList},
};
} // namespace

VariableListRegistrar::VariableListRegistrar(const VType* pType, const char* szName, int iFlags,
                                             const char* szDescription, Builder pfnBuild)
    : m_pType(pType)
{
    // Leaves m_pList null, which makes the destructor do nothing: a list the record already had is
    // neither filled again nor detached.
    if (!pType || pType->GetVariableList())
        return;
    m_pList = std::make_unique<VARIABLE_LIST>(szName, iFlags, szDescription);
    pType->SetVariableList(m_pList.get());
    if (pfnBuild)
        pfnBuild(m_pList.get());
}

VariableListRegistrar::~VariableListRegistrar()
{
    if (!m_pList)
        return;
    m_pList->Clear();
    // The record may have been given another list since, and that one must stay.
    if (m_pType->GetVariableList() == m_pList.get())
        m_pType->SetVariableList(nullptr);
}

void RegisterVNEffectClasses()
{
    VTypeManager& types = Vision::GetTypeManager();
    for (int i = 0; i < VN_EFFECT_CLASS_COUNT; ++i)
    {
        const VType* pType = VNEffectTypes()[i];
        types.RegisterType(pType);
        // On a second call the records already have their lists, so no further registrar is made.
        // The three classes without an entry in the list table match nothing here.
        for (const SVNEffectList& list : VN_EFFECT_LISTS)
            if (list.m_pfnType() == pType && !pType->GetVariableList())
                Registrars().Add(std::make_unique<VariableListRegistrar>(pType, list.m_szName, 0, list.m_szDescription,
                                                                         list.m_pfnBuild));
    }
    // The engine's own tone mapping and glow, which scene files place too.
    types.RegisterType(VPostProcessToneMapping::GetClassTypeId());
    types.RegisterType(VPostProcessGlow::GetClassTypeId());
    // Scene files place the components on renderer nodes.
    types.AddSceneObjectBase(VPostProcessingBaseComponent::GetClassTypeId());
}

int GetRegisteredVNEffectClassCount()
{
    int iRegistered = 0;
    for (int i = 0; i < VN_EFFECT_CLASS_COUNT; ++i)
        if (Vision::GetTypeManager().FindType(VNEffectTypes()[i]->GetName()) == VNEffectTypes()[i])
            ++iRegistered;
    return iRegistered;
}
