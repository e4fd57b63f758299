// A train carriage (the class name is spelled so). A train is a head carriage, the locomotive,
// that owns the carriages coupled behind it: a table of 503 buckets by name and an array in
// the order they were added (AddCarriage). Each carriage is a full vehicle with its own health,
// models, turrets, collision box and train control manager, linked to the carriage in front
// and to the one behind. The head updates its carriages front to back, carries their shots in
// its own weapon-fired event, switches the chain on and off, and smokes from its chimney.
//
// States (STrainCarriegeState): 5 constructed, 0 built, 1 head running (its first carriage
// added), 2 following the carriage in front, 3 destroyed (final), 4 head destroyed while
// running. The control manager follows the state event. The head deletes its carriages.
// Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/TrainControlManager.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/Objects/Vehicles/VehicleStates.h"
#include "OrvexEngine/Interface/Useful/ObjectColection.h"

class CParticleEmitterCached;
class CPhysXInteractiveCollisionalObject;
struct STrainCarriegeConfig;

class CTrainCarriege : public CBaseVehicle
{
public:
    // The head's table of carriages by name; also the most carriages one head holds.
    static constexpr int CARRIAGE_BUCKETS = 503;
    static constexpr int BODY_GROUP = 128;
    static constexpr int BODY_MASK = 0x40040;
    static constexpr const char* SMOKE_TYPE = "EPT_TRAIN_SMOKE";
    static constexpr const char* DUST_TYPE = "EPT_VEHICLE_DUST";
    static constexpr const char* DEBRIS_TYPE = "EPT_BIGGERPARTICLES";
    static constexpr int DEBRIS_PIECES = 5;
    // The locomotive's chimney on the head (units) and the wind that carries its smoke up.
    static constexpr float SMOKE_X = 4.642f;
    static constexpr float SMOKE_Z = 2.787f;
    static constexpr float SMOKE_WIND_Z = 6.0f;

    // A carriage of the type (the index of its train-carriage record); no component yet.
    explicit CTrainCarriege(int iCarriageType);
    // Its own components, then every carriage it holds, then its smoke.
    ~CTrainCarriege() override;

    // On the head: a new carriage of the type, named, with the hit points, disabled, coupled
    // behind the last one and its shots carried by the head; the head starts running (state
    // 1, its smoke started) unless it is destroyed. A type without a record, or a head holding
    // CARRIAGE_BUCKETS carriages already, adds nothing (reported): null.
    CTrainCarriege* AddCarriage(int iCarriageType, const char* szName, float fHitPoints);
    // The head's carriage of the name (the first added under it), or null.
    CTrainCarriege* FindCarriage(const char* szName) const;
    // The head's i-th carriage in the order added, or null outside 0 .. count - 1.
    CTrainCarriege* GetCarriage(int iIndex) const;
    int GetCarriageCount() const { return m_Carriages.GetCount(); }
    // The head for the first carriage, the one before it for the others; null on a head.
    CTrainCarriege* GetCarriageInFront() const { return m_pCarriageInFront; }
    void SetCarriageInFront(CTrainCarriege* pCarriage) { m_pCarriageInFront = pCarriage; }
    // The carriage coupled behind; null for the last one.
    CTrainCarriege* GetNextCarriage() const { return m_pNextCarriage; }
    void SetNextCarriage(CTrainCarriege* pCarriage) { m_pNextCarriage = pCarriage; }
    int GetCarriageType() const { return m_iCarriageType; }

    const STrainCarriegeState& GetCarriageState() const { return m_State; }
    TVehicleStateEvent<STrainCarriegeState>& GetStateEvent() { return m_StateEvent; }
    // No change in state 3, nor to the current state unless it is 2; otherwise the change
    // and the state event.
    void SetCarriageState(int iState);
    CTrainControlManager* GetTrainControlManager() const { return m_pManager; }
    CParticleEmitterCached* GetSmokeEmitter() const { return m_pSmoke; }
    CPhysXInteractiveCollisionalObject* GetBody() const { return m_pBody; }

    // Stored (with the enabling or disabling) when it changes; always passed on to the
    // carriage behind, so the head switches the whole chain.
    void SetEnabled(bool bEnabled) override;
    // True puts the body into the entity's collisional set, false empties the set.
    void OnEnabledChanged(bool bEnabled) override;
    void OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision) override;
    // A head updates itself, then its carriages in the order added. A coupled carriage is
    // updated by its head only: called from anywhere else (the mission's list of enabled
    // train objects holds carriages too) it does nothing.
    void Update(float fDeltaTime) override;
    // The vehicle's reaction, the body's mask cleared, then state 4 for a running head and 3
    // for anything else not yet in 3.
    void OnDestroyed(CInteractiveObject* pObject) override;
    void CreateComponents() override;

    // Its own length and the lengths of every carriage it holds.
    virtual float GetTrainLength() const;
    // The record's carriage length times the x of the physics data's train scale.
    virtual float GetCarriageLength() const;

    // The record of a carriage type, or null when the type is outside the table or its
    // record was not loaded.
    static const STrainCarriegeConfig* FindRecord(int iCarriageType);
    // The physics data's train scale (x, y, z and w).
    static OrvexVector3f GetTrainScale();

private:
    // The carriage's own state handler; it has nothing to do.
    void OnOwnStateChanged(const STrainCarriegeState& /*state*/) {}
    // The record of the carriage's type (the table's first for a type outside it).
    const STrainCarriegeConfig& GetRecord() const;
    void CreateExplosionModel(const STrainCarriegeConfig& record);
    void CreateBody(const OrvexVector3f& vBoxMin, const OrvexVector3f& vBoxMax);
    // The head's chimney smoke, made once and started.
    void StartSmoke();

    int m_iCarriageType;
    TVehicleStateEvent<STrainCarriegeState> m_StateEvent{5};
    STrainCarriegeState m_State;
    CObjectColection<CTrainCarriege> m_Carriages{CARRIAGE_BUCKETS}; // owned (on the head)
    CTrainCarriege* m_pNextCarriage = nullptr;                      // not owned
    CTrainCarriege* m_pCarriageInFront = nullptr;                   // not owned
    CParticleEmitterCached* m_pSmoke = nullptr;                     // owned (on the head)
    CPhysXInteractiveCollisionalObject* m_pBody = nullptr;          // owned
    CTrainControlManager* m_pManager = nullptr;                     // owned (also the control extension's)
};
