// Post-processors of a renderer node: effects run over the node's picture after its contexts
// have drawn, in the node's order (Platform/Vision/VisForwardRenderingSystem.h). Each kind is a
// typed object whose settings are variables read and written by name as text (VisVariable_cl);
// an inactive post-processor is skipped. Running one records it with the node and the values
// of all its variables in the frame record (nothing is drawn). Post-processors are counted:
// the node holds a reference to each of its own. Main thread only.
#pragma once

#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisTypedObject.h"

#include <map>
#include <string>
#include <vector>

class VPostProcessingBaseComponent : public VTypedObject, public VRefCounter
{
public:
    VPostProcessingBaseComponent() = default;

    bool IsActive() const { return m_bActive; }
    void SetActive(bool bActive) { m_bActive = bActive; }

    const VisVariable_cl* GetVariable(const char* szName) const override;
    std::string GetVariableValue(const char* szName) const override;
    bool SetVariable(const char* szName, const char* szValue) override;
    // The class's variables in declaration order.
    int GetVariableCount() const { return static_cast<int>(GetVariables().size()); }
    const VisVariable_cl* GetVariableAt(int iIndex) const;

    // Runs over the picture of the node recorded at that index of the open frame's nodes.
    void Execute(int iNodeRecord) const;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

protected:
    // The class's variables: by default those of the first variable list found on its type
    // record or a base type's (none without one).
    virtual const std::vector<VisVariable_cl>& GetVariables() const;

private:
    bool m_bActive = true;
    std::map<std::string, std::string> m_Values; // set variables; the others have their default
};

// Adds the variables every post-processor has to a class's list, before the class's own (the
// base has none of its own here).
void VPostProcessingBaseComponent_BuildVarList(VARIABLE_LIST* pList);

// Tone mapping and colour grading of the node's picture (and the motion-blur feedback and the
// lens flares' colour changes it carries).
class VPostProcessToneMapping : public VPostProcessingBaseComponent
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

protected:
    const std::vector<VisVariable_cl>& GetVariables() const override;
};

// Glow: the bright parts of the picture blurred and added.
class VPostProcessGlow : public VPostProcessingBaseComponent
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

protected:
    const std::vector<VisVariable_cl>& GetVariables() const override;
};

// Depth of field: the picture blurred away from the focus distance.
class VPostProcessDepthOfField : public VPostProcessingBaseComponent
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

protected:
    const std::vector<VisVariable_cl>& GetVariables() const override;
};

// Edge smoothing of the finished picture.
class VPostProcessFXAA : public VPostProcessingBaseComponent
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

protected:
    const std::vector<VisVariable_cl>& GetVariables() const override;
};
