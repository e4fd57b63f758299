// The game's visual-effect classes made by the 3D engine by name: the post-processing
// components (from scene files and the editor) and the two lighting shader passes (from shader
// libraries). The game's engine plug-in registers them when it starts, with the components'
// variable lists; the lists live until the process ends. Main thread only.
#pragma once

#include <memory>

class VARIABLE_LIST;
class VType;

// The variable list of one registered class: made once (when the class's record has none yet)
// with its name, flags and description, filled by the class's builder, and kept by the record.
// Destroying the registrar tears the list down: every variable let go, the record no longer
// pointing at it.
class VariableListRegistrar
{
public:
    using Builder = void (*)(VARIABLE_LIST* pList);

    VariableListRegistrar(const VType* pType, const char* szName, int iFlags, const char* szDescription,
                          Builder pfnBuild);
    ~VariableListRegistrar();
    VariableListRegistrar(const VariableListRegistrar&) = delete;
    VariableListRegistrar& operator=(const VariableListRegistrar&) = delete;

    // The list this registrar made; null when the record had one already.
    VARIABLE_LIST* GetList() const { return m_pList.get(); }

private:
    const VType* m_pType;
    std::unique_ptr<VARIABLE_LIST> m_pList;
};

// Registers the seven classes with the engine's type manager, in this order: camera dust,
// scattering, motion blur, shadow renderer, antialiasing, building pass, custom pass; the four
// components with variables get their lists (once a process; the teardown runs at its exit, in
// reverse order).
void RegisterVNEffectClasses();
// How many of the seven the type manager knows now (by name, as the same record).
int GetRegisteredVNEffectClassCount();
