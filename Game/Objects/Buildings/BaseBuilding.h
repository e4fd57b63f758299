// A destructible building of the mission: a static interactive object with a visual model, a
// sound model, an optional burning effect and one damageable part. Its record (the building
// type) names its intact and destroyed models; each gives two collision bodies (A: group 256,
// a triangle mesh when the mesh-collision flag is set, else a convex hull; B: group 512, a
// convex hull). The intact pair listens for contacts (masks 64 and 0x40000); on destruction
// the destroyed pair, which listens to nothing, takes its place, and the building explodes
// and burns. Type 18 is a placeholder without a model: a single box body (group 256, mask
// 0x40040) whose corners the scene gives.
//
// Bullets: a bomb, torpedo-free rocket or other explosive bullet (kinds 1, 3, 4) or a
// machine gun's bullet damages the building once; a machine gun's bullet also sounds on the
// wall and fires the bullet-hit event. The ray bullets' hit tests meet it as the mesh its model
// shows. Main thread only.
#pragma once

#include "Game/Objects/Explosions/ExplosionModel.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithExplosion/ObjectWithExplosion.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ObjectWithShape.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/ObjectWithSound.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/SoundModel.h"
#include "Game/Objects/Weapons/WeaponOwner.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

class CPhysXInteractiveCollisionalObject;

class CBaseBuilding : public CInteractiveObject,
                      public TObjectWithShape<CInteractiveObject, CShapeModel>,
                      public TObjectWithSound<CInteractiveObject, CSoundModel>,
                      public CObjectWithExplosion<CInteractiveObject, CExplosionModel>,
                      public IHitTestShape
{
public:
    using CShapeExtension = TObjectWithShape<CInteractiveObject, CShapeModel>;
    using CSoundExtension = TObjectWithSound<CInteractiveObject, CSoundModel>;
    using CExplosionExtension = CObjectWithExplosion<CInteractiveObject, CExplosionModel>;

    static constexpr int PLACEHOLDER_TYPE = 18;
    // Explosions damage this type by their contact.
    static constexpr int CONTACT_DAMAGE_TYPE = 132;
    static constexpr int GROUP_A = 256;
    static constexpr int GROUP_B = 512;
    static constexpr int MASK_A = 64;
    static constexpr int MASK_B = 0x40000;
    static constexpr int PLACEHOLDER_MASK = 0x40040;
    static constexpr const char* WALL_HIT_EVENT = "bullet hits/small, wall";

    enum EBody
    {
        BODY_INTACT_A,
        BODY_INTACT_B,
        BODY_DESTROYED_A,
        BODY_DESTROYED_B,
        BODY_COUNT
    };

    explicit CBaseBuilding(int iBuildingType);
    ~CBaseBuilding() override;

    // The building record's index in the game data.
    int GetBuildingType() const { return m_iBuildingType; }

    // The base enabling; then the model shown or hidden (not for the placeholder).
    void OnEnable() override;
    void OnDisable() override;
    SPhysicalState& GetPhysicalState() override { return m_PhysicalState; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_PhysicalState; }
    // Type 132 takes the explosion's damage by contact while intact; others as any object.
    void OnExplosionCollision(CCollisionalObject3d* pCollision, CCollisionalObject3d* pContact) override;
    // Models, record values, bodies and the one part, then enabled or disabled.
    void SetDescription(const SInteractiveObjectDesc& desc) override;
    // True registers the active pair's bodies, false none.
    void OnEnabledChanged(bool bEnabled) override;
    void OnBulletHit(IBullet* pBullet, int iPartIndex) override;
    // Base, sound (by the cameras' distance), shape, explosion.
    void Update(float fDeltaTime) override;
    float GetBulletDamageFactor() const override { return m_fGunDamageFactor; }

    // The destroyed pair replaces the intact one (registered only if the intact one was);
    // the building explodes.
    virtual void OnDestroyed(CInteractiveObject* pObject);
    // Before the description.
    void SetScale(const OrvexVector3f& vScale) override { m_vScale = vScale; }
    virtual void SetMeshCollision(uint8_t uFlag) { m_uMeshCollision = uFlag; }
    const OrvexVector3f& GetScale() const override { return m_vScale; }

    // The placeholder's box: its body's corners (at the next physics step) and its part's box.
    void SetBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax);

    TFunctorSingleOneArg<const CInteractiveObject::SIOHitInfo&>& GetBulletHitEvent() { return m_BulletHitEvent; }
    CPhysXInteractiveCollisionalObject* GetBody(int iBody) const { return m_apBodies[iBody]; }
    bool IsDestroyedPairActive() const { return m_bDestroyedPairActive; }
    CShapeModel* GetShapeModel() { return CShapeExtension::GetModel(); }
    CSoundModel* GetSoundModel() { return CSoundExtension::GetModel(); }
    CExplosionModel* GetExplosionModel() { return CExplosionExtension::GetModel(); }
    // What the bullets' hit tests meet: the box of the mesh its shape model shows (none for
    // the placeholder).
    bool GetShapeBounds(OrvexVector3f& vMin, OrvexVector3f& vMax) const override
    {
        return CShapeExtension::m_pModel && CShapeExtension::m_pModel->GetShownMeshBounds(vMin, vMax);
    }

private:
    void CreateBodies(const char* szModel, const char* szDestroyedModel);
    void AddActivePair();

    int m_iBuildingType;
    SPhysicalState m_PhysicalState;
    float m_fGunDamageFactor = 0.0f;
    uint8_t m_uMeshCollision = 0;
    TFunctorSingleOneArg<const CInteractiveObject::SIOHitInfo&> m_BulletHitEvent;
    OrvexVector3f m_vBoxMin;
    OrvexVector3f m_vBoxMax;
    CPhysXInteractiveCollisionalObject* m_apBodies[BODY_COUNT] = {}; // owned
    bool m_bDestroyedPairActive = false;
    bool m_bFollowsDestroyed = false;
    bool m_bListening = false;
    OrvexVector3f m_vScale{1.0f, 1.0f, 1.0f};
};
