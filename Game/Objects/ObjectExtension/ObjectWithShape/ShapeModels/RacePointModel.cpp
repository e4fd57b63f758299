/*
 * Loads the landing circle that fits a race point's type and shows it for as long as the model
 * lives.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/RacePointModel.h"

#include "Game/Objects/WayPoints/RacePoint.h"
#include "OrvexEngine/Interface/Useful/Report.h"

CRacePointModel::CRacePointModel(CRacePoint* pOwner) : CShapeModel(pOwner), m_pRacePoint(pOwner)
{
    const char* szFile = GetModelFileForType(pOwner->GetRaceType());
    // A report only: LoadMesh turns the null name into a null mesh, and the race point simply
    // shows nothing.
    if (!szFile)
        ORVEX_REPORT("CRacePointModel::CRacePointModel", "no landing circle for race point type %d\n", pOwner->GetRaceType());
    m_pModel = LoadMesh(szFile);
    Show(m_pModel);
}

// The base destructor deletes no meshes, so it is done here.
CRacePointModel::~CRacePointModel() { DeleteMeshes(); }

const char* CRacePointModel::GetModelFileForType(int iRaceType)
{
    if (iRaceType == 0 || iRaceType == 1)
        return "VorennaProject/UI/Para3d/Circle_BW.MODEL";
    if (iRaceType == 2)
        return "VorennaProject/UI/Para3d/Circle_Green.MODEL";
    return nullptr;
}
