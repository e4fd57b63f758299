/*
 * Passes the 3D object's operations to a CObject3DImpl that works beside the entity implementation
 * of the CEntity3D base. The one piece of state used here is the last shadow-casting value, which
 * keeps repeated settings from reaching the implementation.
 */
#include "OrvexEngine/Interface/Objects/Object3D.h"

#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"

const char* const CObject3D::kInterfaceSource = "OrvexEngine/Interface/Objects/Object3D";

CObject3D::CObject3D() : CEntity3D(kInterfaceSource)
{
    // The base constructor has finished by now, so the entity implementation can be handed over.
    TFace<CObject3DImpl>::ConstructImplementation(this, GetEntity3DImpl());
    // A separate step, because GetObject3DImpl() is usable only once the implementation has been
    // constructed.
    GetObject3DImpl()->Init();
}

// The object part first; the entity part (Deinit, which releases the engine entity) ends it.
CObject3D::~CObject3D() { TFace<CObject3DImpl>::DestroyImplementation(); }

void CObject3D::OnTransformChanged() { GetObject3DImpl()->OnTransformChanged(); }

void CObject3D::SetActive(bool bActive) { GetObject3DImpl()->SetActive(bActive); }

bool CObject3D::IsActive() const { return GetObject3DImpl()->IsActive(); }

void CObject3D::SetModel(CModel3D* pModel) { GetObject3DImpl()->SetModel(pModel); }

CModel3D* CObject3D::GetModel() const { return GetObject3DImpl()->GetModel(); }

bool CObject3D::WasVisible() const { return GetObject3DImpl()->WasVisible(); }

void CObject3D::SetEngineEntityValue(float fValue) { GetObject3DImpl()->SetEngineEntityValue(fValue); }

float CObject3D::GetEngineEntityValue() const { return GetObject3DImpl()->GetEngineEntityValue(); }

void CObject3D::SetCastShadows(bool bCastShadows)
{
    // A new object holds false, so SetCastShadows(false) on it ends here; true given twice in a
    // row reaches the implementation once.
    if (bCastShadows == m_bCastShadows)
        return;
    m_bCastShadows = bCastShadows;
    GetObject3DImpl()->SetCastShadows(bCastShadows);
}

void CObject3D::SetEngineEntityFlag(bool bFlag) { GetObject3DImpl()->SetEngineEntityFlag(bFlag); }

bool CObject3D::GetEngineEntityFlag() const { return GetObject3DImpl()->GetEngineEntityFlag(); }

void CObject3D::SetScaleOverrideEnabled(bool bEnabled) { GetObject3DImpl()->SetScaleOverrideEnabled(bEnabled); }

void CObject3D::SetScaleOverride(const OrvexVector3f& vScale) { GetObject3DImpl()->SetScaleOverride(vScale); }

void CObject3D::SetPrimarySortingKey(int8_t iKey) { GetObject3DImpl()->SetPrimarySortingKey(iKey); }
