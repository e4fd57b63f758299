#include "Game/Hud/WindSock3D.h"

#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"

CWindSock3D::CWindSock3D()
{
    const CObject3DImpl* pImpl = GetObject3DImpl();
    if (VisBaseEntity_cl* pEntity = pImpl ? pImpl->GetEngineEntity() : nullptr)
        pEntity->SetAlwaysInForeGround(true);
}

bool CWindSock3D::IsAlwaysInForeground() const
{
    const CObject3DImpl* pImpl = GetObject3DImpl();
    const VisBaseEntity_cl* pEntity = pImpl ? pImpl->GetEngineEntity() : nullptr;
    return pEntity && pEntity->IsAlwaysInForeGround();
}
