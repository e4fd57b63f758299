/*
 * Finds an engine entity by its name and copies its position and scaling to the caller; when none
 * is found it returns false and leaves both vectors as they were.
 */
#include "OrvexEngine/Interface/Objects/EntitySearch.h"

#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisGame.h"

bool OrvexSearchEntity(const char* szName, OrvexVector3f& vPosition, OrvexVector3f& vScaling)
{
    const VisBaseEntity_cl* pEntity = Vision::Game.SearchEntity(szName);
    if (!pEntity)
        return false;
    const VisVector_cl& vPos = pEntity->GetPosition();
    const VisVector_cl& vScale = pEntity->GetScaling();
    vPosition = OrvexVector3f(vPos.x, vPos.y, vPos.z);
    vScaling = OrvexVector3f(vScale.x, vScale.y, vScale.z);
    return true;
}
