// A part torn off a plane (CPlaneShapeModel_HighLOD_Divided_XPW::CPart): it takes the part over
// with its model, object and released effects, launches it by the plane's situation, lets the
// physics simulation carry it (or lets it ride on the torn-off part it hangs on until that nears
// the ground), sinks it in water, lets it come to rest on a ship it lands on, and says when it
// has settled. It is scrap: the mission's scrap manager owns it, updates it every frame and
// deletes it at last.
//
// The physics body is built from the part's model with category 4096 and mask 16 (it hears
// ships' hulls), and loses its mask when the part settles. A carrier is watched through its
// life mark: when it is deleted first the part stays where it was last carried, top-level, and
// never touches the carrier again. Random draws are the game's generator (MsvcRand). Main
// thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_Inner_XPW.h"
#include "Game/Scenes/BaseScene/ScrapManager.h"
#include "Game/Useful/LifeMark.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"

#include <cstdint>
#include <string>

class CBasePlane;
class CPhysXInteractiveCollisionalObject;

class CPlaneShapeModel_FallingPart_XPW : public IScrap
{
public:
    using CPart = CPlaneShapeModel_HighLOD_Divided_XPW::CPart;

    static constexpr int BODY_CATEGORY = 4096;
    static constexpr int BODY_MASK = 16;
    // The contact kind of an object a part comes to rest on and rides (a ship's hull).
    static constexpr int CARRIER_KIND = 16;
    static constexpr float BODY_MASS = 100.0f;
    static constexpr float SINKING_MASS = 1000.0f;
    // Updates with little motion after which a part is settled.
    static constexpr int32_t REST_UPDATES = 9;
    // Seconds a part other than the root sinks before it is settled.
    static constexpr float SINKING_TIME = 10.0f;
    static constexpr float SPLASH_TIME = 5.0f;
    static constexpr const char* WATER_SPLASH = "EPT_PLANE_PART_WATER_SPLASH";

    // The height of a point above the terrain or the water below, whichever is nearer; true
    // when the terrain was (the world's query unless a test replaces it).
    using THeightQuery = bool (*)(const OrvexVector3f& vPoint, float& fHeight);
    static void SetHeightQuery(THeightQuery pfnQuery);

    // What the launch reads of the plane.
    struct SLaunchInput
    {
        enum ESituation
        {
            BROKEN_UP_ON_WATER,
            GROUND_CRASHED,
            CRASHING, // EPS_CRASHING or EPS_CRASHED
            OTHER,
        };
        ESituation m_eSituation = OTHER;
        int32_t m_iPartIndex = 0;
        OrvexVector3f m_vPlaneVelocity;        // forward axis x previous speed
        OrvexVector3f m_vPlaneAngularVelocity;
        OrvexVector3f m_vX, m_vY, m_vZ;        // the part's forward, left and up axes
        OrvexVector3f m_vOffset;               // the part's offset on the plane
    };
    struct SLaunch
    {
        OrvexVector3f m_vVelocity;
        OrvexVector3f m_vAngularVelocity;
        bool m_bInWater = false;
    };
    // The launch of the situation; each random number a fresh draw in [0, 1].
    static SLaunch ComputeLaunch(const SLaunchInput& input);
    // The model file name the body is built from: a leading "/" or "\" is dropped unless the
    // second character is a "\".
    static std::string BodyModelName(const char* szModelFile);

    // Takes the part over. A part hanging on its (torn-off) parent rides on it; any other gets
    // its launch, its body made at the first update.
    CPlaneShapeModel_FallingPart_XPW(int32_t iPartIndex, CPart* pPart, CBasePlane* pPlane);
    // Empties the entity's collisional set and deletes the body, leaves a carrier that still
    // lives, deletes the part.
    ~CPlaneShapeModel_FallingPart_XPW() override;
    CPlaneShapeModel_FallingPart_XPW(const CPlaneShapeModel_FallingPart_XPW&) = delete;
    CPlaneShapeModel_FallingPart_XPW& operator=(const CPlaneShapeModel_FallingPart_XPW&) = delete;

    // dt 0: nothing. Else the pending body, the part's components, and while alive the fall.
    void Update(float fDt) override;
    bool IsSettled() const override { return !m_bAlive; }
    bool IsAttached() const override;
    bool IsVisible() const override;
    OrvexVector3f GetPosition() const override;

    // The body's contacts: at rest on a carrier of kind 16 when nearly still vertically.
    void OnCollision(ICollisionallObject3dInterface::SCollisionInfo* pInfo);
    void CreatePhysicsBody(const OrvexVector3f& vVelocity, const OrvexVector3f& vAngularVelocity);

    CPart* GetPart() const { return m_pPart; }
    CEntity3D* GetEntity() const { return m_pEntity; }
    CPhysXInteractiveCollisionalObject* GetBody() const { return m_pBody; }
    // The carrier while it lives, else null.
    CEntity3D* GetCarrier() const;
    bool IsInWater() const override { return m_bInWater; }
    bool IsRiding() const { return m_bRiding; }
    bool IsBodyPending() const { return m_bBodyPending; }
    int32_t GetRestCounter() const { return m_iRestCounter; }
    int32_t GetPartIndex() const { return m_iPartIndex; }
    const OrvexVector3f& GetLaunchVelocity() const { return m_vLaunchVelocity; }
    const OrvexVector3f& GetLaunchAngularVelocity() const { return m_vLaunchAngularVelocity; }
    const OrvexVector3f& GetMeasuredVelocity() const { return m_vMeasuredVelocity; }

private:
    // Empties the collisional set, leaves the collision event, stops the simulation and turns
    // the mask off.
    void StopBody();
    void MeasureVelocity(float fDt);
    // Restarts the simulation with the record of a part in water.
    void Sink(const OrvexVector3f& vVelocity, const OrvexVector3f& vAngularVelocity);
    // A carrier deleted before the part: the part stays where it was last carried.
    void CheckCarrier();

    CPart* m_pPart;                 // owned
    CEntity3D* m_pEntity;           // the part's object
    OrvexVector3f m_vPreviousPosition;
    OrvexVector3f m_vLaunchVelocity;
    OrvexVector3f m_vMeasuredVelocity;
    OrvexVector3f m_vLaunchAngularVelocity;
    int32_t m_iRestCounter = 0;
    bool m_bAlive = true;
    bool m_bInWater = false;
    float m_fWaterTime = 0.0f;
    bool m_bRiding = false;
    int32_t m_iPartIndex;
    bool m_bBodyPending = false;
    CPhysXInteractiveCollisionalObject* m_pBody = nullptr; // owned
    CEntity3D* m_pCarrier = nullptr; // only while m_CarrierWatch says it lives
    CLifeWatch m_CarrierWatch;
    CEntity3D* m_pCarried = nullptr; // the entity hung on the carrier
    OrvexVector3f m_vCarriedPosition;
    OrvexMatrix3x3 m_mCarriedRotation;
};
