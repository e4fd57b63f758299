/*
 * Keeps a renderable object and the model it shows together while they are loaded, changed, saved
 * and deleted. The base class owns the object through SetEntity and this class owns the model, so
 * m_pObject is a second, typed pointer to the base's entity. Wherever the model is deleted, the
 * object is first given a null model. Loading ends in SetModel, the same route a caller takes to
 * change the model.
 */
#include "OrvexEngine/EnginePlugin/NativeOrvex_Object3D.h"

#include "OrvexEngine/EnginePlugin/EditorObjectsContainer.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "Platform/Vision/VArchive.h"

#include <new>
#include <string>

namespace
{
VTypedObject* CreateObjectEditorObject() { return new CNativeOrvex_Object3D; }
} // namespace

CNativeOrvex_Object3D::CNativeOrvex_Object3D() : CNativeOrvex_Entity3D(KIND_NONE)
{
    // KIND_NONE kept the base from creating an entity, so SetEntity replaces a null pointer and
    // nothing leaks.
    m_pObject = new (std::nothrow) CObject3D;
    SetEntity(m_pObject);
}

CNativeOrvex_Object3D::~CNativeOrvex_Object3D()
{
    // The object lets go of the model before either goes.
    if (m_pObject)
        m_pObject->SetModel(nullptr);
    DeleteModel();
}

const VType* CNativeOrvex_Object3D::GetClassTypeId()
{
    static const VType s_Type("CNativeOrvex_Object3D", &CreateObjectEditorObject, sizeof(CNativeOrvex_Object3D),
                              CNativeOrvex_Entity3D::GetClassTypeId(), OrvexEnginePlugin_cl::GetModule());
    return &s_Type;
}

void CNativeOrvex_Object3D::DeleteModel()
{
    delete m_pModel;
    m_pModel = nullptr;
}

void CNativeOrvex_Object3D::DisposeObject()
{
    if (m_pObject)
        m_pObject->SetModel(nullptr);
    DeleteModel();
    // The base deletes the object next; a pointer left here would make the destructor call
    // SetModel on a deleted object.
    m_pObject = nullptr;
    CNativeOrvex_Entity3D::DisposeObject();
}

void CNativeOrvex_Object3D::SetModel(const char* szFileName)
{
    if (m_pObject)
        m_pObject->SetModel(nullptr);
    DeleteModel();
    if (!szFileName || !*szFileName)
        return;
    // A model made while there is no object is still held, and so still saved.
    m_pModel = new (std::nothrow) CModel3D(szFileName, 0);
    if (m_pModel && m_pObject)
        m_pObject->SetModel(m_pModel);
}

void CNativeOrvex_Object3D::SerializeFields(VArchive& ar)
{
    CNativeOrvex_Entity3D::SerializeFields(ar);
    if (ar.IsSaving())
    {
        ar << static_cast<uint8_t>(m_pModel ? 1 : 0);
        if (m_pModel)
            ar.WriteStringBinary(m_pModel->GetFileName());
        return;
    }
    // After a zero byte no file name follows; returning here is no fault, and the object stays
    // without a model.
    uint8_t uHasModel = 0;
    ar >> uHasModel;
    if (uHasModel == 0 || ar.HasError())
        return;
    std::string sFile;
    ar >> sFile;
    if (!ar.HasError())
        SetModel(sFile.c_str());
}

void CNativeOrvex_Object3D::OnLoaded()
{
    if (TEditorObjectsContainer<CObject3D>* pContainer = GetOrvexEnginePlugin()->GetObject3DContainer())
        pContainer->Add(this);
}
