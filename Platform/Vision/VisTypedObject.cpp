/*
 * Keeps the run-time type records that are looked up by name, the bases scene objects must derive
 * from, the registered modules and the text variables of classes. The manager registers the
 * engine's types on first use; other types are added by RegisterType and leave singly or with
 * their module, which VModuleCleanup triggers on destruction. The lists hold bare pointers, so a
 * record must be unregistered before it is destroyed. Nothing here locks.
 */
#include "Platform/Vision/VisTypedObject.h"

#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/VThreadManager.h"

#include <algorithm>
#include <cstring>

namespace
{
std::vector<const VModule*>& Modules()
{
    static std::vector<const VModule*> s_Modules;
    return s_Modules;
}

// Takes the manager as a parameter because it runs while GetTypeManager is still initialising its
// static; calling that function from here would re-enter the initialisation.
void RegisterBuiltIns(VTypeManager& manager)
{
    manager.RegisterType(VTypedObject::GetClassTypeId());
    manager.RegisterType(VisBaseEntity_cl::GetClassTypeId());
    manager.RegisterType(VThreadedTask::GetClassTypeId());
}
} // namespace

bool VType::IsDerivedFrom(const VType* pBase) const
{
    // The walk starts at the type itself, so a type counts as derived from itself. A null pBase
    // gives false, since the loop ends before null is compared.
    for (const VType* pType = this; pType; pType = pType->m_pBase)
        if (pType == pBase)
            return true;
    return false;
}

void VTypeManager::RegisterType(const VType* pType)
{
    if (!pType)
        return;
    // Names are compared as text and a match is replaced in its slot, so a name occurs once and
    // FindType has one answer.
    for (const VType*& pKnown : m_Types)
        if (std::string(pKnown->GetName()) == pType->GetName())
        {
            pKnown = pType;
            return;
        }
    m_Types.push_back(pType);
}

void VTypeManager::UnregisterType(const VType* pType)
{
    m_Types.erase(std::remove(m_Types.begin(), m_Types.end(), pType), m_Types.end());
    m_SceneObjectBases.erase(std::remove(m_SceneObjectBases.begin(), m_SceneObjectBases.end(), pType),
                             m_SceneObjectBases.end());
}

void VTypeManager::UnregisterModuleTypes(const VModule* pModule)
{
    // This reads the module out of each listed record, so the records of other modules must still
    // be alive too.
    const auto OfTheModule = [pModule](const VType* pType) { return pType->GetModule() == pModule; };
    m_Types.erase(std::remove_if(m_Types.begin(), m_Types.end(), OfTheModule), m_Types.end());
    m_SceneObjectBases.erase(std::remove_if(m_SceneObjectBases.begin(), m_SceneObjectBases.end(), OfTheModule),
                             m_SceneObjectBases.end());
}

void VTypeManager::AddSceneObjectBase(const VType* pBase)
{
    if (pBase && std::find(m_SceneObjectBases.begin(), m_SceneObjectBases.end(), pBase) == m_SceneObjectBases.end())
        m_SceneObjectBases.push_back(pBase);
}

bool VTypeManager::IsSceneObjectType(const VType* pType) const
{
    if (!pType)
        return false;
    for (const VType* pBase : m_SceneObjectBases)
        if (pType->IsDerivedFrom(pBase))
            return true;
    return false;
}

const VType* VTypeManager::FindType(const char* szName) const
{
    if (!szName)
        return nullptr;
    for (const VType* pType : m_Types)
        if (std::string(pType->GetName()) == szName)
            return pType;
    return nullptr;
}

void VTypeManager::Reset()
{
    // Types of plug-ins are dropped as well and must be registered again before they can be found.
    m_Types.clear();
    m_SceneObjectBases.clear();
    RegisterBuiltIns(*this);
}

VTypedObject::~VTypedObject()
{
    // The derived parts are already destroyed here, so a subclass's DisposeObject is not run;
    // resources it frees need an explicit call before deletion.
    if (m_bInWorld)
        VisWorld_cl::ForgetObject(this);
}

void VTypedObject::Serialize(VArchive& /*ar*/) {}

void VTypedObject::DisposeObject()
{
    if (m_bInWorld)
        VisWorld_cl::ForgetObject(this);
}

