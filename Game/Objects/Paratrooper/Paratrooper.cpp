/*
 * Runs a paratrooper's jump from free fall to touchdown. Jump or Restart sets the free fall, and
 * Update moves on by time through the fall and the canopy's opening into gliding, where steering,
 * swing and wind move the body until it lands. Two collision boxes feed the glide: the small one
 * reports a touch or lands the paratrooper on an object directly, the large one reports obstacles
 * ahead for the next gliding step. Both ways of landing correct the height first and meet in Land,
 * which detaches the boxes and fires the landed event last.
 */
#include "Game/Objects/Paratrooper/Paratrooper.h"

#include "Game/Objects/Paratrooper/ParatrooperControl.h"
#include "Game/Objects/Paratrooper/ParatrooperControllerManager.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/World/FogColorChanger/Wind.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Collisions/Obb3dObject.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisCollisionToolkit.h"
#include "Platform/Vision/VisGame.h"

#include <algorithm>
#include <cmath>
#include <vector>

CParatrooper::CParatrooper(const SInteractiveObjectDesc& desc)
    : CInteractiveObject(desc), TObjectWithShape<CParatrooper, CParatrooperModel>(this)
{
    m_Desc.m_eObjectType = EOT_PARATROOPER;
    SetModel(new CParatrooperModel(this));

    m_pParachuteModel = new CModel3D(PARACHUTE_MODEL_FILE, 1);
    m_pParachute = new CObject3D();
    m_pParachute->SetModel(m_pParachuteModel);
    AddChild(m_pParachute);

    // The canopy is an engine entity and not a child object, so OnTransformChanged has to carry it
    // along. It may fail to be created, which is why its uses are guarded.
    m_pCanopy = Vision::Game.CreateEntity("VisBaseEntity_cl", VisVector_cl(), PARACHUTE_MODEL_FILE);
    if (m_pCanopy)
    {
        m_pCanopy->AddRef();
        m_pCanopyConfig = VisAnimConfig_cl::CreateVertexConfig(m_pCanopy->GetMesh());
        if (m_pCanopyConfig)
        {
            // This reference keeps the configuration alive for the later StartVertexAnimation
            // calls, independently of the entity; the destructor gives it back.
            m_pCanopyConfig->AddRef();
            m_pCanopy->SetAnimConfig(m_pCanopyConfig);
        }
    }

    m_pControllerManager = new CParatrooperControllerManager(this);
    m_pControllerManager->SetManualControllerType(CParatrooperControllerManager::CONTROLLER_PC);
    m_pControl = new CParatrooperControl(this);
    m_pWind = new CWind();

    m_pSmallBox = new CObb3dObject(OrvexVector3f(-0.5f, -0.5f, -0.8f), OrvexVector3f(0.5f, 0.5f, 0.8f), OrvexVector3f(),
                                   OrvexMatrix3x3());
    m_pLargeBox = new CObb3dObject(OrvexVector3f(-5.0f, -5.0f, -0.8f), OrvexVector3f(5.0f, 5.0f, 0.8f), OrvexVector3f(),
                                   OrvexMatrix3x3());
    for (CObb3dObject* pBox : {m_pSmallBox, m_pLargeBox})
    {
        // The collision handlers cast user data back to CEntity3D, so exactly that base pointer is
        // stored: with several base classes, the address of the whole object may differ from it.
        pBox->SetUserData(static_cast<CEntity3D*>(this));
        pBox->SetGroup(BOX_GROUP);
    }
    m_pSmallBox->SetMask(SMALL_BOX_MASK);
    m_pLargeBox->SetMask(LARGE_BOX_MASK);
    m_pSmallBox->GetCollisionEvent().Add(this, &CParatrooper::OnSmallBoxCollision);
    m_pLargeBox->GetCollisionEvent().Add(this, &CParatrooper::OnLargeBoxCollision);
    m_bBoxesListening = true;
    GetCollisional()->AddObject(m_pSmallBox);
    GetCollisional()->AddObject(m_pLargeBox);

    m_Desc.m_iSceneValue = 1;
}

