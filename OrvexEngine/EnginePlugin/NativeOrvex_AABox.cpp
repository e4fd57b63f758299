/*
 * Builds a named box from a scene archive. The base class reads its fields, then the size is read
 * and the box laid around the entity; after a successful load the editor object joins the box
 * container, which hands out the box. The entity can be disposed of earlier, while the box lives
 * until the destructor.
 */
#include "OrvexEngine/EnginePlugin/NativeOrvex_AABox.h"

#include "OrvexEngine/EnginePlugin/EditorObjectsContainer.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Math/NamedAabb3d.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "Platform/Vision/VArchive.h"

#include <new>

namespace
{
VTypedObject* CreateBoxEditorObject() { return new CNativeOrvex_AABox; }
} // namespace

CNativeOrvex_AABox::CNativeOrvex_AABox() : CNativeOrvex_Entity3D(KIND_NONE), m_vSize(0.0f, 0.0f, 0.0f)
{
    SetEntity(new (std::nothrow) CObject3D);
    m_pBox = new (std::nothrow) OrvexNamedAabb3d;
}

CNativeOrvex_AABox::~CNativeOrvex_AABox() { delete m_pBox; }

const VType* CNativeOrvex_AABox::GetClassTypeId()
{
    static const VType s_Type("CNativeOrvex_AABox", &CreateBoxEditorObject, sizeof(CNativeOrvex_AABox),
                              CNativeOrvex_Entity3D::GetClassTypeId(), OrvexEnginePlugin_cl::GetModule());
    return &s_Type;
}

void CNativeOrvex_AABox::DisposeObject() { DeleteEntity(); }

void CNativeOrvex_AABox::SerializeFields(VArchive& ar)
{
    // Must run before the box is built, which uses the entity's position and the name.
    CNativeOrvex_Entity3D::SerializeFields(ar);
    if (ar.IsSaving())
    {
        ar << m_vSize.x << m_vSize.y << m_vSize.z;
        return;
    }
    float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
    ar >> fX >> fY >> fZ;
    // A failed read leaves the previous size and box as they were.
    if (ar.HasError())
        return;
    m_vSize = OrvexVector3f(fX, fY, fZ);
    if (!m_pBox)
        return;
    // A size of (4, 2, 6) around (10, 0, 5) gives the corners (8, -1, 2) and (12, 1, 8).
    const OrvexVector3f vHalf = m_vSize * 0.5f;
    const OrvexVector3f vCentre = GetEntity() ? GetEntity()->GetGlobalPosition() : OrvexVector3f();
    m_pBox->m_vMin = vCentre - vHalf;
    m_pBox->m_vMax = vCentre + vHalf;
    m_pBox->SetName(GetName());
}

void CNativeOrvex_AABox::OnLoaded()
{
    if (TEditorObjectsContainer<OrvexNamedAabb3d>* pContainer = GetOrvexEnginePlugin()->GetBoxContainer())
        pContainer->Add(this);
}
