/*
 * Carries a torn-off plane part from launch to rest. The constructor either leaves the part riding
 * on the object it still hangs on or works out a launch from the plane's state, and the first
 * update with a time step then makes the physics body. After that Update copies the body's pose to
 * the part's entity, measures its speed, switches it to sinking once it meets water and counts
 * quiet updates until it is settled. OnCollision can end the fall sooner by hanging the part on a
 * carrier. Once m_bAlive is false, Update still runs the part's components and the carrier check.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_FallingPart_XPW.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"

#include <algorithm>
#include <cmath>

namespace
{
// The query sits in a function-local static handed out by reference, so SetHeightQuery replaces
// the same slot that CreatePhysicsBody and Update call through.
CPlaneShapeModel_FallingPart_XPW::THeightQuery& FallingPartHeightQuery()
{
    static CPlaneShapeModel_FallingPart_XPW::THeightQuery s_pfnQuery = &GetHeightAboveGround;
    return s_pfnQuery;
}


float LengthOf(const OrvexVector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Column i of the rotation: the forward (0), left (1) or up (2) axis.
OrvexVector3f AxisOf(const OrvexMatrix3x3& m, int i) { return OrvexVector3f(m(0, i), m(1, i), m(2, i)); }

// The first further value is fixed at 1 and fLast fills two slots. A falling body passes 0.1 and
// 0.9, a sinking one 0.95 for both.
SPhysicSimulationParams SimulationRecord(const OrvexVector3f& vVelocity, const OrvexVector3f& vAngularVelocity, float fMass,
                                         float fThird, float fLast)
{
    SPhysicSimulationParams params;
    params.m_vVelocity = vVelocity;
    params.m_vAngularVelocity = vAngularVelocity;
    params.m_fMass = fMass;
    params.m_afFurther[0] = 1.0f;
    params.m_afFurther[1] = fThird;
    params.m_afFurther[2] = fLast;
    params.m_afFurther[3] = fLast;
    return params;
}
} // namespace

void CPlaneShapeModel_FallingPart_XPW::SetHeightQuery(THeightQuery pfnQuery)
{
    // Null puts the world's query back, so the slot never holds null and callers need no test.
    FallingPartHeightQuery() = pfnQuery ? pfnQuery : &GetHeightAboveGround;
}

// Each draw goes into a local of its own before a vector is built: C++ leaves the order of
// evaluating function arguments open, and the sequence of random numbers would otherwise depend on
// the compiler.
CPlaneShapeModel_FallingPart_XPW::SLaunch CPlaneShapeModel_FallingPart_XPW::ComputeLaunch(const SLaunchInput& input)
{
    SLaunch launch;
    const OrvexVector3f& v = input.m_vPlaneVelocity;
    const OrvexVector3f& X = input.m_vX;
    const OrvexVector3f& Y = input.m_vY;
    const OrvexVector3f& Z = input.m_vZ;
    const OrvexVector3f& o = input.m_vOffset;
    switch (input.m_eSituation)
    {
    case SLaunchInput::BROKEN_UP_ON_WATER:
    {
        launch.m_bInWater = true;
        // The root part keeps the plane's own motion; the other parts are thrown away from it
        // below.
        if (input.m_iPartIndex == 0)
        {
            launch.m_vVelocity = v;
            launch.m_vAngularVelocity = input.m_vPlaneAngularVelocity;
            break;
        }
        const float ax = 3.0f * RandomUnit() - 1.5f;
        const float ay = 3.0f * RandomUnit() - 1.5f;
        const float az = 3.0f * RandomUnit() - 1.5f;
        launch.m_vAngularVelocity = OrvexVector3f(ax, ay, az);
        const float fForward = 1.0f + 2.0f * RandomUnit();
        const float fSide = 2.0f + 3.0f * RandomUnit();
        const float fUp = 2.0f + 3.0f * RandomUnit();
        // The offset's sign picks the side: a part 2 to the left gets a sideways speed of 4 to 10
        // along the left axis, one at -2 the same to the right. The upward share, 2 to 5, follows
        // the world's up and not the part's, so a rolled plane still throws its parts upwards.
        launch.m_vVelocity = X * fForward + Y * (o.y * fSide) + OrvexVector3f(0.0f, 0.0f, fUp);
        break;
    }
    case SLaunchInput::GROUND_CRASHED:
    {
        launch.m_vVelocity = v;
        const float ax = 2.0f * RandomUnit() - 1.0f;
        // Unlike its neighbours, which lie between -1 and 1, this component runs from 0 to 0.5 and
        // is never negative.
        const float ay = 0.5f * RandomUnit();
        const float az = 2.0f * RandomUnit() - 1.0f;
        launch.m_vAngularVelocity = OrvexVector3f(ax, ay, az);
        break;
    }
    case SLaunchInput::CRASHING:
    {
        OrvexVector3f w = v * 0.5f;
        const OrvexVector3f* apAxes[3] = {&X, &Y, &Z};
        const float afOffset[3] = {o.x, o.y, o.z};
        for (int i = 0; i < 3; ++i)
        {
            // The part is pushed out along each axis by its offset, shifted by up to 1 either way,
            // times 10 to 15. With offset 2 and both draws 0.5 the shift is 2 and the scale 12.5,
            // which adds 25. A part less than 1 from the centre may go to either side.
            const float fShift = afOffset[i] + 2.0f * RandomUnit() - 1.0f;
            const float fScale = 10.0f * (1.0f + 0.5f * RandomUnit());
            w += *apAxes[i] * (fShift * fScale);
        }
        const float ax = 10.0f * RandomUnit() - 5.0f;
        const float ay = 10.0f * RandomUnit() - 5.0f;
        const float az = 10.0f * RandomUnit() - 5.0f;
        OrvexVector3f a(ax, ay, az);
        const float fSpeed = LengthOf(v);
        // Below speed 5 the launch shrinks in proportion: factor 0.4 at speed 2, and nothing at
        // all for a plane standing still. The factor reaches 1 at speed 5, so there is no jump at
        // the limit.
        if (fSpeed < 5.0f)
        {
            w *= 0.2f * fSpeed;
            a *= 0.2f * fSpeed;
        }
        w.x = std::clamp(w.x, -25.0f, 25.0f);
        w.y = std::clamp(w.y, -25.0f, 25.0f);
        // Limited to 10 either way and then made positive, so a part never starts downwards: -30
        // becomes 10 and -4 becomes 4.
        w.z = std::fabs(std::clamp(w.z, -10.0f, 10.0f));
        // The root ends with a fifth of this, at most 5 along world x and y and 2 upwards.
        if (input.m_iPartIndex == 0)
            w *= 0.2f;
        launch.m_vVelocity = w;
        launch.m_vAngularVelocity = a;
        break;
    }
    case SLaunchInput::OTHER:
    {
        // Scatter and spin grow with the plane's speed: the factor is 0.05 at rest and 1 at speed
        // 95.
        const float C = (LengthOf(v) + 5.0f) * 0.01f;
        const float fAlong = 0.7f + 0.3f * RandomUnit();
        const float fX = 1.0f + RandomUnit();
        const float fY = 1.0f + 3.0f * RandomUnit();
        const float fZ = 1.0f + 2.0f * RandomUnit();
        launch.m_vVelocity = v * fAlong + X * (o.x * C * fX) + Y * (o.y * C * fY) + Z * (o.z * C * fZ);
        const float ax = (60.0f * RandomUnit() - 30.0f) * C;
        // Parts less than 1 from the centre line turn more calmly about the last two axes, within
        // 10 times C either way instead of 30.
        const float fSpread = std::fabs(o.y) < 1.0f ? 20.0f : 60.0f;
        const float ay = (fSpread * RandomUnit() - fSpread * 0.5f) * C;
        const float az = (fSpread * RandomUnit() - fSpread * 0.5f) * C;
        launch.m_vAngularVelocity = OrvexVector3f(ax, ay, az);
        break;
    }
    }
    return launch;
}

std::string CPlaneShapeModel_FallingPart_XPW::BodyModelName(const char* szModelFile)
{
    const std::string sName = szModelFile ? szModelFile : "";
    // "\Models\a" becomes "Models\a", while a name starting with two backslashes, as a network
    // path does, stays whole. A null name has become an empty one above and passes through.
    if (sName.size() >= 1 && (sName[0] == '/' || sName[0] == '\\') && !(sName.size() >= 2 && sName[1] == '\\'))
        return sName.substr(1);
    return sName;
}

// Needs a part that has its object. The plane may be null, in which case the situation stays
// OTHER.
CPlaneShapeModel_FallingPart_XPW::CPlaneShapeModel_FallingPart_XPW(int32_t iPartIndex, CPart* pPart, CBasePlane* pPlane)
    : m_pPart(pPart), m_pEntity(pPart->GetObject()), m_iPartIndex(iPartIndex)
{
    m_vPreviousPosition = m_pEntity->GetGlobalPosition();
    // Off the aircraft the part shows whatever level of detail the plane takes.
    m_pEntity->SetActive(true);
    // TearOff has run before this, so a parent still present means the part was left hanging on
    // another torn-off part. It gets no launch; Update gives it a body when it nears the ground.
    if (m_pEntity->GetParent())
    {
        m_bRiding = true;
        return;
    }
    m_bBodyPending = true;
    SLaunchInput input;
    input.m_iPartIndex = iPartIndex;
    input.m_vOffset = pPart->GetOffset();
    const OrvexMatrix3x3 mRotation = m_pEntity->GetGlobalOrientationMatrix();
    input.m_vX = AxisOf(mRotation, 0);
    input.m_vY = AxisOf(mRotation, 1);
    input.m_vZ = AxisOf(mRotation, 2);
    if (pPlane)
    {
        const OrvexVector3f vForward = pPlane->GetGlobalDirection();
        input.m_vPlaneVelocity = vForward * pPlane->CBasePlane::CControlExtension::GetPreviousSpeed();
        input.m_vPlaneAngularVelocity = pPlane->CBasePlane::CControlExtension::GetAngularVelocity();
        const int32_t iState = pPlane->GetPlaneState().m_iState;
        // The order decides when several states hold: a plane that is broken up and also in
        // EPS_CRASHED launches its parts as broken up on water.
        if (pPlane->IsBrokenUp())
            input.m_eSituation = SLaunchInput::BROKEN_UP_ON_WATER;
        else if (pPlane->IsGroundCrashed())
            input.m_eSituation = SLaunchInput::GROUND_CRASHED;
        else if (iState == EPS_CRASHING || iState == EPS_CRASHED)
            input.m_eSituation = SLaunchInput::CRASHING;
    }
    const SLaunch launch = ComputeLaunch(input);
    m_vLaunchVelocity = launch.m_vVelocity;
    m_vLaunchAngularVelocity = launch.m_vAngularVelocity;
    m_bInWater = launch.m_bInWater;
}

CPlaneShapeModel_FallingPart_XPW::~CPlaneShapeModel_FallingPart_XPW()
{
    if (m_pBody)
    {
        // The set has to let go of the body and the event of this object before the body is
        // deleted, or they would keep pointers to it.
        m_pEntity->GetCollisional()->RemoveAllObjects();
        m_pBody->GetCollisionEvent().Remove(this, &CPlaneShapeModel_FallingPart_XPW::OnCollision);
        delete m_pBody;
    }
    // Only a carrier that still lives, and still has the entity as its child, is touched. This
    // must come before the part is deleted, as that destroys the entity the carrier would go on
    // listing.
    if (CEntity3D* pCarrier = GetCarrier(); pCarrier && m_pCarried && m_pCarried->GetParent() == pCarrier)
        pCarrier->RemoveChild(m_pCarried);
    // Comes last, since m_pEntity belongs to the part and is used above.
    delete m_pPart;
}

CEntity3D* CPlaneShapeModel_FallingPart_XPW::GetCarrier() const
{
    return m_pCarrier && m_CarrierWatch.IsAlive() ? m_pCarrier : nullptr;
}

bool CPlaneShapeModel_FallingPart_XPW::IsAttached() const { return m_pEntity->GetParent() != nullptr; }

bool CPlaneShapeModel_FallingPart_XPW::IsVisible() const { return m_pPart->WasVisible(); }

OrvexVector3f CPlaneShapeModel_FallingPart_XPW::GetPosition() const { return m_pEntity->GetGlobalPosition(); }

void CPlaneShapeModel_FallingPart_XPW::CreatePhysicsBody(const OrvexVector3f& vVelocity, const OrvexVector3f& vAngularVelocity)
{
    float h = 0.0f;
    const OrvexVector3f vPosition = m_pEntity->GetGlobalPosition();
    // The query starts 10 above the part, so a part already under the surface still finds it; h -
    // 10 is the part's own height. A height of 0.4 is raised by 0.6 and one of -2 by 3, so the
    // body starts at least 1 above the surface.
    FallingPartHeightQuery()(vPosition + OrvexVector3f(0.0f, 0.0f, 10.0f), h);
    if (h - 10.0f < 1.0f)
        m_pEntity->SetGlobalPosition(vPosition + OrvexVector3f(0.0f, 0.0f, 1.0f - (h - 10.0f)));
    // Kept because the sinking code fades this velocity out. A rider let go starts with zero here
    // and so sinks straight down.
    m_vLaunchVelocity = vVelocity;
    m_vMeasuredVelocity = vVelocity;
    const CModel3D* pModel = m_pPart->GetModel();
    const std::string sModel = BodyModelName(pModel ? pModel->GetFileName() : nullptr);
    // The body sits at the part's own place: it takes the part's pose as it joins the part's
    // collisional set.
    m_pBody = new CPhysXInteractiveCollisionalObject(sModel.c_str(), OrvexVector3f(1.0f, 1.0f, 1.0f), OrvexVector3f(),
                                                     false, false);
    m_pBody->SetGroup(BODY_CATEGORY);
    m_pBody->SetMask(BODY_MASK);
    m_pEntity->GetCollisional()->AddObject(m_pBody);
    // Joined before the simulation starts, so that the first contact is already heard.
    m_pBody->GetCollisionEvent().Add(this, &CPlaneShapeModel_FallingPart_XPW::OnCollision);
    m_pBody->StartPhysicSimulation(SimulationRecord(vVelocity, vAngularVelocity, BODY_MASS, 0.1f, 0.9f));
}

// The body is stopped but not deleted: OnCollision calls this while the body's own event is being
// handled, so deletion waits for the destructor.
void CPlaneShapeModel_FallingPart_XPW::StopBody()
{
    m_pEntity->GetCollisional()->RemoveAllObjects();
    m_pBody->GetCollisionEvent().Remove(this, &CPlaneShapeModel_FallingPart_XPW::OnCollision);
    m_pBody->StopPhysicSimulation();
    m_pBody->SetMask(0);
}

void CPlaneShapeModel_FallingPart_XPW::OnCollision(ICollisionallObject3dInterface::SCollisionInfo* pInfo)
{
    if (!m_pBody || !pInfo || !m_bAlive)
        return;
    const CollisionalObjectSet& contacts = pInfo->m_CollisionalObjectSet;
    for (int i = 0; i < contacts.GetCount(); ++i)
    {
        CCollisionalObject3d* pElement = contacts.Get(i);
        if (!pElement || pElement->GetGroup() != CARRIER_KIND)
            continue;
        // The same limit as the rest test in Update. A part still moving up or down goes on
        // falling and is tried again at a later contact. Written as a negated "less than", the
        // test also treats a velocity that is not a number as moving.
        if (!(std::fabs(m_pBody->GetVelocity().z) < 0.1f))
            return;
        StopBody();
        m_bAlive = false;
        // Only a carrier whose end the part can hear carries it; any other is a place to rest.
        auto* pCarrier = dynamic_cast<CInteractiveObject*>(static_cast<CEntity3D*>(pElement->GetUserData()));
        // Also reached when the contact has no user object. The part is settled by now and simply
        // stays where it lies.
        if (!pCarrier)
            return;
        CEntity3D* pTop = m_pEntity;
        // The topmost entity is hung on the carrier, so a part inside a hierarchy takes the whole
        // of it along and keeps its own parent.
        while (pTop->GetParent())
            pTop = pTop->GetParent();
        pCarrier->AttachChildKeepTransform(pTop);
        m_pCarrier = pCarrier;
        m_CarrierWatch = pCarrier->GetLifeMark().Watch();
        m_pCarried = pTop;
        // Stored at once, so that CheckCarrier has a pose to restore even if the carrier goes
        // before the next update.
        m_vCarriedPosition = pTop->GetGlobalPosition();
        m_mCarriedRotation = pTop->GetGlobalOrientationMatrix();
        return;
    }
}

// Copies the carried pose in each update while the carrier lives, because it can no longer be read
// once the carrier is gone. Update calls this before its test of m_bAlive, since a part on a
// carrier is already settled.
void CPlaneShapeModel_FallingPart_XPW::CheckCarrier()
{
    if (!m_pCarried)
        return;
    if (m_CarrierWatch.IsAlive())
    {
        m_vCarriedPosition = m_pCarried->GetGlobalPosition();
        m_mCarriedRotation = m_pCarried->GetGlobalOrientationMatrix();
        return;
    }
    // The carrier went: the part was left top-level with its place on the carrier as its own.
    m_pCarrier = nullptr;
    // An entity that has found another parent meanwhile keeps the pose that parent gives it.
    if (!m_pCarried->GetParent())
    {
        m_pCarried->SetGlobalOrientation(m_mCarriedRotation);
        m_pCarried->SetGlobalPosition(m_vCarriedPosition);
    }
    m_pCarried = nullptr;
}

// Must run after the entity has moved and before Update stores the new previous position, or the
// difference would be zero. A step that is not positive gives zero instead of a division.
void CPlaneShapeModel_FallingPart_XPW::MeasureVelocity(float fDt)
{
    m_vMeasuredVelocity =
        fDt > 0.0f ? (m_pEntity->GetGlobalPosition() - m_vPreviousPosition) * (1.0f / fDt) : OrvexVector3f(0.0f, 0.0f, 0.0f);
}

void CPlaneShapeModel_FallingPart_XPW::Sink(const OrvexVector3f& vVelocity, const OrvexVector3f& vAngularVelocity)
{
    m_pBody->StartPhysicSimulation(SimulationRecord(vVelocity, vAngularVelocity, SINKING_MASS, 0.95f, 0.95f));
}

void CPlaneShapeModel_FallingPart_XPW::Update(float fDt)
{
    if (fDt == 0.0f)
        return;
    if (m_bBodyPending)
    {
        CreatePhysicsBody(m_vLaunchVelocity, m_vLaunchAngularVelocity);
        m_bBodyPending = false;
    }
    // Components go on after the part has settled, so these two calls come before the test of
    // m_bAlive.
    m_pPart->UpdateComponents(fDt);
    CheckCarrier();
    if (!m_bAlive)
        return;
    if (!m_pBody)
    {
        MeasureVelocity(fDt);
        const OrvexVector3f& m = m_vMeasuredVelocity;
        // The limit is on the squared speed, about 0.03 units a second. Movement does not reset
        // the counter, so the tenth quiet update settles the part even if they do not follow one
        // another.
        if (m.x * m.x + m.y * m.y + m.z * m.z < 0.001f && ++m_iRestCounter > REST_UPDATES)
        {
            m_bAlive = false;
            m_pEntity->GetCollisional()->RemoveAllObjects();
        }
    }
    else
    {
        // Only vertical speed counts here, and quiet updates from an earlier ride are already in
        // the counter.
        if (std::fabs(m_pBody->GetVelocity().z) < 0.1f && ++m_iRestCounter > REST_UPDATES)
        {
            StopBody();
            m_bAlive = false;
            return;
        }
        const OrvexVector3f vBodyPosition = m_pBody->GetPosition();
        const OrvexMatrix3x3 mBodyRotation = m_pBody->GetRotationMatrix();
        m_pEntity->SetGlobalOrientation(mBodyRotation);
        m_pEntity->SetGlobalPosition(vBodyPosition);
        MeasureVelocity(fDt);
        if (!m_bInWater)
        {
            float h = 0.0f;
            const bool bTerrain = FallingPartHeightQuery()(m_pEntity->GetGlobalPosition(), h);
            // Water is the nearer surface and the part is at or below it.
            if (!bTerrain && h <= 0.0f)
            {
                OrvexVector3f a = m_pBody->GetAngularVelocity();
                const float fLength = LengthOf(a);
                // The spin keeps its axis but is brought to length 1; a part that does not turn is
                // left alone to avoid dividing by zero.
                if (fLength > 0.0f)
                    a = a * (1.0f / fLength);
                Sink(OrvexVector3f(0.0f, 0.0f, -2.0f), a);
                if (CParticleCache* pCache = CParticleCache::GetInstance())
                    pCache->CreateTemporaryEmitter(WATER_SPLASH, OrvexVector3f(0.0f, 0.0f, 0.0f), m_pEntity, SPLASH_TIME);
                // Set before the next block, so the water branch already runs in this update.
                m_bInWater = true;
            }
        }
        if (m_bInWater)
        {
            // The root sinks at a steady 2 units a second, without the time limit of the other
            // parts.
            if (m_iPartIndex == 0)
                Sink(OrvexVector3f(0.0f, 0.0f, -2.0f), OrvexVector3f(0.0f, 0.0f, 0.0f));
            else
            {
                m_fWaterTime += fDt;
                // The launch velocity fades with a square curve: a share of 1 on entry, 0.25 after
                // one second and 0 from two seconds on.
                const float k = m_fWaterTime < 2.0f ? (m_fWaterTime / 2.0f - 1.0f) * (m_fWaterTime / 2.0f - 1.0f) : 0.0f;
                if (m_fWaterTime > SINKING_TIME)
                {
                    m_pEntity->GetCollisional()->RemoveAllObjects();
                    m_pBody->GetCollisionEvent().Remove(this, &CPlaneShapeModel_FallingPart_XPW::OnCollision);
                    m_bAlive = false;
                    return;
                }
                const float fDown = 1.5f + RandomUnit();
                // The simulation is restarted in each update with a new downward speed of 1.5 to
                // 2.5, so the sinking is set here step by step.
                Sink(m_vLaunchVelocity * k + OrvexVector3f(0.0f, 0.0f, -fDown), OrvexVector3f(0.0f, 0.0f, 0.0f));
                m_pBody->SetMask(0);
                m_pBody->SetGroup(0);
            }
        }
    }
    // A rider is let go once it is less than 0.5 above the surface (h is again taken from 10
    // higher). The body made here keeps this from running twice.
    if (m_bRiding && !m_pBody)
    {
        float h = 0.0f;
        FallingPartHeightQuery()(m_pEntity->GetGlobalPosition() + OrvexVector3f(0.0f, 0.0f, 10.0f), h);
        if (h - 10.5f < 0.0f)
        {
            m_pPart->Unparent();
            // Back to the place of the previous update, now without a parent; CreatePhysicsBody
            // may still lift it clear of the surface.
            m_pEntity->SetGlobalPosition(m_vPreviousPosition);
            CreatePhysicsBody(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 0.0f));
        }
    }
    m_vPreviousPosition = m_pEntity->GetGlobalPosition();
}