CParatrooper::~CParatrooper()
{
    // The boxes must be out of the collisional and free of handlers before they are deleted.
    RemoveBoxes();
    delete m_pSmallBox;
    m_pSmallBox = nullptr;
    delete m_pLargeBox;
    m_pLargeBox = nullptr;
    // The animation controls go first, then the configuration is taken off the entity and
    // released, and the entity goes last, so nothing is released while this object still uses it.
    if (m_pCanopyLanding)
        m_pCanopyLanding->Release();
    if (m_pCanopyOpening)
        m_pCanopyOpening->Release();
    if (m_pCanopy)
        m_pCanopy->SetAnimConfig(nullptr);
    if (m_pCanopyConfig)
        m_pCanopyConfig->Release();
    if (m_pCanopy)
        m_pCanopy->Release();
    m_pCanopyLanding = m_pCanopyOpening = nullptr;
    m_pCanopyConfig = nullptr;
    m_pCanopy = nullptr;
    delete GetModel();
    SetModel(nullptr);
    delete m_pControl;
    delete m_pControllerManager;
    if (m_pParachute)
    {
        // The parachute is unhooked from its parent and from its model before both are deleted, so
        // neither link is left pointing at a deleted object.
        RemoveChild(m_pParachute);
        m_pParachute->SetModel(nullptr);
    }
    delete m_pParachute;
    delete m_pParachuteModel;
    delete m_pWind;
    delete m_pLandingPlace;
}

float CParatrooper::GetSteering(int iIndex) const
{
    // An index out of range reads as 0, and SetSteering ignores it. Stored values stay within -1
    // to 1: setting 1.5 keeps 1.
    return iIndex >= 0 && iIndex < STEERING_VALUES ? m_afSteering[iIndex] : 0.0f;
}

void CParatrooper::SetSteering(int iIndex, float fValue)
{
    if (iIndex >= 0 && iIndex < STEERING_VALUES)
        m_afSteering[iIndex] = std::clamp(fValue, -1.0f, 1.0f);
}

void CParatrooper::SetVisible(bool bVisible)
{
    if (CParatrooperModel* pModel = GetModel())
        pModel->SetActive(bVisible);
    m_pParachute->SetActive(bVisible);
    if (m_pCanopy)
        m_pCanopy->SetHidden(!bVisible);
}

void CParatrooper::SetMarkerVisible(bool bVisible)
{
    // The landing place is optional.
    if (m_pLandingPlace)
        m_pLandingPlace->SetMarkerVisible(bVisible);
}

void CParatrooper::Show()
{
    SetVisible(true);
    SetMarkerVisible(true);
    m_bDismissed = false;
    SetBoxesHearing(true);
}

void CParatrooper::SetBoxesHearing(bool bHearing)
{
    // The physics tells the boxes what they touch while the paratrooper is out; a landed one's
    // boxes hear nothing more.
    CVNPhysXManager* pPhysics = CVNPhysXManager::GetInstance();
    if (!pPhysics)
        return;
    // A box listens only while its handlers are attached. Once RemoveBoxes has cleared
    // m_bBoxesListening, even a call with true takes the box off the physics.
    for (CObb3dObject* pBox : {m_pSmallBox, m_pLargeBox})
        if (bHearing && m_bBoxesListening)
            pPhysics->AddVolumeListener(pBox);
        else
            pPhysics->RemoveVolumeListener(pBox);
}

// Keeps the current position and facing, where Jump sets both.
void CParatrooper::Restart()
{
    Show();
    m_iState = STATE_FREE_FALL;
}

void CParatrooper::Jump(const OrvexVector3f& vPosition, const OrvexVector3f& vDirection)
{
    Show();
    SetPosition(vPosition);
    FaceHorizontally(vDirection);
    m_iState = STATE_FREE_FALL;
}

void CParatrooper::Dismiss()
{
    SetVisible(false);
    SetMarkerVisible(false);
    // Stops Update at its first line; m_iState is kept as it was.
    m_bDismissed = true;
    SetBoxesHearing(false);
}

void CParatrooper::CreateLandingPlace(CEntity3D* pObject)
{
    if (!pObject)
        return;
    // The place is a snapshot of the object's position and does not follow it afterwards. A new
    // place replaces the old one, and its marker stays hidden until Show or SetMarkerVisible turns
    // it on.
    const OrvexVector3f vPosition = pObject->GetGlobalPosition();
    CLandingPlace::SPlacement placement{vPosition.x, vPosition.y, vPosition.z, 1.0f, LANDING_PLACE_RADIUS};
    delete m_pLandingPlace;
    m_pLandingPlace = new CLandingPlace(placement);
    m_pLandingPlace->SetMarkerVisible(false);
}

