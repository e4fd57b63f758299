// The mission's bullet factory: the one place where bullets are made, launched, updated and
// recycled. Every armed object's fired event is bound to Fire; the factory takes one pooled
// bullet of the weapon's bullet kind per barrel (one for weapons other than machine guns),
// launches it, and for a machine-gun burst runs one batch hit test of the burst's rays.
// Update ages the live bullets and returns the spent ones to their kind's pool. Bullets are
// created only when a kind's pool is empty and are freed with the factory, so once the pools
// have reached their working size Fire and Update allocate nothing.
//
// Which class each kind creates comes from a table that the bullet kinds fill
// (RegisterBulletKind); a kind without a class, or a kind outside the pools, drops the shot
// with a report. Main thread only.
#pragma once

#include "Game/Objects/Weapons/BulletParams.h"
#include "Game/Objects/Weapons/HitTestManager.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CModel3D;
class CRayMachineGunBullet;
class IBullet;
class IWeapon;

// The model file of a bullet kind: the machine-gun round, the bomb, torpedo and rocket, and
// the turret-gun round for every other kind.
const char* GetBulletModelFileName(int iBulletType);

class CBulletFabric
{
public:
    // A new bullet of the kind.
    using BulletCreator = IBullet* (*)(int iBulletType);
    static constexpr int KIND_COUNT = SBulletParams::KIND_COUNT;
    static constexpr int MAX_BURST = 14;
    // Mission time after which a grown pool counts as growth in steady play.
    static constexpr float WARM_UP_TIME = 5.0f; // s

    // Loads the model of every kind that has a class.
    CBulletFabric();
    // Deletes every live and pooled bullet, then the models.
    virtual ~CBulletFabric();
    CBulletFabric(const CBulletFabric&) = delete;
    CBulletFabric& operator=(const CBulletFabric&) = delete;

    // Sets the class of a kind (null removes it); factories made afterwards create it.
    static void RegisterBulletKind(int iBulletType, BulletCreator pCreator);
    static BulletCreator GetBulletCreator(int iBulletType);
    // Fired with every live bullet that ends: retired to its pool or deleted with the factory.
    // Whoever keeps a bullet pointer (a camera following it) drops it here.
    static TFunctorArrayOneArg<IBullet*>& GetBulletEndedEvent();

    // The handler of every weapon's fired event.
    void Fire(IWeapon* pWeapon);
    // Updates the live bullets whose life time is above 0; retires the others to their pools.
    void Update(float fDt);
    // Every live bullet back into its pool.
    void ReleaseAll();

    int GetLiveCount() const { return m_Live.GetCount(); }
    IBullet* GetLive(int iIndex) const { return m_Live[iIndex]; }
    int GetPooledCount(int iBulletType) const;
    CModel3D* GetModel(int iBulletType) const;

    // What the run log says at the mission's end.
    int GetFiredCount() const { return m_iFired; }
    int GetHitCount() const { return m_iHits; }
    int GetCreatedCount() const { return m_iCreated; }
    int GetGrowthAfterWarmUp() const { return m_iGrowthAfterWarmUp; }
    int GetDroppedShots() const { return m_iDroppedShots; }

private:
    struct SBulletPool
    {
        CVectorSimple<IBullet*> m_Bullets{5, 1.5f};
    };

    IBullet* TakeBullet(int iBulletType);
    void CountGrowth(int iCapacityBefore, int iCapacityAfter);

    CVectorSimple<IBullet*> m_Live{5, 1.5f};
    SBulletPool m_aPools[KIND_COUNT];
    CModel3D* m_apModels[KIND_COUNT] = {};
    SHitTestRay m_aRays[MAX_BURST];
    SHitTestResult* m_apResults[MAX_BURST] = {};
    CRayMachineGunBullet* m_apBatch[MAX_BURST] = {};
    SHitTestResult m_UnusedResult;
    float m_fTime = 0.0f;
    int m_iFired = 0;
    int m_iHits = 0;
    int m_iCreated = 0;
    int m_iGrowthAfterWarmUp = 0;
    int m_iDroppedShots = 0;
};
