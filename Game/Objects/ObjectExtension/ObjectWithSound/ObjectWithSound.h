// The sound extension: the object's sound model, told every frame whether the object is far
// from every player's camera and then updated.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectExtension.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class CRenderManager;

// Near: within 2000 units of a player's camera along every axis (the largest axis difference,
// no square root). The render manager's first viewport (the whole window) is no player's; the
// others are the players' views, each showing its player's camera.
struct SSoundCameraDistance
{
    static constexpr float NEAR_DISTANCE = 2000.0f;
    // True unless the camera of a player's view is near the position; true without views.
    static bool IsFarFromEveryCamera(const CRenderManager* pRenderManager, const OrvexVector3f& vPosition);
    // The same over the engine's render manager.
    static bool IsFarFromEveryCamera(const OrvexVector3f& vPosition);
};

template <class TOwner, class TModel>
class TObjectWithSound : public CObjectExtension<TOwner, TModel>
{
public:
    explicit TObjectWithSound(TOwner* pOwner) : CObjectExtension<TOwner, TModel>(pOwner) {}

    // Tells the model far or near, then updates it; nothing without a model.
    void Update(float fDeltaTime) override
    {
        const bool bFar = SSoundCameraDistance::IsFarFromEveryCamera(this->m_pOwner->GetGlobalPosition());
        if (!this->m_pModel)
            return;
        this->m_pModel->SetFar(bFar);
        this->m_pModel->Update(fDeltaTime);
    }

    float m_fVolume = 1.0f; // for the owner; the extension does not read it
};
