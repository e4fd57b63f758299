#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel.h"
#include "Game/Objects/Planes/BasePlane.h"

CPlaneShapeModel::CPlaneShapeModel(CBasePlane* pPlane) : m_pImplementation(new CPlaneShapeModel_XPW)
{
    m_pImplementation->Init(pPlane);
}

CPlaneShapeModel::~CPlaneShapeModel() { delete m_pImplementation; }

void CPlaneShapeModel::SetDecals(int32_t iNoseArt, int32_t iWingArt, int32_t iCockpitArt)
{
    m_pImplementation->SetDecals(iNoseArt, iWingArt, iCockpitArt);
}

void CPlaneShapeModel::Update(float fDeltaTime) { m_pImplementation->Update(fDeltaTime); }

void CPlaneShapeModel_XPW::Init(CBasePlane* pPlane)
{
    m_pPlane = pPlane;
    m_bVisible = true;
    m_bEffectsEnabled = true;
    m_iFrameCounter = 0;
    PlaceOnPlane();
}

void CPlaneShapeModel_XPW::Update(float /*fDeltaTime*/)
{
    ++m_iFrameCounter;
    PlaceOnPlane();
}

void CPlaneShapeModel_XPW::Reset() { PlaceOnPlane(); }

void CPlaneShapeModel_XPW::GetBoundingBox(OrvexVector3f& vMin, OrvexVector3f& vMax) const
{
    vMin = OrvexVector3f(DEFAULT_BOX_MIN[0], DEFAULT_BOX_MIN[1], DEFAULT_BOX_MIN[2]);
    vMax = OrvexVector3f(DEFAULT_BOX_MAX[0], DEFAULT_BOX_MAX[1], DEFAULT_BOX_MAX[2]);
}

void CPlaneShapeModel_XPW::SetDecals(int32_t iNoseArt, int32_t iWingArt, int32_t iCockpitArt)
{
    m_aiDecals[0] = iNoseArt;
    m_aiDecals[1] = iWingArt;
    m_aiDecals[2] = iCockpitArt;
}

void CPlaneShapeModel_XPW::PlaceOnPlane()
{
    if (!m_pPlane)
        return;
    m_RootEntity.SetPosition(m_pPlane->GetGlobalPosition());
    m_RootEntity.SetOrientation(m_pPlane->GetGlobalOrientation());
}