void CParatrooper::FaceHorizontally(const OrvexVector3f& vDirection)
{
    // Only the heading is used: (3, 4, -10) has the horizontal length 5 and gives (0.6, 0.8, 0). A
    // vertical or zero direction has no heading, so the orientation stays unchanged instead of
    // being divided by 0.
    OrvexVector3f vForward(vDirection.x, vDirection.y, 0.0f);
    const float fLength = vForward.Length();
    if (!(fLength > 0.0f))
        return;
    vForward *= 1.0f / fLength;
    SetOrientation(vForward, OrvexVector3f(0.0f, 0.0f, 1.0f));
}

void CParatrooper::OnTransformChanged()
{
    CInteractiveObject::OnTransformChanged();
    if (!m_pCanopy)
        return;
    const OrvexMatrix3x3& m = GetOrientationMatrix();
    m_pCanopy->SetRotationMatrix(VisMatrix3x3_cl(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1), m(2, 2)));
    const OrvexVector3f& vPosition = GetPosition();
    m_pCanopy->SetPosition(vPosition.x, vPosition.y, vPosition.z);
}

void CParatrooper::Update(float fDeltaTime)
{
    if (m_bDismissed)
        return;
    CParatrooperModel* pModel = GetModel();
    switch (m_iState)
    {
    case STATE_IDLE:
        if (pModel)
        {
            pModel->PlaySequence(1);
            pModel->ApproachSequencePosition(1.0f);
        }
        break;
    case STATE_FREE_FALL:
        m_pControl->UpdatePosition(fDeltaTime, false);
        // The time is added after the move, and the state changes once the sum exceeds
        // FREE_FALL_SECONDS, so the opening begins with the next frame.
        m_fFallTime += fDeltaTime;
        if (m_fFallTime > FREE_FALL_SECONDS)
            m_iState = STATE_OPENING;
        break;
    case STATE_OPENING:
        UpdateOpening(fDeltaTime);
        break;
    case STATE_GLIDING:
        UpdateGliding(fDeltaTime);
        break;
    case STATE_LANDED:
        UpdateLanded(fDeltaTime);
        break;
    default:
        break;
    }
}

void CParatrooper::UpdateOpening(float fDt)
{
    // The body's pose runs from the fall into the hanging pose while the canopy unfolds.
    const float OPENING_POSE_START = 0.4f;     // s
    const float OPENING_POSE_END = 1.0666667f; // s
    const float CANOPY_BLEND_END = 0.5f;       // s
    // t is the opening time before this frame. It is 0 on the first one, which is when the canopy
    // animation starts; the addition at the end of the method keeps later frames from starting it
    // again.
    const float t = m_fOpeningTime;
    if (t == 0.0f && m_pCanopyConfig)
    {
        VisVertexAnimControl_cl* pOpening =
            m_pCanopyConfig->StartVertexAnimation(CANOPY_OPENING_SEQUENCE, CANOPY_OPENING_SPEED, VisVertexAnimControl_cl::VANIMCTRL_ONCE);
        if (pOpening)
            pOpening->AddRef();
        if (m_pCanopyOpening)
            m_pCanopyOpening->Release();
        m_pCanopyOpening = pOpening;
    }
    if (CParatrooperModel* pModel = GetModel())
    {
        if (t >= OPENING_POSE_START && t <= OPENING_POSE_END)
        {
            pModel->PlaySequence(2);
            // The factor 1.5 stretches the window of 0.6666667 s over the whole sequence: t = 0.7
            // gives 0.45, and t = 1.0666667 gives 1.
            pModel->ApproachSequencePosition((t - OPENING_POSE_START) * 1.5f);
        }
        else if (t > OPENING_POSE_END)
        {
            pModel->PlaySequence(7);
            // The position is passed on before it grows, and the growth stops at 0.5, where the
            // hanging pose is held.
            pModel->ApproachSequencePosition(m_fCanopyBlendTime);
            m_fCanopyBlendTime = std::min(m_fCanopyBlendTime + fDt, CANOPY_BLEND_END);
        }
    }
    m_pControl->UpdatePosition(fDt, false);
    if (t > OPENING_SECONDS)
        m_iState = STATE_GLIDING;
    m_fOpeningTime = t + fDt;
}

