/*
 * Holds one static mesh with its transform and moves the pair between a scene archive and memory.
 * SetStaticObject creates the object for loading and for callers alike, and it replaces rather
 * than changes: the old object is deleted before a new one is made. The file name and the
 * transform live in the object itself, so saving reads them back from there and cuts the name to
 * its scene form.
 */
#include "OrvexEngine/EnginePlugin/NativeOrvex_StaticObject3D.h"

#include "OrvexEngine/EnginePlugin/EditorObjectsContainer.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "Platform/Vision/VArchive.h"

#include <new>
#include <string>

namespace
{
VTypedObject* CreateStaticObjectEditorObject() { return new CNativeOrvex_StaticObject3D; }
} // namespace

CNativeOrvex_StaticObject3D::~CNativeOrvex_StaticObject3D() { DeleteObject(); }

const VType* CNativeOrvex_StaticObject3D::GetClassTypeId()
{
    static const VType s_Type("CNativeOrvex_StaticObject3D", &CreateStaticObjectEditorObject,
                              sizeof(CNativeOrvex_StaticObject3D), CNativeOrvex_EditorObject::GetClassTypeId(),
                              OrvexEnginePlugin_cl::GetModule());
    return &s_Type;
}

void CNativeOrvex_StaticObject3D::DeleteObject()
{
    delete m_pObject;
    m_pObject = nullptr;
}

void CNativeOrvex_StaticObject3D::DisposeObject()
{
    DeleteObject();
    CNativeOrvex_EditorObject::DisposeObject();
}

void CNativeOrvex_StaticObject3D::SetStaticObject(const OrvexMatrix4x4& mTransform, const char* szMeshFile)
{
    // The old object goes before the arguments are used, so neither may refer to data inside it.
    // Only a null name leaves nothing held; an empty one still creates an object.
    DeleteObject();
    if (szMeshFile)
        m_pObject = new (std::nothrow) CInternalStaticObject3D(mTransform, szMeshFile);
}

const char* CNativeOrvex_StaticObject3D::GetSceneMeshFileName(const char* szMeshFile)
{
    if (!szMeshFile)
        return "";
    // "/a/b" becomes "a/b" and "//a" becomes "/a", because only a second backslash keeps the name
    // whole. The result points into the argument and lives no longer than it does. An empty name
    // fails the first test and is returned as it is.
    if ((szMeshFile[0] == '/' || szMeshFile[0] == '\\') && szMeshFile[1] != '\\')
        return szMeshFile + 1;
    return szMeshFile;
}

void CNativeOrvex_StaticObject3D::SerializeFields(VArchive& ar)
{
    CNativeOrvex_EditorObject::SerializeFields(ar);
    if (ar.IsSaving())
    {
        ar << static_cast<uint8_t>(m_pObject ? 1 : 0);
        if (!m_pObject)
            return;
        ar.WriteStringBinary(GetSceneMeshFileName(m_pObject->GetMeshFileName()));
        VisMatrix4x4_cl mTransform;
        // Saving and loading both copy the sixteen values index by index; changing the order in
        // one loop alone would scramble the transform.
        for (int i = 0; i < 16; ++i)
            mTransform.m_f[i] = m_pObject->GetTransform().m_f[i];
        ar << mTransform;
        return;
    }
    uint8_t uHasObject = 0;
    ar >> uHasObject;
    if (uHasObject == 0 || ar.HasError())
        return;
    std::string sMeshFile;
    VisMatrix4x4_cl mTransform;
    ar >> sMeshFile >> mTransform;
    // One test covers both reads: a fault in the name or the transform leaves the object held as
    // it was.
    if (ar.HasError())
        return;
    OrvexMatrix4x4 m;
    for (int i = 0; i < 16; ++i)
        m.m_f[i] = mTransform.m_f[i];
    SetStaticObject(m, sMeshFile.c_str());
}

void CNativeOrvex_StaticObject3D::OnLoaded()
{
    if (TEditorObjectsContainer<CStaticObject3D>* pContainer = GetOrvexEnginePlugin()->GetStaticObject3DContainer())
        pContainer->Add(this);
}
