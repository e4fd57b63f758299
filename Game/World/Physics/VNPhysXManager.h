// The physics manager of one mission world: it installs the physics module when the engine has
// none, sets up the scene (tick count, gravity, default material, group filtering and the table
// of collision groups), turns the scene's contact reports into the collision events of the
// program's collision objects once per frame, starts newly created collision objects, pushes
// their deferred changes into the scene after the step and answers closest-hit ray queries.
// One manager at a time, reached through GetInstance and the free functions below, which do
// nothing (or answer a neutral value) while there is none.
//
// Threads: the scene steps on the main thread, where Update runs. Collision objects may be
// created on the world's loading task while the main thread waits; registration and the contact
// lists are guarded by the manager's lock.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCollisionalObject3d;
class CPhysXCollisionalObject;
class NxActor;
class NxScene;
struct SVNPhysXManagerState;

class CVNPhysXManager
{
public:
    CVNPhysXManager();
    ~CVNPhysXManager();
    CVNPhysXManager(const CVNPhysXManager&) = delete;
    CVNPhysXManager& operator=(const CVNPhysXManager&) = delete;

    static CVNPhysXManager* GetInstance();

    // Group filtering on, the manager installed as the scene's contact report, the group table;
    // step counter 0, active.
    bool InitScene();
    // Inactive, step counter 0, the previous contact report back.
    bool DeinitScene();
    // Gravity and the table of which collision groups collide.
    void SetupCollisionGroups();

    // A contact of two actors during a step (ignored during the first step after InitScene).
    void HandleContact(NxActor* pActorA, NxActor* pActorB, uint32_t uEvents);
    // After the step: starts new objects, delivers the step's collision events, syncs queued
    // objects and fires the post-step event. dt is not used.
    void Update(float fDt);

    void RegisterObject(CPhysXCollisionalObject* pObject);
    // A collision object going away leaves every list and every other object's contact set.
    void UnregisterObject(CPhysXCollisionalObject* pObject);
    // Queues the object for SyncToPhysics after the next step, once per step.
    void AddToStepList(CPhysXCollisionalObject* pObject);

    // Engine-layer collision objects (such as an oriented box an entity keeps in its collisional
    // set) that hear of the physics objects they overlap: at each update, one collision event for
    // each that overlaps any physics object whose category word meets its mask. The physics
    // objects are not told of them. An object is listed once however often it is added; one
    // removed from inside a collision event hears nothing more.
    void AddVolumeListener(CCollisionalObject3d* pObject);
    void RemoveVolumeListener(CCollisionalObject3d* pObject);

    // The nearest shape the ray (origin, unit direction) hits within fMaxDistance among static
    // shapes (bStaticOnly) or all shapes whose group bit is in uGroups.
    bool RaycastClosest(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, bool bStaticOnly,
                        uint32_t uGroups, float fMaxDistance, OrvexVector3f& vOutNormal, OrvexVector3f& vOutImpact,
                        float& fOutDistance) const;

    // The collision object of an actor, from its tagged user data; null when there is none.
    static CPhysXCollisionalObject* GetCollisionalObjectOfShape(const NxActor* pActor);

    NxScene* GetScene() const;
    int GetStepCounter() const;
    bool IsActive() const { return m_bActive; }
    TFunctorArrayOneArg<int>& GetPostStepEvent() { return m_PostStepEvent; }
    // Contacts recorded for delivery since the manager was made (for the run log).
    int GetContactReportCount() const;
    // The ray casts against a single collision object's own shapes (the terrain's, the
    // water's, an object's body), which the scene does not count as its own casts: one more,
    // and whether it hit. The run log says both.
    void CountBodyRaycast(bool bHit);
    int GetBodyRaycastCount() const;
    int GetBodyRaycastHitCount() const;

private:
    // A contact of the listener with the other, when the listener's mask holds the other's
    // category: recorded once in the step. Under the contact lock.
    void RecordContact(CPhysXCollisionalObject* pListener, CPhysXCollisionalObject* pOther);
    // The step's contacts of the category pairs the table keeps apart that the game hears by
    // overlap (the pass-by box and the planes, a thrown vehicle and the water, a building and a
    // blast, a bomb and a plane): once after each step of the scene.
    void HearOverlaps();
    // The listener's contacts with the physics objects its deepest volumes overlap, told to it.
    void DeliverVolumeContacts(CCollisionalObject3d& listener);

    std::unique_ptr<SVNPhysXManagerState> m_pState;
    bool m_bActive = false;
    TFunctorArrayOneArg<int> m_PostStepEvent;
};

// The per-frame update of the manager (the game-objects layer calls it after the step).
void PhysXUpdate(float fDt);
// Stops (true) or restarts the scene's stepping.
void PhysXSetSimulationPaused(bool bPaused);
// (PhysXSetDebugRendering is the physics tuning's: Game/GlobalData/PhysicsData.h.)
// Whether physics objects may be changed now (true without a manager).
bool PhysXIsSceneWritable();
bool PhysXRaycastClosest(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, bool bStaticOnly,
                         uint32_t uGroups, float fMaxDistance, OrvexVector3f& vOutNormal, OrvexVector3f& vOutImpact,
                         float& fOutDistance);