const VisVariable_cl* VTypedObject::GetVariable(const char*) const { return nullptr; }

std::string VTypedObject::GetVariableValue(const char*) const { return std::string(); }

bool VTypedObject::SetVariable(const char*, const char*) { return false; }

VisVariable_cl VisVariable_cl::NewVariable(const char* szName, const char* szDisplayText, VisVariableType_e eType,
                                           const char* szDefault, int iDisplayFlags, const char* szHint,
                                           const char* szEnumValues)
{
    VisVariable_cl variable(szName, szDefault);
    variable.m_sDisplayText = szDisplayText ? szDisplayText : "";
    variable.m_eType = eType;
    variable.m_iDisplayFlags = iDisplayFlags;
    variable.m_sHint = szHint ? szHint : "";
    const std::string sValues = szEnumValues ? szEnumValues : "";
    for (size_t uStart = 0; uStart < sValues.size();)
    {
        // Without a further slash the end of the text closes the value. "Low/High" is cut at 3 and
        // then at 8, giving two values; "a//b" yields an empty one in the middle, while "a/"
        // yields just "a".
        const size_t uSlash = std::min(sValues.find('/', uStart), sValues.size());
        variable.m_EnumValues.push_back(sValues.substr(uStart, uSlash - uStart));
        uStart = uSlash + 1;
    }
    return variable;
}

bool VARIABLE_LIST::Add(const VisVariable_cl& variable)
{
    if (Find(variable.GetName()))
        return false;
    m_Variables.push_back(variable);
    // The heading of the list replaces any category the variable brought along. Adding may move
    // the stored variables, so a pointer got from Find is not to be kept across an Add.
    m_Variables.back().m_sCategory = m_sCategory;
    return true;
}

const VisVariable_cl* VARIABLE_LIST::Find(const char* szName) const
{
    for (const VisVariable_cl& variable : m_Variables)
        if (szName && variable.m_sName == szName)
            return &variable;
    return nullptr;
}

bool VisVariable_cl::GetValue(const VTypedObject* pObject, char* szBuffer, size_t uBufferSize) const
{
    if (!szBuffer || uBufferSize == 0)
        return false;
    // Emptied before the remaining checks, so each later failure leaves an empty string.
    szBuffer[0] = '\0';
    if (!pObject)
        return false;
    const std::string sValue = pObject->GetVariableValue(m_sName.c_str());
    // Equal size is refused too, as the terminator needs a byte: a buffer of 4 takes "abc" but not
    // "abcd".
    if (sValue.size() >= uBufferSize)
        return false;
    std::memcpy(szBuffer, sValue.c_str(), sValue.size() + 1);
    return true;
}

const VType* VTypedObject::GetClassTypeId()
{
    static const VType s_Type("VTypedObject", nullptr, sizeof(VTypedObject), nullptr, Vision::GetEngineModule());
    return &s_Type;
}

VTypeManager& Vision::GetTypeManager()
{
    // Allocated once and never deleted, so the manager can still be reached by destructors that
    // run at program exit.
    static VTypeManager* s_pManager = [] {
        VTypeManager* pManager = new VTypeManager;
        RegisterBuiltIns(*pManager);
        return pManager;
    }();
    return *s_pManager;
}

VModule* Vision::GetEngineModule()
{
    static VModule s_Module("Vision");
    return &s_Module;
}

void Vision::RegisterModule(VModule* pModule)
{
    // A module is listed at most once, however often it is registered, so a single
    // UnregisterModule removes it.
    if (pModule && !IsModuleRegistered(pModule))
        Modules().push_back(pModule);
}

VModuleCleanup::~VModuleCleanup()
{
    // A null module would otherwise match the types registered without a module and remove them.
    if (!m_pModule)
        return;
    Vision::GetTypeManager().UnregisterModuleTypes(m_pModule);
    Vision::UnregisterModule(m_pModule);
}

void Vision::UnregisterModule(VModule* pModule)
{
    Modules().erase(std::remove(Modules().begin(), Modules().end(), pModule), Modules().end());
}

bool Vision::IsModuleRegistered(const VModule* pModule)
{
    return std::find(Modules().begin(), Modules().end(), pModule) != Modules().end();
}
