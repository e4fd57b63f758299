/*
 * Ties an editor object's life to the plug-in's registry and drives its loading. The constructor
 * enters it there; the destructor leaves the container, if there is one, and then the plug-in.
 * Serialize runs the base part, then the fields, and calls OnLoaded last, so that step finds
 * derived fields already read.
 */
#include "OrvexEngine/EnginePlugin/NativeOrvex_EditorObject.h"

#include "OrvexEngine/EnginePlugin/EditorObjectsContainer.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "Platform/Vision/VArchive.h"

#include <string>

namespace
{
VTypedObject* CreateEditorObject() { return new CNativeOrvex_EditorObject; }
} // namespace

CNativeOrvex_EditorObject::CNativeOrvex_EditorObject() { GetOrvexEnginePlugin()->AddEditorObject(this); }

CNativeOrvex_EditorObject::~CNativeOrvex_EditorObject()
{
    if (m_pContainer)
        m_pContainer->Remove(this);
    GetOrvexEnginePlugin()->RemoveEditorObject(this);
}

const VType* CNativeOrvex_EditorObject::GetClassTypeId()
{
    static const VType s_Type("CNativeOrvex_EditorObject", &CreateEditorObject, sizeof(CNativeOrvex_EditorObject),
                              VTypedObject::GetClassTypeId(), OrvexEnginePlugin_cl::GetModule());
    return &s_Type;
}

void CNativeOrvex_EditorObject::Serialize(VArchive& ar)
{
    VTypedObject::Serialize(ar);
    SerializeFields(ar);
    if (ar.IsLoading() && !ar.HasError())
        OnLoaded();
}

void CNativeOrvex_EditorObject::SerializeFields(VArchive& ar)
{
    if (ar.IsLoading())
    {
        std::string sName;
        ar >> sName;
        m_sName = OrvexString(std::move(sName));
    }
    else
    {
        // Written in the form the string read above takes back; changing one side alone would
        // shift every field that follows.
        ar.WriteStringBinary(m_sName.GetBuffer());
    }
}
