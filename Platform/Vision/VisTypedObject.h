// The engine's type system: every class the engine creates by name (entity classes, the
// program's scene objects) has a type record (VType: its name, a factory, its size, its base
// type and the module that registered it). Records are registered with the type manager by
// explicit calls (the engine registers its own on first use of the manager; a plug-in
// registers its classes when it is initialised). Objects of registered classes are
// VTypedObjects: they name their type and read or write their fields from a typed archive
// (Platform/Vision/VArchive.h).
//
// A typed object created by the scene loader belongs to the engine world until it is disposed
// (DisposeObject) or deleted; unloading the world disposes the ones still in it, but deleting
// them is their program's business. Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class IVisPlugin_cl;
class VArchive;
class VTypedObject;

// The kinds of value a variable holds, as the editor shows them.
enum VisVariableType_e
{
    VIS_VARTYPE_TEXT = 0, // any text
    VIS_VARTYPE_FLOAT,
    VIS_VARTYPE_INT,
    VIS_VARTYPE_BOOL,     // "TRUE" or "FALSE"
    VIS_VARTYPE_ENUM,     // one of the variable's enumeration values
    VIS_VARTYPE_COLOR4,   // four bytes r, g, b, a as numbers separated by ',' or '/'
    VIS_VARTYPE_FILENAME, // a file name
};

// A variable of a typed object's class: a field the engine reads and writes by name, as text
// (numbers in the "C" locale, colours and vectors as comma-separated numbers, booleans
// "TRUE"/"FALSE"). A class declares its variables once; each object keeps its own values.
// A variable of a variable list (VARIABLE_LIST) also says how the editor shows it: its display
// text, kind, category heading, display flags, editor hint and, for an enumeration, its values.
class VisVariable_cl
{
public:
    VisVariable_cl(const char* szName, const char* szDefault) : m_sName(szName ? szName : ""), m_sDefault(szDefault ? szDefault : "") {}
    // A variable as a class's list builder declares it (szEnumValues: the values separated by
    // '/', for an enumeration).
    static VisVariable_cl NewVariable(const char* szName, const char* szDisplayText, VisVariableType_e eType,
                                      const char* szDefault, int iDisplayFlags = 0, const char* szHint = nullptr,
                                      const char* szEnumValues = nullptr);

    const char* GetName() const { return m_sName.c_str(); }
    const std::string& GetDefaultValue() const { return m_sDefault; }
    const std::string& GetDisplayText() const { return m_sDisplayText; }
    VisVariableType_e GetType() const { return m_eType; }
    const std::string& GetCategory() const { return m_sCategory; }
    int GetDisplayFlags() const { return m_iDisplayFlags; }
    const std::string& GetHint() const { return m_sHint; }
    const std::vector<std::string>& GetEnumValues() const { return m_EnumValues; }
    // The object's value as text into the buffer (null-terminated). False, with the buffer
    // empty, when there is no object or buffer or the value does not fit.
    bool GetValue(const VTypedObject* pObject, char* szBuffer, size_t uBufferSize) const;

private:
    friend class VARIABLE_LIST;
    std::string m_sName;
    std::string m_sDefault;
    std::string m_sDisplayText;
    VisVariableType_e m_eType = VIS_VARTYPE_TEXT;
    std::string m_sCategory;
    int m_iDisplayFlags = 0;
    std::string m_sHint;
    std::vector<std::string> m_EnumValues;
};

// The editable variables of a class, kept by its type record (VType::SetVariableList): a name,
// flags, a description and the variables in the order they were added. A builder adds a
// category heading before the variables that belong under it.
class VARIABLE_LIST
{
public:
    VARIABLE_LIST(const char* szName, int iFlags, const char* szDescription)
        : m_sName(szName ? szName : ""), m_iFlags(iFlags), m_sDescription(szDescription ? szDescription : "")
    {
    }

    const std::string& GetName() const { return m_sName; }
    int GetFlags() const { return m_iFlags; }
    const std::string& GetDescription() const { return m_sDescription; }

    // The heading of the variables added from now on ("" none).
    void BeginCategory(const char* szCategory) { m_sCategory = szCategory ? szCategory : ""; }
    // Adds the variable under the current heading; a second variable of a name is refused.
    bool Add(const VisVariable_cl& variable);
    const std::vector<VisVariable_cl>& GetVariables() const { return m_Variables; }
    int GetCount() const { return static_cast<int>(m_Variables.size()); }
    const VisVariable_cl* Find(const char* szName) const;
    // Lets every variable go.
    void Clear()
    {
        m_Variables.clear();
        m_sCategory.clear();
    }

private:
    std::string m_sName;
    int m_iFlags;
    std::string m_sDescription;
    std::string m_sCategory;
    std::vector<VisVariable_cl> m_Variables;
};

// A library of classes (the engine's own, a plug-in's). A plug-in's module also carries its
// version, the product and maker it belongs to, a line saying what it is, and the plug-in.
class VModule
{
public:
    explicit VModule(const char* szName) : m_sName(szName ? szName : "") {}
    VModule(const char* szName, unsigned int uVersion, const char* szProduct, const char* szMaker,
            const char* szDescription, IVisPlugin_cl* pPlugin)
        : m_sName(szName ? szName : ""), m_uVersion(uVersion), m_sProduct(szProduct ? szProduct : ""),
          m_sMaker(szMaker ? szMaker : ""), m_sDescription(szDescription ? szDescription : ""), m_pPlugin(pPlugin)
    {
    }
    const std::string& GetName() const { return m_sName; }
    unsigned int GetVersion() const { return m_uVersion; }
    const std::string& GetProduct() const { return m_sProduct; }
    const std::string& GetMaker() const { return m_sMaker; }
    const std::string& GetDescription() const { return m_sDescription; }
    IVisPlugin_cl* GetPlugin() const { return m_pPlugin; }

private:
    std::string m_sName;
    unsigned int m_uVersion = 0;
    std::string m_sProduct;
    std::string m_sMaker;
    std::string m_sDescription;
    IVisPlugin_cl* m_pPlugin = nullptr; // not owned
};

