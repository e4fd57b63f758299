// A parachuting pilot: it jumps from a position, falls freely for half a second, opens its
// canopy, glides down under the player's steering while the canopy swings it and the wind
// drifts it, and lands on the ground or on an object, on target when within LANDING_RADIUS of
// its landing place (or when it has none). Mission code finds it by name, starts it (Jump),
// removes it (Dismiss) and asks its state and landing; the landed event tells the player's
// rumble. Two boxes hear its contacts: the small one lands it, the large one sees obstacles
// ahead. Main thread only.
#pragma once

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ObjectWithShape.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ParatrooperModel.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"

class CLandingPlace;
class CModel3D;
class CObb3dObject;
class CObject3D;
class CParatrooperControl;
class CParatrooperControllerManager;
class CWind;
class VisAnimConfig_cl;
class VisBaseEntity_cl;
class VisVertexAnimControl_cl;

class CParatrooper : public CInteractiveObject, public TObjectWithShape<CParatrooper, CParatrooperModel>
{
public:
    enum EState : int
    {
        STATE_IDLE = 0,
        STATE_FREE_FALL = 1,
        STATE_OPENING = 2,
        STATE_GLIDING = 3,
        STATE_LANDED = 4,
    };

    static constexpr const char* PARACHUTE_MODEL_FILE = "VorennaProject\\Models\\Characters\\Pilot_Parachute01.MODEL";
    static constexpr float FREE_FALL_SECONDS = 0.5f;
    static constexpr float OPENING_SECONDS = 2.0f;
    static constexpr float LANDING_RADIUS = 50.0f;     // on target within this distance of the landing place
    static constexpr float LANDING_PLACE_RADIUS = 5.0f;
    static constexpr float LAND_HEIGHT = 0.9f;         // the body's origin this high above what it lands on
    static constexpr int BOX_GROUP = 64;
    static constexpr int SMALL_BOX_MASK = 270;
    static constexpr int LARGE_BOX_MASK = 256;
    static constexpr int LANDING_OBJECT_GROUP = 256;   // objects the paratrooper can land on
    static constexpr int CANOPY_OPENING_SEQUENCE = 1;
    static constexpr float CANOPY_OPENING_SPEED = 4.0f;
    static constexpr int CANOPY_LANDING_SEQUENCE = 2;
    static constexpr int STEERING_VALUES = 4;

    // The body, the parachute and its canopy, the controller (PC), the control, the wind and
    // the two boxes; idle; the description's scene value set to 1.
    explicit CParatrooper(const SInteractiveObjectDesc& desc);
    ~CParatrooper() override;

    // Shows the body, the parachute and the landing place's marker, and starts the free fall
    // from vPosition facing the horizontal part of vDirection.
    void Jump(const OrvexVector3f& vPosition, const OrvexVector3f& vDirection);
    // Hides everything, the landing place's marker too, and stops updating until the next jump.
    void Dismiss();
    // The visible part of Jump; Restart also falls again from where it is.
    void Show();
    void Restart();
    // A new landing place (replacing one it had) at the object's position, marker hidden.
    void CreateLandingPlace(CEntity3D* pObject);
    // Faces the horizontal part of vDirection with the world's up; a vertical direction keeps
    // the present facing.
    void FaceHorizontally(const OrvexVector3f& vDirection);

