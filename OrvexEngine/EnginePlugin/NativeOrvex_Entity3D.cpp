/*
 * Creates, places, saves and deletes the engine-layer entity that a scene object holds. The
 * constructor picks the entity's class from the kind, or leaves the pointer null so that a derived
 * class can hand over its own through SetEntity; either way this class deletes it. SerializeFields
 * applies the archive's position and orientation to the entity, which must therefore exist before
 * the fields are read. Derived classes run this SerializeFields before reading their own fields,
 * and override OnLoaded to register in another container.
 */
#include "OrvexEngine/EnginePlugin/NativeOrvex_Entity3D.h"

#include "OrvexEngine/EnginePlugin/EditorObjectsContainer.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VArchive.h"

#include <new>

namespace
{
VTypedObject* CreateEntityEditorObject() { return new CNativeOrvex_Entity3D(CNativeOrvex_Entity3D::KIND_ENTITY); }
} // namespace

VisBaseEntity_cl* CNativeOrvex_Entity3D::CInternalEntity3D::GetVisionBaseEntity(const CEntity3D* pEntity)
{
    // The tests run from left to right, so the cast below is reached only with a non-null engine
    // object whose implementation says it is an engine entity.
    const CEntity3DImpl* pImpl = pEntity ? pEntity->GetEntity3DImpl() : nullptr;
    if (!pImpl || !pImpl->HasEngineEntity() || !pImpl->GetEngineObject())
    {
        ORVEX_REPORT("CNativeOrvex_Entity3D::CInternalEntity3D::GetVisionBaseEntity",
                     "CNativeOrvex_Entity3D::CInternalEntity3D::GetVisionBaseEntity - bad casting!!");
        return nullptr;
    }
    return static_cast<VisBaseEntity_cl*>(pImpl->GetEngineObject());
}

CNativeOrvex_Entity3D::CNativeOrvex_Entity3D(int iKind)
{
    // KIND_NONE, like a failed allocation, leaves the pointer null, and the code that uses the
    // entity tests for that.
    if (iKind == KIND_ENTITY)
        m_pEntity = new (std::nothrow) CEntity3D;
    else if (iKind == KIND_OBJECT)
        m_pEntity = new (std::nothrow) CObject3D;
}

CNativeOrvex_Entity3D::~CNativeOrvex_Entity3D() { DeleteEntity(); }

const VType* CNativeOrvex_Entity3D::GetClassTypeId()
{
    static const VType s_Type("CNativeOrvex_Entity3D", &CreateEntityEditorObject, sizeof(CNativeOrvex_Entity3D),
                              CNativeOrvex_EditorObject::GetClassTypeId(), OrvexEnginePlugin_cl::GetModule());
    return &s_Type;
}

void CNativeOrvex_Entity3D::DeleteEntity()
{
    // Clearing the pointer lets the destructor run after DisposeObject without deleting twice.
    delete m_pEntity;
    m_pEntity = nullptr;
}

void CNativeOrvex_Entity3D::DisposeObject()
{
    DeleteEntity();
    CNativeOrvex_EditorObject::DisposeObject();
}

void CNativeOrvex_Entity3D::SetModelFile(const char* szFileName)
{
    if (VisBaseEntity_cl* pEngineEntity = CInternalEntity3D::GetVisionBaseEntity(m_pEntity))
        pEngineEntity->SetMeshFile(szFileName);
}

void CNativeOrvex_Entity3D::SerializeFields(VArchive& ar)
{
    CNativeOrvex_EditorObject::SerializeFields(ar);
    if (ar.IsLoading())
    {
        VisVector_cl vPosition;
        VisMatrix3x3_cl mOrientation;
        // Both values are read even without an entity to take them, so the archive stands at the
        // derived class's first field.
        ar >> vPosition >> mOrientation;
        if (ar.HasError() || !m_pEntity)
            return;
        m_pEntity->SetGlobalPosition(OrvexVector3f(vPosition.x, vPosition.y, vPosition.z));
        const float* f = mOrientation.m_f;
        m_pEntity->SetGlobalOrientation(OrvexMatrix3x3(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]));
        return;
    }
    VisVector_cl vPosition;
    VisMatrix3x3_cl mOrientation;
    // Without an entity the default vector and matrix are written, which keeps the field layout
    // the same.
    if (m_pEntity)
    {
        const OrvexVector3f& v = m_pEntity->GetPosition();
        vPosition = VisVector_cl(v.x, v.y, v.z);
        const float* f = m_pEntity->GetOrientationMatrix().m_f;
        mOrientation = VisMatrix3x3_cl(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
    }
    ar << vPosition << mOrientation;
}

void CNativeOrvex_Entity3D::OnLoaded()
{
    if (TEditorObjectsContainer<CEntity3D>* pContainer = GetOrvexEnginePlugin()->GetEntity3DContainer())
        pContainer->Add(this);
}