// Lets go of a module when it is destroyed: its types are unregistered from the type manager
// and the module from the engine. A plug-in keeps one for its module, so that whatever
// happens to the plug-in, the engine is left knowing none of the module's classes.
class VModuleCleanup
{
public:
    explicit VModuleCleanup(VModule* pModule) : m_pModule(pModule) {}
    VModuleCleanup(const VModuleCleanup&) = delete;
    VModuleCleanup& operator=(const VModuleCleanup&) = delete;
    ~VModuleCleanup();

private:
    VModule* m_pModule; // not owned
};

using VTypeFactory = VTypedObject* (*)();

class VType
{
public:
    // A record of a class that cannot be created (no factory) is allowed: an abstract base.
    VType(const char* szName, VTypeFactory pfnCreate, size_t uSize, const VType* pBase, VModule* pModule)
        : m_sName(szName ? szName : ""), m_pfnCreate(pfnCreate), m_uSize(uSize), m_pBase(pBase), m_pModule(pModule)
    {
    }

    const char* GetName() const { return m_sName.c_str(); }
    size_t GetSize() const { return m_uSize; }
    const VType* GetBaseType() const { return m_pBase; }
    VModule* GetModule() const { return m_pModule; }
    // A new object of the class, or null for a class without a factory.
    VTypedObject* CreateInstance() const { return m_pfnCreate ? m_pfnCreate() : nullptr; }
    // This type or one of its bases is pBase.
    bool IsDerivedFrom(const VType* pBase) const;

    // The class's variable list (not owned: whoever made it tears it down); null for none.
    void SetVariableList(VARIABLE_LIST* pList) const { m_pVariableList = pList; }
    VARIABLE_LIST* GetVariableList() const { return m_pVariableList; }

private:
    mutable VARIABLE_LIST* m_pVariableList = nullptr;
    std::string m_sName;
    VTypeFactory m_pfnCreate;
    size_t m_uSize;
    const VType* m_pBase;
    VModule* m_pModule;
};

class VTypeManager
{
public:
    // Makes the type findable by its name (replacing a type of that name); not owned.
    void RegisterType(const VType* pType);
    void UnregisterType(const VType* pType);
    // Unregisters every type of the module.
    void UnregisterModuleTypes(const VModule* pModule);
    // The type of that exact name, or null.
    const VType* FindType(const char* szName) const;
    int GetTypeCount() const { return static_cast<int>(m_Types.size()); }

    // A program (a plug-in, when it registers its classes) names the base class of the objects
    // its scene files carry; the scene loader takes only objects of classes derived from a
    // named base. A base is let go with its type (UnregisterType, UnregisterModuleTypes).
    void AddSceneObjectBase(const VType* pBase);
    // The type is a named scene-object base or derives from one; false for null.
    bool IsSceneObjectType(const VType* pType) const;

    // Back to the engine's own types only, no scene-object base (test access).
    void Reset();

private:
    std::vector<const VType*> m_Types;
    std::vector<const VType*> m_SceneObjectBases;
};

class VTypedObject
{
public:
    VTypedObject() = default;
    VTypedObject(const VTypedObject&) = delete;
    VTypedObject& operator=(const VTypedObject&) = delete;
    // Leaves the engine world when it is still in it.
    virtual ~VTypedObject();

    virtual const VType* GetTypeId() const { return GetClassTypeId(); }
    // Reads (or writes) the object's fields from (or to) the archive; a typed object has none
    // of its own. An object whose fields cannot be read (the archive holds a fault when
    // Serialize returns) is disposed and deleted by the archive, so Serialize registers the
    // object nowhere while the archive has a fault.
    virtual void Serialize(VArchive& ar);
    // The engine lets go of the object: it leaves the engine world. Classes that hold
    // resources free them and call this.
    virtual void DisposeObject();

    bool IsOfType(const VType* pType) const { return GetTypeId() && GetTypeId()->IsDerivedFrom(pType); }

    // The class's variable of that name, or null (a typed object has none of its own).
    virtual const VisVariable_cl* GetVariable(const char* szName) const;
    // The object's value of the variable as text; empty for an unknown variable.
    virtual std::string GetVariableValue(const char* szName) const;
    // Sets the variable from text; false (nothing changed) for an unknown variable.
    virtual bool SetVariable(const char* szName, const char* szValue);
    bool IsInEngineWorld() const { return m_bInWorld; }

    static const VType* GetClassTypeId();

private:
    friend class VisWorld_cl;
    bool m_bInWorld = false;
};

namespace Vision
{
// The type manager, with the engine's own types registered.
VTypeManager& GetTypeManager();
// The engine's own module.
VModule* GetEngineModule();
// Modules known to the engine (a plug-in registers its module when initialised).
void RegisterModule(VModule* pModule);
void UnregisterModule(VModule* pModule);
bool IsModuleRegistered(const VModule* pModule);
} // namespace Vision