    int GetState() const { return m_iState; }
    bool IsLandedOnTarget() const { return m_bOnTarget; }
    bool IsDismissed() const { return m_bDismissed; }
    TFunctorArrayOneArg<CParatrooper*>& GetLandedEvent() { return m_LandedEvent; }
    CParatrooperControl* GetControl() const { return m_pControl; }
    CParatrooperControllerManager* GetControllerManager() const { return m_pControllerManager; }
    CWind* GetWind() const { return m_pWind; }
    CLandingPlace* GetLandingPlace() const { return m_pLandingPlace; }
    CParatrooperModel* GetParatrooperModel() { return GetModel(); }
    CObject3D* GetParachute() const { return m_pParachute; }
    CObb3dObject* GetSmallBox() const { return m_pSmallBox; }
    CObb3dObject* GetLargeBox() const { return m_pLargeBox; }
    VisBaseEntity_cl* GetCanopyEntity() const { return m_pCanopy; }
    VisAnimConfig_cl* GetCanopyConfig() const { return m_pCanopyConfig; }
    VisVertexAnimControl_cl* GetCanopyOpening() const { return m_pCanopyOpening; }
    VisVertexAnimControl_cl* GetCanopyLanding() const { return m_pCanopyLanding; }
    float GetSpeed() const { return m_fSpeed; }
    const OrvexVector3f& GetSwingVector() const { return m_vSwing; }
    bool IsTouching() const { return m_bTouching; }
    bool IsObstacleAhead() const { return m_bObstacleAhead; }
    const OrvexQuaternion& GetLandingOrientation() const { return m_qLandingOrientation; }

    // Steering values (clamped to [-1, 1]) written by the controller manager: 0 turns, 1 sets
    // the glide speed (negative faster) and the pitch.
    float GetSteering(int iIndex) const;
    void SetSteering(int iIndex, float fValue);

    // The canopy follows the body.
    void OnTransformChanged() override;
    SPhysicalState& GetPhysicalState() override { return m_Parts; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_Parts; }
    void Update(float fDeltaTime) override;

    // The small box touched something: it lands on an object of the landing group it stands on.
    virtual void OnSmallBoxCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision);
    // The large box touched something: an obstacle ahead stops the next frame's forward glide.
    virtual void OnLargeBoxCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision);
    virtual void OnReservedFirst() {}
    virtual void OnReservedSecond() {}

    // Lands when less than 1 above the ground (terrain or water); true when it landed.
    bool TryLandOnGround();
    // Landed: the landing pose and canopy, on-target test, the boxes' handlers gone, the event.
    void Land();

private:
    void SetVisible(bool bVisible);
    void SetMarkerVisible(bool bVisible);
    void RemoveBoxes();
    // Whether the physics tells the boxes of their contacts (only while they listen).
    void SetBoxesHearing(bool bHearing);
    void UpdateOpening(float fDt);
    void UpdateGliding(float fDt);
    void UpdateLanded(float fDt);

    CObject3D* m_pParachute = nullptr;       // owned
    CModel3D* m_pParachuteModel = nullptr;   // owned
    CObb3dObject* m_pSmallBox = nullptr;     // owned
    CObb3dObject* m_pLargeBox = nullptr;     // owned
    VisBaseEntity_cl* m_pCanopy = nullptr;              // one reference held
    VisAnimConfig_cl* m_pCanopyConfig = nullptr;        // one reference held
    VisVertexAnimControl_cl* m_pCanopyOpening = nullptr; // one reference held
    VisVertexAnimControl_cl* m_pCanopyLanding = nullptr; // one reference held
    CLandingPlace* m_pLandingPlace = nullptr; // owned, optional
    CWind* m_pWind = nullptr;                 // owned
    int m_iState = STATE_IDLE;
    CParatrooperControl* m_pControl = nullptr;                     // owned
    CParatrooperControllerManager* m_pControllerManager = nullptr; // owned
    float m_fSpeed = 0.0f;
    OrvexVector3f m_vSwing;
    float m_fOpeningTime = 0.0f;     // s
    float m_fFallTime = 0.0f;        // s
    float m_fCanopyBlendTime = 0.0f; // s
    bool m_bTouching = false;
    bool m_bObstacleAhead = false;
    bool m_bOnTarget = false;
    bool m_bDismissed = false;
    bool m_bBoxesListening = false;
    float m_fLandingBlend = 0.0f;
    float m_afSteering[STEERING_VALUES] = {};
    OrvexQuaternion m_qLandingOrientation;
    TFunctorArrayOneArg<CParatrooper*> m_LandedEvent{5};
    SPhysicalState m_Parts;
};