void CParatrooper::UpdateGliding(float fDt)
{
    // Wind drift grows with height: 1 at 100, 2 at 600.
    const float WIND_DRIFT = 5.0f;
    m_pControllerManager->Update(fDt);
    // A touch alone does not land the paratrooper, the ground must also be near enough. The return
    // skips the rest of the step, so swing, movement and wind do not shift a body that has just
    // been set down.
    if (m_bTouching && TryLandOnGround())
        return;
    m_vSwing = m_pControl->UpdateSwing(fDt);
    m_fSpeed = m_pControl->UpdatePosition(fDt, m_bObstacleAhead);
    m_pWind->Update(fDt);
    // At height 350 the factor is 1.5, so the drift is 7.5 times the wind per second; at height 0
    // it is still 0.8.
    const float fHeightFactor = (GetPosition().z - 100.0f) * 0.002f + 1.0f;
    IncPosition(m_pWind->GetWind() * (WIND_DRIFT * fHeightFactor * fDt));
    // Cleared after UpdatePosition has used it, so an obstacle counts for one step unless the
    // large box reports it again.
    m_bObstacleAhead = false;
}

void CParatrooper::UpdateLanded(float fDt)
{
    CParatrooperModel* pModel = GetModel();
    if (m_fLandingBlend <= 1.0f)
    {
        OrvexQuaternion qBlend;
        // The blend starts from the current orientation, not from the one at touchdown, so the
        // turn speeds up: with frames of 0.25 s the weights 0, 0.25 and 0.5 leave 100%, 75% and
        // 37.5% of the angle.
        qBlend.Slerp(GetOrientation(), m_qLandingOrientation, std::clamp(m_fLandingBlend, 0.0f, 1.0f));
        qBlend.Normalize();
        SetOrientation(qBlend);
        if (pModel)
            pModel->ApproachSequencePosition(m_fLandingBlend);
        m_fLandingBlend += fDt;
        return;
    }
    if (pModel)
        pModel->ApproachSequencePosition(1.0f);
}

bool CParatrooper::TryLandOnGround()
{
    const float fHeight = GetHeightAboveGroundValue(GetPosition());
    // Written as a negated test so that a height that is not a number also refuses the landing.
    if (!(fHeight < 1.0f))
        return false;
    // Brings the body to LAND_HEIGHT above the measured ground: at height 0.6 it moves by
    // LAND_HEIGHT - 0.6, up or down. This comes before Land, which measures the distance to the
    // landing place from the final position.
    IncPosition(OrvexVector3f(0.0f, 0.0f, LAND_HEIGHT - fHeight));
    Land();
    return true;
}

void CParatrooper::Land()
{
    // Set first, so a further small-box event is ignored and Land does not run twice for one jump.
    m_iState = STATE_LANDED;
    // Stand upright facing where it glided; the body turns there over the next second.
    OrvexVector3f vForward = GetDirection();
    vForward.z = 0.0f;
    const float fLength = vForward.Length();
    // Stays the target when the glide direction is vertical and has no heading to stand up in.
    m_qLandingOrientation = GetOrientation();
    if (fLength > 0.0f)
    {
        vForward *= 1.0f / fLength;
        const OrvexVector3f vUp(0.0f, 0.0f, 1.0f);
        // The columns are forward, up cross forward, and up. Forward (1, 0, 0) gives the middle
        // column (0, 1, 0), a right-handed basis.
        m_qLandingOrientation.SetFromMatrix(OrvexMatrix3x3::FromColumns(vForward, vUp.Cross(vForward), vUp));
    }
    m_fLandingBlend = 0.0f;

    if (CParatrooperModel* pModel = GetModel())
    {
        pModel->PlaySequence(9);
        pModel->ApproachSequencePosition(0.0f);
    }
    if (m_pCanopyConfig)
    {
        VisVertexAnimControl_cl* pLanding =
            m_pCanopyConfig->StartVertexAnimation(CANOPY_LANDING_SEQUENCE, 1.0f, VisVertexAnimControl_cl::VANIMCTRL_ONCE);
        // The new control is referenced before the old one is released, so it survives even if
        // both are the same object.
        if (pLanding)
            pLanding->AddRef();
        if (m_pCanopyLanding)
            m_pCanopyLanding->Release();
        m_pCanopyLanding = pLanding;
    }

    // Without a landing place, every landing counts as on target. With one, the offset is measured
    // in three dimensions, so a difference in height uses up part of LANDING_RADIUS too.
    m_bOnTarget = true;
    if (m_pLandingPlace)
    {
        const OrvexVector3f vOffset = GetPosition() - m_pLandingPlace->GetPosition();
        m_bOnTarget = vOffset.Length() <= LANDING_RADIUS;
    }
    SetMarkerVisible(false);

    // This may run inside the small box's own collision event: the event lets a handler be
    // removed while it fires.
    RemoveBoxes();
    // Fired last, so listeners find the landed state, the target result and the detached boxes
    // already settled.
    m_LandedEvent.Fire(this);
}

