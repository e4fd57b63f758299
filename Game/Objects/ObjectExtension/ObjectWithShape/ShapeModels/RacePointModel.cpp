#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/RacePointModel.h"

#include "Game/Objects/WayPoints/RacePoint.h"

CRacePointModel::CRacePointModel(CRacePoint* pOwner) : CShapeModel(pOwner), m_pRacePoint(pOwner) {}

const char* CRacePointModel::GetModelFileForType(int iRaceType)
{
    if (iRaceType == 0 || iRaceType == 1)
        return "VorennaProject/UI/Para3d/Circle_BW.MODEL";
    if (iRaceType == 2)
        return "VorennaProject/UI/Para3d/Circle_Green.MODEL";
    return nullptr;
}
