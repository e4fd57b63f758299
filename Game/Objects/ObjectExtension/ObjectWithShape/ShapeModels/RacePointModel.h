// The race point's look: a landing circle chosen by the race point's type (0 and 1 the
// black-and-white circle, 2 the green one, any other type none, reported). The race point's
// destruction shows the (null) wreck, which hides it.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"

class CRacePoint;

class CRacePointModel : public CShapeModel
{
public:
    explicit CRacePointModel(CRacePoint* pOwner);
    ~CRacePointModel() override;

    // The circle's model file for a race point type; null for none.
    static const char* GetModelFileForType(int iRaceType);

    CRacePoint* GetRacePoint() const { return m_pRacePoint; }

private:
    CRacePoint* m_pRacePoint; // not owned
};
