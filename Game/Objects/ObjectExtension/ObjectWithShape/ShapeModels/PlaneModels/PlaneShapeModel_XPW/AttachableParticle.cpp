/*
 * Runs one particle effect as a crossfade between a moving and a standing emitter. Update measures
 * how far the live emitter travelled since the last frame, steps both intensities, runs down the
 * keep-alives and ends in UpdateEmitters, which deletes and remakes emitters from those values and
 * the enabled flag. What reaches an emitter is the intensity scale times its own intensity. The
 * parent and model given to AttachTo decide where emitters hang and where new ones appear. The
 * burning-out subclass drives the same machinery through the scale once Release has armed it.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/AttachableParticle.h"

#include "Game/GlobalData/PlaneVisualModelConfig.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_Lod_XPW.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
CAttachableParticle::THeightQuery& ParticleHeightQuery()
{
    // One query shared by all particles; the reference lets SetHeightQuery replace it in place.
    static CAttachableParticle::THeightQuery s_pfnQuery = &GetHeightAboveGround;
    return s_pfnQuery;
}

// The entity turned as the rotation and placed at p + x, y, z along its axes.
void PlaceEntityAtOffset(CEntity3D* pEntity, const OrvexVector3f& p, const OrvexMatrix3x3& m, const OrvexVector3f& o)
{
    // The offset is in the model's own axes, the columns of m, so the world position is p + m * o.
    // With m the identity, p (10, 0, 5) and o (0, 2, 0) give (10, 2, 5).
    pEntity->SetGlobalOrientation(m);
    pEntity->SetGlobalPosition(OrvexVector3f(p.x + m(0, 0) * o.x + m(0, 1) * o.y + m(0, 2) * o.z,
                                             p.y + m(1, 0) * o.x + m(1, 1) * o.y + m(1, 2) * o.z,
                                             p.z + m(2, 0) * o.x + m(2, 1) * o.y + m(2, 2) * o.z));
}

// One intensity step towards the target (0 or 1) by fStep; true when it changed.
bool StepIntensity(float& fIntensity, bool bUp, float fStep)
{
    // Clamping ends the step exactly on 0 or 1, so a settled intensity returns false and its
    // emitter is not set again. With a step of 0.04, 0.98 goes to 1, not 1.02.
    if (bUp && fIntensity < 1.0f)
    {
        fIntensity = std::min(fIntensity + fStep, 1.0f);
        return true;
    }
    if (!bUp && fIntensity > 0.0f)
    {
        fIntensity = std::max(fIntensity - fStep, 0.0f);
        return true;
    }
    return false;
}
} // namespace

void CAttachableParticle::SetHeightQuery(THeightQuery pfnQuery)
{
    ParticleHeightQuery() = pfnQuery ? pfnQuery : &GetHeightAboveGround;
}

CAttachableParticle::CAttachableParticle(CPlaneShapeModel_Lod_XPW* pModel, const SParticlePointConfig* pPoint)
    : m_pModel(pModel), m_pPoint(pPoint)
{
    m_pMoving = new CParticleEmitterCached(pPoint->m_sFxType.AsChar());
    PlaceOnPoint(m_pMoving);
    UpdateEmitters();
}

CAttachableParticle::~CAttachableParticle()
{
    for (CParticleEmitterCached* pEmitter : {m_pMoving, m_pStanding})
    {
        // Only an emitter still hanging on our parent is unhooked; one that has moved elsewhere is
        // just deleted.
        if (pEmitter && m_pParent && pEmitter->GetParent() == m_pParent)
            m_pParent->DetachChildKeepTransform(pEmitter);
        delete pEmitter;
    }
}

void CAttachableParticle::PlaceOnPoint(CParticleEmitterCached* pEmitter) const
{
    // Without a model, as after Release, the emitter goes to the position of the last Update and
    // its orientation is left alone.
    if (m_pModel)
        PlaceEntityAtOffset(pEmitter, m_pModel->GetPosition(), m_pModel->GetOrientation(), m_pPoint->m_vPosition);
    else
        pEmitter->SetGlobalPosition(m_vLastPosition);
}

void CAttachableParticle::ApplyIntensity(CParticleEmitterCached* pEmitter, float fIntensity) const
{
    if (pEmitter)
        pEmitter->SetIntensity(m_fIntensityScale * fIntensity);
}

int32_t CAttachableParticle::GetVisualPartIndex() const { return m_pPoint->m_iVisualPartIdx; }

void CAttachableParticle::Release()
{
    CAttachableComponent::Release();
    m_pModel = nullptr;
}

void CAttachableParticle::UpdateEmitters()
{
    struct SSlot
    {
        // A reference, so that deleting or making an emitter below changes the member itself; the
        // two floats are copies.
        CParticleEmitterCached*& m_pEmitter;
        float m_fIntensity;
        float m_fKeepAlive;
    };
    SSlot aSlots[2] = {{m_pMoving, m_fMovingIntensity, m_fMovingKeepAlive},
                       {m_pStanding, m_fStandingIntensity, m_fStandingKeepAlive}};
    // Deleting comes first, so the making pass below never takes its position from an emitter that
    // is about to go.
    for (SSlot& slot : aSlots)
    {
        // A keep-alive run down to exactly 0 counts as run out, or the emitter would stay.
        if (!slot.m_pEmitter || (m_bEnabled && !(slot.m_fIntensity <= 0.0f && slot.m_fKeepAlive <= 0.0f)))
            continue;
        if (m_pParent && slot.m_pEmitter->GetParent() == m_pParent)
            m_pParent->DetachChildKeepTransform(slot.m_pEmitter);
        delete slot.m_pEmitter;
        slot.m_pEmitter = nullptr;
    }
    for (int i = 0; i < 2; ++i)
    {
        SSlot& slot = aSlots[i];
        if (slot.m_pEmitter || !(slot.m_fIntensity > 0.0f) || !m_bEnabled)
            continue;
        // The new emitter starts where the other one is, so the crossfade shows no jump.
        CParticleEmitterCached* pOther = aSlots[1 - i].m_pEmitter;
        slot.m_pEmitter = new CParticleEmitterCached(i == 0 ? m_pPoint->m_sFxType.AsChar() : m_pPoint->m_sFxTypeStatic.AsChar());
        if (pOther)
            slot.m_pEmitter->SetGlobalPosition(pOther->GetGlobalPosition());
        else
            PlaceOnPoint(slot.m_pEmitter);
        if (m_pParent)
            m_pParent->AttachChildKeepTransform(slot.m_pEmitter);
        // A fresh emitter has neither our pause state nor our intensity, and the ApplyIntensity
        // calls in Update found a null pointer, so both are handed over here.
        slot.m_pEmitter->SetPaused(m_bPaused);
        ApplyIntensity(slot.m_pEmitter, slot.m_fIntensity);
    }
}

void CAttachableParticle::Update(float fDeltaTime)
{
    OrvexVector3f c(0.0f, 0.0f, 0.0f);
    if (m_pMoving)
        c = m_pMoving->GetGlobalPosition();
    else if (m_pStanding)
        c = m_pStanding->GetGlobalPosition();
    const OrvexVector3f d = c - m_vLastPosition;
    if (!m_bExtinguished)
    {
        // The timer starts at 0, so the first update already asks. Terrain being nearest does not
        // extinguish the effect, even at a negative height.
        if (m_fWaterCheckTimer <= 0.0f)
        {
            float h = 0.0f;
            const bool bTerrain = ParticleHeightQuery()(c, h);
            m_bExtinguished = !bTerrain && h < 0.0f;
            if (!m_bExtinguished)
                m_fWaterCheckTimer = WATER_CHECK_PERIOD;
        }
        else
            m_fWaterCheckTimer -= fDeltaTime;
    }
    if (m_bExtinguished)
    {
        m_fMovingIntensity = std::max(m_fMovingIntensity - fDeltaTime, 0.0f);
        m_fStandingIntensity = std::max(m_fStandingIntensity - fDeltaTime, 0.0f);
        ApplyIntensity(m_pMoving, m_fMovingIntensity);
        ApplyIntensity(m_pStanding, m_fStandingIntensity);
    }
    else
    {
        // The sum of the axis distances stands in for the length, and the frame time turns the
        // limit into a speed of 10 units a second. At 0.02 s the limit is 0.2, so a step of (0.1,
        // 0.05, 0.1) counts as moving.
        const bool bMoving = std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z) > 10.0f * fDeltaTime;
        if (StepIntensity(m_fMovingIntensity, bMoving, 2.0f * fDeltaTime))
            ApplyIntensity(m_pMoving, m_fMovingIntensity);
        if (StepIntensity(m_fStandingIntensity, !bMoving, 2.0f * fDeltaTime))
            ApplyIntensity(m_pStanding, m_fStandingIntensity);
    }
    for (auto [pIntensity, pKeepAlive] : {std::pair{&m_fMovingIntensity, &m_fMovingKeepAlive},
                                          std::pair{&m_fStandingIntensity, &m_fStandingKeepAlive}})
    {
        // A lit emitter refills its keep-alive, so short stops and starts do not delete and remake
        // emitters.
        if (*pIntensity > 0.0f)
            *pKeepAlive = KEEP_ALIVE;
        else if (*pKeepAlive > 0.0f)
            *pKeepAlive -= fDeltaTime;
    }
    UpdateEmitters();
    m_vLastPosition = c;
}

void CAttachableParticle::AttachTo(CEntity3D* pParent, CPlaneShapeModel_Lod_XPW* pModel)
{
    if (pModel)
        m_pModel = pModel;
    // While the effect hangs on a parent, a second call changes the model alone; moving to another
    // parent needs Detach first.
    if (m_pParent || !pParent)
        return;
    m_pParent = pParent;
    for (CParticleEmitterCached* pEmitter : {m_pMoving, m_pStanding})
        if (pEmitter)
        {
            PlaceOnPoint(pEmitter);
            pParent->AttachChildKeepTransform(pEmitter);
        }
}

void CAttachableParticle::Detach()
{
    if (!m_pParent)
        return;
    CEntity3D* pParent = m_pParent;
    m_pParent = nullptr;
    for (CParticleEmitterCached* pEmitter : {m_pMoving, m_pStanding})
        if (pEmitter && pEmitter->GetParent() == pParent)
            pParent->DetachChildKeepTransform(pEmitter);
}

void CAttachableParticle::BaseSetIntensityScale(float fScale)
{
    m_fIntensityScale = fScale;
    // May make or delete emitters, so the new scale is applied after it.
    UpdateEmitters();
    ApplyIntensity(m_pMoving, m_fMovingIntensity);
    ApplyIntensity(m_pStanding, m_fStandingIntensity);
}

void CAttachableParticle::SetIntensityScale(float fScale) { BaseSetIntensityScale(fScale); }

void CAttachableParticle::SetEnabled(bool bEnabled)
{
    if (bEnabled == m_bEnabled)
        return;
    // Disabling deletes both emitters but keeps the intensities, so enabling makes those above 0
    // again.
    m_bEnabled = bEnabled;
    UpdateEmitters();
}

void CAttachableParticle::SetPaused(bool bPaused)
{
    m_bPaused = bPaused;
    // Emitters made here already take the new pause state; the loop covers the ones that existed
    // before.
    UpdateEmitters();
    for (CParticleEmitterCached* pEmitter : {m_pMoving, m_pStanding})
        if (pEmitter)
            pEmitter->SetPaused(bPaused);
}

void CAttachableParticle::Restart()
{
    UpdateEmitters();
    for (CParticleEmitterCached* pEmitter : {m_pMoving, m_pStanding})
        if (pEmitter)
            pEmitter->Restart();
}

// ---- the burning-out particle

CExtinguishingAttachableParticle::CExtinguishingAttachableParticle(CPlaneShapeModel_Lod_XPW* pModel,
                                                                   const SParticlePointConfig* pPoint, float fBurnTime)
    : CAttachableParticle(pModel, pPoint), m_fBurnTime(fBurnTime)
{
}

void CExtinguishingAttachableParticle::Release()
{
    CAttachableParticle::Release();
    m_bArmed = true;
}

void CExtinguishingAttachableParticle::SetIntensityScale(float fScale)
{
    BaseSetIntensityScale(fScale);
    m_fFadeIntensity = fScale;
}

void CExtinguishingAttachableParticle::Update(float fDeltaTime)
{
    CAttachableParticle::Update(fDeltaTime);
    if (!m_bArmed)
        return;
    // The update that uses up the burn time still returns, so the fade starts one update later. A
    // burn time of 0.05 with steps of 0.04 goes to 0.01, then -0.03, and the third update fades.
    if (m_fBurnTime > 0.0f)
    {
        m_fBurnTime -= fDeltaTime;
        return;
    }
    if (!(m_fFadeIntensity > 0.0f))
        return;
    m_fFadeIntensity -= fDeltaTime;
    // Down to exactly 0 it has ended too, or it would linger with its emitters dark.
    if (m_fFadeIntensity <= 0.0f)
    {
        m_fFadeIntensity = 0.0f;
        // A scale of 0 alone would leave the emitters alive, because the keep-alive follows the
        // intensities and not the scale; disabling deletes them.
        SetEnabled(false);
    }
    BaseSetIntensityScale(m_fFadeIntensity);
}