void CParatrooper::RemoveBoxes()
{
    // Both Land and the destructor come here; the flag keeps the second call from removing the
    // handlers again.
    if (m_bBoxesListening)
    {
        m_pSmallBox->GetCollisionEvent().Remove(this, &CParatrooper::OnSmallBoxCollision);
        m_pLargeBox->GetCollisionEvent().Remove(this, &CParatrooper::OnLargeBoxCollision);
        m_bBoxesListening = false;
    }
    SetBoxesHearing(false);
    // Empties the whole collisional, so anything else added to it would go together with the
    // boxes.
    GetCollisional()->RemoveAllObjects();
}

void CParatrooper::OnSmallBoxCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    if (m_iState != STATE_GLIDING || !pCollision)
        return;
    // Set for any contact, even if none below leads to a landing; UpdateGliding then checks the
    // height above the ground itself.
    m_bTouching = true;
    const CollisionalObjectSet& contacts = pCollision->m_CollisionalObjectSet;
    const OrvexVector3f vFrom = GetPosition();
    for (int i = 0; i < contacts.GetCount(); ++i)
    {
        CCollisionalObject3d* pContact = contacts.Get(i);
        if (!pContact || (pContact->GetGroup() & LANDING_OBJECT_GROUP) == 0)
            continue;
        CEntity3D* pObject = static_cast<CEntity3D*>(pContact->GetUserData());
        CEntity3DImpl* pImpl = pObject ? pObject->GetEntity3DImpl() : nullptr;
        // The trace below runs against the engine's entity and not the game object, so the sync
        // has to come first.
        if (pImpl && pImpl->HasEngineEntity())
            pImpl->SyncEngineObject();
        VisBaseEntity_cl* pEntity =
            pImpl && pImpl->HasEngineEntity() ? dynamic_cast<VisBaseEntity_cl*>(pImpl->GetEngineObject()) : nullptr;
        if (!pEntity)
            continue;
        VisTraceLineInfo_t hit;
        const std::vector<VisBaseEntity_cl*> entities{pEntity};
        // Looks 1 unit straight down and at this one entity, so touching an object from the side
        // does not land the paratrooper on it. A hit at distance 0.4 moves the body by LAND_HEIGHT
        // - 0.4.
        if (!VisCollisionToolkit_cl::TraceLineEntities(VisVector_cl(vFrom.x, vFrom.y, vFrom.z),
                                                       VisVector_cl(vFrom.x, vFrom.y, vFrom.z - 1.0f), entities, &hit,
                                                       VisCollisionToolkit_cl::TRACE_ACCURATE))
            continue;
        IncPosition(OrvexVector3f(0.0f, 0.0f, LAND_HEIGHT - hit.distance));
        Land();
        // Land has taken the boxes away, so the remaining contacts are not examined.
        return;
    }
}

void CParatrooper::OnLargeBoxCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    if (!pCollision)
        return;
    const CollisionalObjectSet& contacts = pCollision->m_CollisionalObjectSet;
    const OrvexVector3f vPosition = GetPosition();
    const OrvexVector3f vForward = GetDirection();
    for (int i = 0; i < contacts.GetCount(); ++i)
    {
        CCollisionalObject3d* pContact = contacts.Get(i);
        CEntity3D* pOwner = pContact ? static_cast<CEntity3D*>(pContact->GetUserData()) : nullptr;
        if (!pOwner)
            continue;
        // A positive dot product means the owner's origin lies less than 90 degrees off the facing
        // direction. Facing (1, 0, 0), an offset of (2, -3, 0) gives 2 and counts as ahead, while
        // (-1, 3, 0) gives -1 and does not. The touched spot itself plays no part.
        if (vForward.Dot(pOwner->GetGlobalPosition() - vPosition) > 0.0f)
            m_bObstacleAhead = true;
    }
}
