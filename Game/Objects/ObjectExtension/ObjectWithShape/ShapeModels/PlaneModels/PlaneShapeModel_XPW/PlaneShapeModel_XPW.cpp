/*
 * Keeps a plane's drawn model in step with the plane and swaps it between three levels of detail.
 * Init builds the levels, propeller states and effects from the plane type's record. Update then
 * advances the frame counter and moves the root entity, while UpdateForView, run per camera, picks
 * a level and updates its model. The frame counter joins the two: it tells whether a level was
 * already synchronised or used in this frame, however many cameras are drawn. Attached components
 * are listed here so that a level change can move them from the old model to the new one.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"

#include "Game/Controllers/PlaneEngines/BasePlaneEngine.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneDamageEffects.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneFloatingEffect.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_FallingPart_XPW.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_Inner_XPW.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_XPW.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/VaporTrailComponent.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ScrapManager.h"
#include "Game/World/Trails/VaporTrail.h"
#include "Game/World/ViewRenderContext.h"
#include "OrvexEngine/Interface/Math/Frustum.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Scene/VisFrustum.h"
#include "Platform/Vision/VisRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr float kTwoPi = 6.28318530718f;

// Null when the global data does not exist yet or has no record for the type; Init then leaves the
// plane without levels.
const SBasePlaneConfig* VisualRecordOf(int32_t iPlaneType)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(iPlaneType) : nullptr;
}

// The rotation about the axis by the angle.
OrvexQuaternion AxisRotation(const OrvexVector3f& vAxis, float fAngle)
{
    const float s = std::sin(fAngle * 0.5f);
    return OrvexQuaternion(vAxis.x * s, vAxis.y * s, vAxis.z * s, std::cos(fAngle * 0.5f));
}

// Shortest-arc interpolation with the nearly-equal rule (linear weights).
OrvexQuaternion Interpolate(const OrvexQuaternion& a, OrvexQuaternion b, float t)
{
    float fDot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation, so flipping b when the dot product is
    // negative makes the blend take the shorter way round.
    if (fDot < 0.0f)
    {
        b = OrvexQuaternion(-b.x, -b.y, -b.z, -b.w);
        fDot = -fDot;
    }
    float wa = 1.0f - t, wb = t;
    // For nearly equal rotations the sine of the angle approaches zero and the division below
    // would blow up, so the linear weights stay. The min guards acos against a dot product that
    // rounding has pushed above 1.
    if (1.0f - fDot > 0.0001f)
    {
        const float fTheta = std::acos(std::min(fDot, 1.0f));
        const float fSin = std::sin(fTheta);
        wa = std::sin((1.0f - t) * fTheta) / fSin;
        wb = std::sin(t * fTheta) / fSin;
    }
    OrvexQuaternion q(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb);
    q.Normalize();
    return q;
}

// The angle of the rotation from b to a: 2 acos of the w of conj(b) a.
float AngleBetween(const OrvexQuaternion& b, const OrvexQuaternion& a)
{
    // The result runs from 0 to two pi. The two early returns keep acos within its domain when
    // rounding takes w just past 1 or -1.
    OrvexQuaternion c = b;
    c.Conjugate();
    const float w = (c * a).w;
    if (w <= -1.0f)
        return kTwoPi;
    if (w >= 1.0f)
        return 0.0f;
    return 2.0f * std::acos(w);
}
} // namespace

// ---- the face

CPlaneShapeModel::CPlaneShapeModel(CBasePlane* pPlane) : m_pImplementation(new CPlaneShapeModel_XPW)
{
    // Init runs after the implementation is constructed because it hands that object to the level
    // models and to the plane's events.
    m_pImplementation->Init(pPlane);
}

CPlaneShapeModel::~CPlaneShapeModel() { delete m_pImplementation; }

void CPlaneShapeModel::SetDecals(int32_t iNoseArt, int32_t iWingArt, int32_t iCockpitArt)
{
    m_pImplementation->SetDecals(iNoseArt, iWingArt, iCockpitArt);
}

void CPlaneShapeModel::Update(float fDeltaTime) { m_pImplementation->Update(fDeltaTime); }

// ---- the floating effect

CPlaneFloatingEffect::CPlaneFloatingEffect(const SPlaneFloatingConfig& config)
    : m_fRotationAmplitude(config.m_fRotationAmp), m_fDisplacementAmplitude(config.m_fDisplacementAmp),
      m_fPeriodModifier(config.m_fRotAmpModifier)
{
}

// Starts the fade from the present roll and displacement, which are saved because Update scales
// them afresh at each step. A null curve falls back to SquareCurve. A duration of 0 is allowed:
// the next Update ends the fade before it divides by the duration.
void CPlaneFloatingEffect::FadeOut(float fDuration, float (*pfnCurve)(float))
{
    m_fSavedRoll = m_fRoll;
    m_fSavedDisplacement = m_fDisplacement;
    m_fFadeDuration = m_fFadeRemaining = fDuration;
    m_pfnCurve = pfnCurve ? pfnCurve : &SquareCurve;
    m_eState = FADING;
}

void CPlaneFloatingEffect::Update(float fDeltaTime)
{
    if (m_eState == RUNNING)
    {
        // Both outputs are products of three sines of different periods, so the motion does not
        // visibly repeat and stays within the amplitudes. With a modifier of 1 the roll divides
        // the time by 1, 2 and 4, the displacement by 1, 5 and 6. At time 0 both are 0, so the
        // motion begins without a jump.
        m_fTime += fDeltaTime;
        const float m = m_fPeriodModifier;
        const float s = std::sin(m_fTime / m);
        m_fRoll = std::sin(m_fTime / (m + 1.0f)) * std::sin(m_fTime / (m + 3.0f)) * s * m_fRotationAmplitude;
        m_fDisplacement = std::sin(m_fTime / (m + 4.0f)) * std::sin(m_fTime / (m + 5.0f)) * s * m_fDisplacementAmplitude;
    }
    else if (m_eState == FADING)
    {
        m_fFadeRemaining -= fDeltaTime;
        // Clearing the time as well makes the next run begin at the zero point of the sines.
        if (m_fFadeRemaining <= 0.0f)
        {
            m_fRoll = m_fDisplacement = m_fTime = m_fSavedRoll = m_fSavedDisplacement = 0.0f;
            m_eState = OFF;
            return;
        }
        // The curve receives the share of the fade still left, falling from 1 towards 0: with 0.5
        // s left of 2 s it gets 0.25.
        const float f = m_pfnCurve(m_fFadeRemaining / m_fFadeDuration);
        m_fRoll = f * m_fSavedRoll;
        m_fDisplacement = f * m_fSavedDisplacement;
    }
}

// ---- the visual model: rules

int32_t CPlaneShapeModel_XPW::ChooseLevel(const SLodInput& input, int32_t& iLockedLod, float& fApparentSize)
{
    // Works from the input alone apart from iLockedLod, which the caller must keep between calls.
    // The threshold depends on whether a player or the computer flies the plane.
    const float fThreshold = input.m_iPlayer != 0 ? PLAYER_VERY_HIGH_SIZE : AI_VERY_HIGH_SIZE;
    float d = input.m_fDistance;
    // Quality 0 makes the plane count as twice as far and quality 2 as half as far, so at a
    // distance of 100 the rules see 200 or 50.
    if (input.m_iQuality == 0)
        d *= 2.0f;
    else if (input.m_iQuality == 2)
        d *= 0.5f;
    // This value grows with distance, so a smaller one means a closer plane and more detail. A
    // narrower field of view lowers it too, which gives a zoomed view the finer model.
    fApparentSize = std::tan(input.m_fFieldOfView * 0.77f * 0.5f) * BOX_SCALE * d;
    int32_t iLevel = fApparentSize < fThreshold ? LOD_VERY_HIGH : (fApparentSize < HIGH_SIZE ? LOD_HIGH : LOD_LOW);
    if (input.m_bPartDestroyed)
    {
        // The level is frozen at the first call that finds a destroyed part and holds until no
        // part is destroyed. Player 2 freezes at very high; for the others a low level is raised
        // to high, since the low model is a single object that cannot show missing parts.
        if (iLockedLod == -1)
        {
            iLockedLod = input.m_iPlayer == 2 ? LOD_VERY_HIGH : iLevel;
            if (iLockedLod == LOD_LOW)
                iLockedLod = LOD_HIGH;
        }
        // A flying plane off screen drops to low without losing its lock, so it returns to the
        // same level when seen again. Once it no longer flies, the locked level holds off screen
        // as well.
        iLevel = (input.m_bOnScreen || !input.m_bFlying) ? iLockedLod : LOD_LOW;
    }
    else
    {
        iLockedLod = -1;
        if (!input.m_bOnScreen)
            iLevel = LOD_LOW;
    }
    // Missing models are replaced after the locking, so the lock keeps the level that was wanted.
    // A plane wanted at high that has just a very high model is drawn with that one.
    if (iLevel == LOD_VERY_HIGH && !input.m_bHasVeryHigh)
        iLevel = LOD_LOW;
    else if (iLevel == LOD_HIGH && !input.m_bHasHigh)
        iLevel = input.m_bHasVeryHigh ? LOD_VERY_HIGH : LOD_LOW;
    return iLevel;
}

float CPlaneShapeModel_XPW::PropellerAngleStep(float fSpeed, float fDeltaTime)
{
    // Folds the speed so that a fast propeller seems to turn slowly or backwards, as on film. A
    // speed of 0.75 folds becomes -0.25 and turns back slowly; 1.25 folds becomes 0.25 and turns
    // forward. Exactly half a fold stays positive.
    float w = fSpeed - std::trunc(fSpeed / PROPELLER_FOLD) * PROPELLER_FOLD;
    if (w > PROPELLER_FOLD * 0.5f)
        w -= PROPELLER_FOLD;
    return fDeltaTime * w;
}

// Full blur is reached at a speed of 200, which is the propeller speed at the engine's top speed;
// 100 gives 0.5.
float CPlaneShapeModel_XPW::PropellerBlur(float fSpeed) { return std::clamp(fSpeed * 0.005f, 0.0f, 1.0f); }

float CPlaneShapeModel_XPW::PropellerTarget(float v, float m, float M)
{
    // Two straight pieces that meet at 81: from 0 at standstill to 81 at the minimum speed m, then
    // up to 200 at the maximum M. With m 100, M 300 and v 200 the second gives (23800 + 24300 -
    // 20000) / 200 = 140.5, halfway between 81 and 200. The guards avoid dividing by zero when m
    // is 0 or M is not above m. Speeds above M go past 200.
    if (v <= m)
        return m > 0.0f ? 81.0f * v / m : 0.0f;
    return M > m ? (119.0f * v + 81.0f * M - 200.0f * m) / (M - m) : 200.0f;
}

// ---- the visual model

CPlaneShapeModel_XPW::CPlaneShapeModel_XPW() = default;

CPlaneShapeModel_XPW::~CPlaneShapeModel_XPW()
{
    delete m_pFloating;
    // The handlers are removed first, with the same engine cast as in Init, so that neither the
    // plane nor its engine can call into an object being torn down.
    if (m_bSubscribed && m_pPlane)
    {
        m_pPlane->GetPlaneStateEvent().Remove(this, &CPlaneShapeModel_XPW::OnPlaneStateChanged);
        if (auto* pEngine = dynamic_cast<CBasePlaneEngine*>(m_pPlane->GetEngine()))
            pEngine->GetChokeEvent().Remove(this, &CPlaneShapeModel_XPW::OnEngineChoke);
    }
    // Set to null at once because other methods test this pointer, and the levels are still to be
    // deleted.
    delete m_pDamage;
    m_pDamage = nullptr;
    for (SLodSlot& slot : m_aLods)
        delete slot.m_pModel;
    // Holds just the parts that AddFallingPart could not give to a scrap manager; the others
    // belong to that manager.
    for (CPlaneShapeModel_FallingPart_XPW* pPart : m_FallingParts)
        delete pPart;
    for (CVaporTrailComponent* pTrail : m_TrailComponents)
        delete pTrail;
}

void CPlaneShapeModel_XPW::UpdateTrailComponents()
{
    // m_iFrameLOD is the finest level used in the frame that the last Update closed, or 999 if
    // none was, so a plane that was far or unseen gets no new trails.
    if (!m_pRecord || m_iCurrentLOD < 0 || m_iFrameLOD >= LOD_LOW)
        return;
    const auto& points = m_pRecord->m_VisualModel.m_VaporTrails;
    // Slot i belongs to trail point i of the record; new slots start null and existing components
    // are kept.
    m_TrailComponents.resize(static_cast<size_t>(points.GetCount()), nullptr);
    for (int32_t i = 0; i < points.GetCount(); ++i)
    {
        const SVaporTrailData& point = points[i];
        CVaporTrailComponent*& pComponent = m_TrailComponents[static_cast<size_t>(i)];
        // A trail point whose physical part is destroyed trails no more, even while a level not
        // shown still holds the visual part.
        const bool bPartPresent = m_pPlane && point.m_iPhysicalPartIdx >= 0 &&
                                  point.m_iPhysicalPartIdx < m_pPlane->GetPhysicalState().GetCount() &&
                                  !m_pPlane->GetPhysicalState()[point.m_iPhysicalPartIdx].IsDestroyed() &&
                                  IsPartPresent(point.m_iVisualPartIdx);
        // An occupied slot is left alone. An empty one is filled once its part is there, so a
        // trail lost with its part comes back after the part is restored.
        if (pComponent || !bPartPresent)
            continue;
        pComponent = new CVaporTrailComponent(point.m_iVisualPartIdx, point.m_vPosition, this);
        // Subscribed before attaching, so that a release is noticed from the first moment the
        // component hangs on a model.
        pComponent->GetReleasedEvent().Add(this, &CPlaneShapeModel_XPW::OnTrailReleased);
        AttachComponent(pComponent);
    }
    // Init and Reset ask for a restart, but the trails may not exist at that time. The request
    // therefore waits until this point, where the components have been made, and is then carried
    // out once.
    if (!m_bTrailsRestartPending)
        return;
    for (CVaporTrailComponent* pComponent : m_TrailComponents)
        if (CVaporTrail* pTrail = pComponent ? pComponent->GetTrail() : nullptr)
            pTrail->Break();
    m_bTrailsRestartPending = false;
}

void CPlaneShapeModel_XPW::OnTrailReleased(CAttachableComponent* pComponent)
{
    for (CVaporTrailComponent*& pEntry : m_TrailComponents)
        if (pEntry == pComponent)
        {
            // The torn-off part that carried it owns it from now on: the falling part's updates
            // give its trail back to the pool, and the part deletes it.
            pComponent->GetReleasedEvent().Remove(this, &CPlaneShapeModel_XPW::OnTrailReleased);
            // ForgetComponent and not DetachComponent: the component must stay on the part that
            // carries it away and merely leave this model's list. Clearing the slot keeps the
            // destructor from deleting it a second time.
            ForgetComponent(pComponent);
            pEntry = nullptr;
        }
}

void CPlaneShapeModel_XPW::Init(CBasePlane* pPlane)
{
    // The plane is kept as a plain pointer and is used by the destructor to unsubscribe. A null
    // plane is accepted and leaves the model empty.
    m_pPlane = pPlane;
    m_bVisible = true;
    m_bEffectsEnabled = true;
    // -1 means that no level has been chosen yet; the first UpdateForView that gets past its
    // checks chooses one.
    m_iCurrentLOD = -1;
    m_iLockedLOD = -1;
    m_iFrameCounter = 0;
    m_bTrailsRestartPending = true;
    m_fChokeTime = 0.0f;
    m_pRecord = pPlane ? VisualRecordOf(pPlane->GetPlaneType()) : nullptr;
    if (pPlane)
    {
        pPlane->GetPlaneStateEvent().Add(this, &CPlaneShapeModel_XPW::OnPlaneStateChanged);
        if (auto* pEngine = dynamic_cast<CBasePlaneEngine*>(pPlane->GetEngine()))
            pEngine->GetChokeEvent().Add(this, &CPlaneShapeModel_XPW::OnEngineChoke);
        m_bSubscribed = true;
    }
    // Made even without a record, with a default configuration, because most users of m_pFloating
    // do not test it for null.
    m_pFloating = new CPlaneFloatingEffect(m_pRecord ? m_pRecord->m_Floating : SPlaneFloatingConfig());
    PlaceOnPlane();
    // Without a record there are no levels, propellers or damage effects. UpdateForView returns
    // early in that case, which is why it can use m_pDamage without a test.
    if (!m_pRecord)
        return;
    ValidateRecord();
    const SVisualModelConfig& visual = m_pRecord->m_VisualModel;
    // The very high level's propeller list is preferred and the high level's is the substitute.
    // State i belongs to propeller i of the chosen list.
    const SHighLODConfig* pPropellerLod = visual.m_aHighLODs[0].m_bPresent
                                              ? &visual.m_aHighLODs[0]
                                              : (visual.m_aHighLODs[1].m_bPresent ? &visual.m_aHighLODs[1] : nullptr);
    const IPlaneEngine* pEngine = pPlane->GetEngine();
    if (pPropellerLod)
        for (int i = 0; i < pPropellerLod->m_PropellersInfo.m_Propellers.GetCount(); ++i)
        {
            SPropellerState state;
            // A random starting angle keeps the propellers from turning in step.
            state.m_fAngle = RandomUnit() * kTwoPi;
            // The engine's share of its top speed on the scale of 200: 150 of 300 starts at 100. A
            // top speed of 0 or no engine gives 0 and avoids the division.
            state.m_fSpeed = pEngine && pEngine->GetMaxSpeed() > 0.0f ? pEngine->GetSpeed() / pEngine->GetMaxSpeed() * 200.0f : 0.0f;
            m_Propellers.push_back(state);
        }
    // The per-part arrays follow the visual parts they are indexed by.
    const SHighLODConfig& partsLod = visual.m_aHighLODs[0].m_bPresent ? visual.m_aHighLODs[0] : visual.m_aHighLODs[1];
    const size_t uParts = partsLod.m_bPresent ? static_cast<size_t>(partsLod.m_VisualParts.GetCount()) : 0u;
    // At the start every visual part is present and none has fallen.
    m_Present.assign(uParts, 1);
    m_Fallen.assign(uParts, 0);
    if (visual.m_aHighLODs[0].m_bPresent)
        m_aLods[LOD_VERY_HIGH].m_pModel = new CPlaneShapeModel_VeryHighLOD_XPW(visual.m_aHighLODs[0], this);
    if (visual.m_aHighLODs[1].m_bPresent)
        m_aLods[LOD_HIGH].m_pModel = new CPlaneShapeModel_HighLOD_XPW(visual.m_aHighLODs[1], this, LOD_HIGH);
    // The low model is built for any plane with a record, so the fallbacks of ChooseLevel have
    // something to end on.
    m_pLowModel = new CPlaneShapeModel_LowLOD_XPW(visual.m_LowLOD.m_sModelFileName.AsChar(), this);
    m_aLods[LOD_LOW].m_pModel = m_pLowModel;
    // The levels start hidden; SetLOD shows the one it selects, so two are not drawn over each
    // other.
    for (SLodSlot& slot : m_aLods)
        if (slot.m_pModel)
            slot.m_pModel->SetVisible(false);
    m_pDamage = new CPlaneDamageEffects(this);
}

void CPlaneShapeModel_XPW::ValidateRecord() const
{
    // Reports bad indices without changing the record or stopping the load; the messages say how
    // such an entry behaves. It checks both detailed levels and skips those that are not present.
    const SVisualModelConfig& visual = m_pRecord->m_VisualModel;
    const std::string sRecord = "plane record " + std::to_string(m_pPlane ? m_pPlane->GetPlaneType() : -1);
    const int iPhysical = m_pRecord->m_PhysicalElements.GetCount();
    for (int iLod = 0; iLod < SVisualModelConfig::HIGH_LODS_COUNT; ++iLod)
    {
        const SHighLODConfig& lod = visual.m_aHighLODs[iLod];
        if (!lod.m_bPresent)
            continue;
        const int iParts = lod.m_VisualParts.GetCount();
        for (int i = 0; i < iParts; ++i)
        {
            const SVisualPartsInfo& part = lod.m_VisualParts[i];
            // A parent of -1 is valid and means none. A part that names itself is refused, since
            // it would hang on itself.
            if (part.m_iParentVisualPartIdx < -1 || part.m_iParentVisualPartIdx >= iParts || part.m_iParentVisualPartIdx == i)
                ORVEX_REPORT_BAD_INPUT("CPlaneShapeModel_XPW::Init", sRecord.c_str(),
                                       "level %d visual part %d names parent %d, no other part; it hangs on none", iLod, i,
                                       part.m_iParentVisualPartIdx);
            // The max lets index 0 pass when the record lists no physical elements at all.
            if (part.m_iParentPhysicalPartIdx < 0 || part.m_iParentPhysicalPartIdx >= std::max(iPhysical, 1))
                ORVEX_REPORT_BAD_INPUT("CPlaneShapeModel_XPW::Init", sRecord.c_str(),
                                       "level %d visual part %d names physical part %d of %d; it never tears off", iLod, i,
                                       part.m_iParentPhysicalPartIdx, iPhysical);
        }
        for (int i = 0; i < lod.m_PropellersInfo.m_Propellers.GetCount(); ++i)
        {
            const int iPart = lod.m_PropellersInfo.m_Propellers[i].m_iVisualPartIdx;
            // A level without visual parts has nothing to index, so its propellers are not
            // checked.
            if (iParts > 0 && (iPart < 0 || iPart >= iParts))
                ORVEX_REPORT_BAD_INPUT("CPlaneShapeModel_XPW::Init", sRecord.c_str(),
                                       "level %d propeller %d names visual part %d of %d; it hangs on the root", iLod, i,
                                       iPart, iParts);
        }
    }
}

CPlaneShapeModel_Lod_XPW* CPlaneShapeModel_XPW::GetLODModel(int32_t iLevel) const
{
    return iLevel >= 0 && iLevel < LOD_COUNT ? m_aLods[iLevel].m_pModel : nullptr;
}

CPlaneShapeModel_HighLOD_XPW* CPlaneShapeModel_XPW::GetHighModel(int32_t iLevel) const
{
    // The cast holds because Init puts nothing but high models, or the very high model derived
    // from them, in these two slots. The result is null when the record lacks the level.
    return iLevel == LOD_VERY_HIGH || iLevel == LOD_HIGH ? static_cast<CPlaneShapeModel_HighLOD_XPW*>(m_aLods[iLevel].m_pModel)
                                                        : nullptr;
}

bool CPlaneShapeModel_XPW::IsPartPresent(int32_t i) const
{
    // An index outside the array counts as not present, so callers may pass -1 or an index taken
    // straight from the record.
    return i >= 0 && i < static_cast<int32_t>(m_Present.size()) && m_Present[static_cast<size_t>(i)] != 0;
}

bool CPlaneShapeModel_XPW::HasPartFallen(int32_t i) const
{
    return i >= 0 && i < static_cast<int32_t>(m_Fallen.size()) && m_Fallen[static_cast<size_t>(i)] != 0;
}

bool CPlaneShapeModel_XPW::MarkPartFallen(int32_t i)
{
    // True just the first time for a part, until ClearFallenParts, so a caller can let it fall
    // once although two detailed levels may hold it. An index out of range gives false.
    if (i < 0 || i >= static_cast<int32_t>(m_Fallen.size()) || m_Fallen[static_cast<size_t>(i)])
        return false;
    m_Fallen[static_cast<size_t>(i)] = 1;
    return true;
}

void CPlaneShapeModel_XPW::ClearFallenParts() { std::fill(m_Fallen.begin(), m_Fallen.end(), 0); }

void CPlaneShapeModel_XPW::AddFallingPart(CPlaneShapeModel_FallingPart_XPW* pPart)
{
    if (!pPart)
        return;
    // Takes over the part: the scrap manager receives it if the scene has one, otherwise it is
    // kept here and deleted by the destructor.
    ++m_Tally.m_iFallingParts;
    IGlobalAccess* pAccess = GetGlobalAccess();
    if (CScrapManager* pScrap = pAccess ? pAccess->GetScrapManager() : nullptr)
        pScrap->AddScrap(pPart);
    else
        m_FallingParts.push_back(pPart);
}

void CPlaneShapeModel_XPW::SetEffectsEnabled(bool bEnabled)
{
    m_bEffectsEnabled = bEnabled;
    if (m_pDamage)
        m_pDamage->OnEffectsSwitched(bEnabled);
}

void CPlaneShapeModel_XPW::ForgetComponent(CAttachableComponent* pComponent)
{
    // Removes the list entry without touching the model the component hangs on; DetachComponent
    // does both.
    const auto it = std::find(m_Components.begin(), m_Components.end(), pComponent);
    if (it != m_Components.end())
        m_Components.erase(it);
}

bool CPlaneShapeModel_XPW::AnyPartDestroyed() const
{
    if (!m_pPlane)
        return false;
    const CInteractiveObject::SPhysicalState& state = m_pPlane->GetConstPhysicalState();
    for (int i = 0; i < state.GetCount(); ++i)
        if (state[i].m_fHealth <= 0.0f)
            return true;
    return false;
}

bool CPlaneShapeModel_XPW::IsOnScreen(const CCamera* pCamera)
{
    // The plane of player 2 counts as on screen without any test. For the others a missing camera
    // means off screen.
    bool bOnScreen = m_pPlane && m_pPlane->GetDesc().m_iPlayer == 2;
    if (!bOnScreen && pCamera)
    {
        OrvexVector3f vMin, vMax;
        GetBoundingBox(vMin, vMax);
        const OrvexVector3f& p = m_pPlane->GetGlobalPosition();
        // The box is moved to the plane and scaled about its origin, but not turned with it, so
        // the test is approximate.
        const OrvexAabb3d box(p + vMin * BOX_SCALE, p + vMax * BOX_SCALE);
        const OrvexVector3f& c = pCamera->GetGlobalPosition();
        const float* m = pCamera->GetGlobalOrientationMatrix().m_f;
        VisFrustum_cl engineFrustum;
        constexpr float kDegrees = 57.2957795f;
        const OrvexVector2f& fov = pCamera->GetFieldOfView();
        // A vertical angle of 0 comes from the horizontal one and the shape of the view drawn
        // (a split view is narrower than the window), as the engine makes it.
        float fVertical = fov.y;
        if (fVertical <= 0.0f)
        {
            int iX = 0, iY = 0, iWidth = 0, iHeight = 0;
            GetViewRenderContext()->GetViewport(iX, iY, iWidth, iHeight);
            // A view 1600 wide and 900 high gives 0.5625, so a horizontal angle of 90 degrees
            // becomes about 58.7 vertically. A view without a size is taken as 4 to 3.
            const float fAspect = iWidth > 0 && iHeight > 0 ? static_cast<float>(iHeight) / static_cast<float>(iWidth) : 0.75f;
            fVertical = 2.0f * std::atan(std::tan(fov.x * 0.5f) * fAspect);
        }
        // The engine frustum takes its angles in degrees while the camera holds radians, hence the
        // factor.
        engineFrustum.Set(VisVector_cl(c.x, c.y, c.z), VisMatrix3x3_cl(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]),
                          fov.x * kDegrees, fVertical * kDegrees, 32000.0f);
        OrvexFrustum frustum;
        for (uint32_t i = 0; i < engineFrustum.m_iPlaneCount && i < OrvexFrustum::MAX_PLANES; ++i)
            frustum.AddPlane(engineFrustum.m_Planes[i].a, engineFrustum.m_Planes[i].b, engineFrustum.m_Planes[i].c,
                             engineFrustum.m_Planes[i].d);
        bOnScreen = frustum.IntersectsAabb(box);
    }
    // Within one frame the answers add up: if the first camera sees the plane and the second does
    // not, the second call still returns true. This keeps a later view from dropping the level to
    // low for a plane that an earlier one has just shown. Update starts a new frame by raising the
    // counter.
    if (m_iFrameCounter == m_iLastEvaluatedFrame)
        bOnScreen = bOnScreen || m_bSeenThisFrame;
    m_bSeenThisFrame = bOnScreen;
    m_iLastEvaluatedFrame = m_iFrameCounter;
    return bOnScreen;
}

void CPlaneShapeModel_XPW::UpdateForView(CCamera* pCamera)
{
    if (!m_pPlane || !m_pPlane->IsEnabled() || !m_pRecord)
        return;
    const int32_t iParts = static_cast<int32_t>(m_Present.size());
    // A part is present while each divided model that exists still holds it; as soon as one has
    // lost it, it counts as gone. Levels without a divided model have no say.
    // UpdateTrailComponents relies on this array further down.
    for (int32_t i = 0; i < iParts; ++i)
    {
        bool bPresent = true;
        for (int32_t iLevel : {LOD_VERY_HIGH, LOD_HIGH})
            if (const CPlaneShapeModel_HighLOD_XPW* pHigh = GetHighModel(iLevel))
                if (const CPlaneShapeModel_HighLOD_Divided_XPW* pDivided = pHigh->GetDividedModel())
                    bPresent = bPresent && pDivided->GetPart(i) != nullptr;
        m_Present[static_cast<size_t>(i)] = bPresent ? 1 : 0;
    }
    // The damage effects of the level shown so far (nothing before the first).
    m_pDamage->UpdateSurfaces();
    m_pDamage->UpdateSmoke();
    SLodInput input;
    if (pCamera)
    {
        const OrvexVector3f vDelta = pCamera->GetGlobalPosition() - m_pPlane->GetGlobalPosition();
        input.m_fDistance = std::sqrt(vDelta.x * vDelta.x + vDelta.y * vDelta.y + vDelta.z * vDelta.z);
        input.m_fFieldOfView = pCamera->GetFieldOfView().x;
    }
    input.m_iQuality = CBaseVehicle::GetDisplayQualityLevel();
    input.m_iPlayer = m_pPlane->GetDesc().m_iPlayer;
    input.m_bOnScreen = IsOnScreen(pCamera);
    input.m_bPartDestroyed = AnyPartDestroyed();
    input.m_bFlying = m_pPlane->GetPlaneState().m_iState == EPS_FLYING;
    input.m_bHasVeryHigh = m_aLods[LOD_VERY_HIGH].m_pModel != nullptr;
    input.m_bHasHigh = m_aLods[LOD_HIGH].m_pModel != nullptr;
    float fApparentSize = 0.0f;
    const int32_t iLevel = ChooseLevel(input, m_iLockedLOD, fApparentSize);
    // The low model also needs the scaled distance, by which it chooses between the plane's own
    // model and the generic far one.
    if (iLevel == LOD_LOW && m_pLowModel)
        m_pLowModel->SetEnabledAndDistance(input.m_bOnScreen, fApparentSize);
    SetLOD(iLevel);
    if (m_iCurrentLOD < 0)
        return;
    SLodSlot& slot = m_aLods[m_iCurrentLOD];
    // The transform is synchronised once a frame, but the model's Update below runs for each
    // camera.
    SyncOnce(slot);
    slot.m_pModel->Update(false);
    // Tells the next Update that this level was used, from which it works out the finest level of
    // the frame.
    slot.m_iLastUsedFrame = m_iFrameCounter;
    slot.m_pModel->OnUpdated(pCamera);
    UpdateTrailComponents();
}

void CPlaneShapeModel_XPW::SyncOnce(SLodSlot& slot)
{
    if (slot.m_iLastUpdatedFrame == m_iFrameCounter)
        return;
    slot.m_pModel->SyncTransform();
    slot.m_iLastUpdatedFrame = m_iFrameCounter;
}

void CPlaneShapeModel_XPW::SetLOD(int32_t iLevel)
{
    // A level without a model is refused, so m_iCurrentLOD is either -1 or a slot that has one;
    // other methods use the slot without a test on that ground.
    if (iLevel == m_iCurrentLOD || iLevel < 0 || iLevel >= LOD_COUNT || !m_aLods[iLevel].m_pModel)
        return;
    if (m_iCurrentLOD >= 0)
    {
        SLodSlot& old = m_aLods[m_iCurrentLOD];
        // The old level is brought up to date before it gives up its components, so they leave it
        // at the plane's present pose.
        SyncOnce(old);
        old.m_pModel->Update(false);
        // The old level still counts as used in this frame, so two cameras that choose different
        // levels leave the finer one as the frame's level.
        old.m_iLastUsedFrame = m_iFrameCounter;
        for (CAttachableComponent* pComponent : m_Components)
            old.m_pModel->DetachComponent(pComponent);
        old.m_pModel->SetVisible(false);
        ++m_Tally.m_iLevelChanges;
    }
    m_iCurrentLOD = iLevel;
    SLodSlot& slot = m_aLods[iLevel];
    // Passes on the model's own switch, so a level change does not reveal a hidden plane.
    slot.m_pModel->SetVisible(m_bVisible);
    // Synchronised before the components are attached, so they do not hang on a stale pose.
    SyncOnce(slot);
    for (CAttachableComponent* pComponent : m_Components)
        slot.m_pModel->AttachComponent(pComponent);
    // The floating motion runs for a flying plane at a detailed level. Going to low fades it out
    // over one second, which avoids a jump.
    if (m_pPlane && m_pPlane->GetPlaneState().m_iState == EPS_FLYING && iLevel != LOD_LOW)
        m_pFloating->Start();
    else if (m_pFloating->GetState() == CPlaneFloatingEffect::RUNNING)
        m_pFloating->FadeOut(1.0f, &CPlaneFloatingEffect::SquareCurve);
}

void CPlaneShapeModel_XPW::AttachComponent(CAttachableComponent* pComponent)
{
    // A null or an already listed component is ignored; a duplicate would be updated twice in each
    // frame.
    if (!pComponent || std::find(m_Components.begin(), m_Components.end(), pComponent) != m_Components.end())
        return;
    // Listed even while no level is chosen; the first SetLOD then attaches it.
    m_Components.push_back(pComponent);
    if (m_iCurrentLOD >= 0)
        m_aLods[m_iCurrentLOD].m_pModel->AttachComponent(pComponent);
}

void CPlaneShapeModel_XPW::DetachComponent(CAttachableComponent* pComponent)
{
    const auto it = std::find(m_Components.begin(), m_Components.end(), pComponent);
    if (it == m_Components.end())
        return;
    m_Components.erase(it);
    if (m_iCurrentLOD >= 0)
        m_aLods[m_iCurrentLOD].m_pModel->DetachComponent(pComponent);
}

void CPlaneShapeModel_XPW::Update(float fDeltaTime)
{
    m_iFrameLOD = 999;
    // Goes from the coarsest to the finest level, so the finest one used overwrites the rest. 999
    // remains when no camera used the plane, and it ranks as coarser than low.
    for (int32_t iLevel : {LOD_LOW, LOD_HIGH, LOD_VERY_HIGH})
        if (m_aLods[iLevel].m_pModel && m_aLods[iLevel].m_iLastUsedFrame == m_iFrameCounter)
            m_iFrameLOD = iLevel;
    if (m_pPlane)
        if (auto* pGun = dynamic_cast<CMachinegunWeapon*>(m_pPlane->GetWeapon(EWT_MACHINEGUN)))
            pGun->SetTrailPeriodFactor(MachinegunDetailFactor(m_iFrameLOD));
    // Raised after the test above and before the synchronising below: the test needs the old
    // number, and the stamp must carry the new one.
    ++m_iFrameCounter;
    UpdatePropellers(fDeltaTime);
    UpdateTransform(fDeltaTime);
    if (m_iCurrentLOD >= 0)
    {
        // Synchronises directly because the root has just moved. The stamp keeps SyncOnce from
        // repeating it for the frame's first camera.
        m_aLods[m_iCurrentLOD].m_pModel->SyncTransform();
        m_aLods[m_iCurrentLOD].m_iLastUpdatedFrame = m_iFrameCounter;
    }
    for (CVaporTrailComponent* pTrail : m_TrailComponents)
        if (pTrail)
            pTrail->m_bAllowed = m_iFrameLOD < LOD_LOW;
    // Runs after the root and the current level have moved, so the components work from this
    // frame's pose.
    for (CAttachableComponent* pComponent : m_Components)
        pComponent->Update(fDeltaTime);
    // Hidden levels are ticked as well, so their timers go on while another level is shown.
    for (SLodSlot& slot : m_aLods)
        if (slot.m_pModel)
            slot.m_pModel->Tick(fDeltaTime);
    m_fChokeTime -= fDeltaTime;
}

int32_t CPlaneShapeModel_XPW::MachinegunDetailFactor(int32_t iFrameLod)
{
    // A frame in which no level was used arrives here as 999 and gets the low factor.
    if (iFrameLod == LOD_VERY_HIGH)
        return GUN_DETAIL_VERY_HIGH;
    return iFrameLod == LOD_HIGH ? GUN_DETAIL_HIGH : GUN_DETAIL_LOW;
}

void CPlaneShapeModel_XPW::UpdatePropellers(float fDeltaTime)
{
    const IPlaneEngine* pEngine = m_pPlane ? m_pPlane->GetEngine() : nullptr;
    if (!pEngine)
        return;
    // A destroyed plane aims for 0, so its propellers run down at the usual acceleration. Without
    // an engine the states stay as they are.
    const float v = m_pPlane->IsDestroyed() ? 0.0f : pEngine->GetSpeed();
    const float g = PropellerTarget(v, pEngine->GetMinSpeed(), pEngine->GetMaxSpeed());
    for (size_t j = 0; j < m_Propellers.size(); ++j)
    {
        SPropellerState& state = m_Propellers[j];
        const float fStep = PROPELLER_ACCELERATION * fDeltaTime;
        // Each further propeller aims slightly higher, so they drift out of step: at a target of
        // 200 the second aims for 201 and the third for 202.
        const float fTarget = g + static_cast<float>(j) * 0.02f * std::min(g, 50.0f);
        // The change is limited to one acceleration step either way and ends exactly on the target
        // without overshooting.
        state.m_fSpeed += std::clamp(fTarget - state.m_fSpeed, -fStep, fStep);
        state.m_fAngle += PropellerAngleStep(state.m_fSpeed, fDeltaTime);
        state.m_fBlur = PropellerBlur(state.m_fSpeed);
    }
}

void CPlaneShapeModel_XPW::UpdateTransform(float fDeltaTime)
{
    if (!m_pPlane)
        return;
    m_pFloating->Update(fDeltaTime);
    const OrvexQuaternion& b = m_pPlane->GetGlobalOrientation();
    OrvexQuaternion qOrientation;
    // The computer's planes take the plane's orientation directly. Multiplying on the right rolls
    // them about their own x axis, not the world's.
    if (m_pPlane->GetDesc().m_iPlayer == 0)
        qOrientation = b * AxisRotation(OrvexVector3f(1.0f, 0.0f, 0.0f), m_pFloating->GetRoll());
    else
    {
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        const CPhysicsData::SModelInertia* pInertia = pGlobalData ? pGlobalData->m_physicsData.GetModelInertia() : nullptr;
        const float fMaxAngle = pInertia ? pInertia->m_fMaxAngle : 0.3f;
        const float t = (pInertia ? pInertia->m_fInertia : 10.0f) * fDeltaTime;
        // The root still holds last frame's orientation here, so it must be read before it is set
        // below. A player's plane follows its true orientation from there with a lag.
        const OrvexQuaternion a = m_RootEntity.GetGlobalOrientation();
        const OrvexQuaternion o = Interpolate(a, b, std::clamp(t, 0.0f, 1.0f));
        // The turn made per unit of t, compared with the limit below. With the defaults, a step of
        // 1/60 s and a gap of 1 radian, t is 0.167 and o turns by 0.167, a rate of 1. That exceeds
        // 0.3, so the weight shrinks to 0.05 and the model turns by 0.05 radians.
        const float fRate = t > 0.0f ? AngleBetween(o, a) / t : 0.0f;
        // A plane not drawn last frame jumps straight to its orientation, so it does not come into
        // view still catching up.
        if (!WasVisible())
            qOrientation = b;
        else if (fRate > fMaxAngle)
            qOrientation = Interpolate(a, b, std::clamp(t * fMaxAngle / fRate, 0.0f, 1.0f));
        else
            qOrientation = o;
    }
    m_RootEntity.SetPosition(m_pPlane->GetGlobalPosition());
    m_RootEntity.SetOrientation(qOrientation);
}

void CPlaneShapeModel_XPW::Reset()
{
    for (SLodSlot& slot : m_aLods)
        if (slot.m_pModel)
            slot.m_pModel->ResetControlSurfaces();
    m_bTrailsRestartPending = true;
    // Puts the root exactly on the plane first, because the floating roll and displacement are
    // added to whatever pose it has.
    PlaceOnPlane();
    if (!m_pPlane)
        return;
    m_RootEntity.GlobalRotate(m_pPlane->GetGlobalDirection(), m_pFloating->GetRoll());
    m_RootEntity.IncGlobalPosition(OrvexVector3f(0.0f, 0.0f, m_pFloating->GetDisplacement()));
    if (const IPlaneEngine* pEngine = m_pPlane->GetEngine())
    {
        const float v = m_pPlane->IsDestroyed() ? 0.0f : pEngine->GetSpeed();
        const float g = PropellerTarget(v, pEngine->GetMinSpeed(), pEngine->GetMaxSpeed());
        // Sets the speed at once, without the acceleration limit, so a plane put back into play
        // does not show its propellers running up.
        for (SPropellerState& state : m_Propellers)
            state.m_fSpeed = g;
    }
}

void CPlaneShapeModel_XPW::SetVisible(bool bVisible)
{
    if (bVisible == m_bVisible)
        return;
    m_bVisible = bVisible;
    // Just the current level is switched; the others are hidden already, and SetLOD applies
    // m_bVisible when it shows one.
    if (m_iCurrentLOD >= 0)
        m_aLods[m_iCurrentLOD].m_pModel->SetVisible(bVisible);
    // A hidden plane's trails stop being drawn (one more station leaves them where they are);
    // shown again, they restart.
    constexpr float HIDDEN_TRAIL_STEP = 0.1f; // s
    for (CVaporTrailComponent* pComponent : m_TrailComponents)
        if (CVaporTrail* pTrail = pComponent ? pComponent->GetTrail() : nullptr)
        {
            pTrail->m_bVisible = bVisible;
            if (bVisible)
                pTrail->Break();
            else
                pTrail->Emit(HIDDEN_TRAIL_STEP);
        }
    if (m_pDamage)
        m_pDamage->SetEnabled(bVisible);
}

bool CPlaneShapeModel_XPW::WasVisible() const
{
    // False while no level is chosen, which makes UpdateTransform take the plane's orientation
    // without lag.
    return m_iCurrentLOD >= 0 && m_aLods[m_iCurrentLOD].m_pModel->WasVisible();
}

void CPlaneShapeModel_XPW::GetBoundingBox(OrvexVector3f& vMin, OrvexVector3f& vMax) const
{
    // A minimum above the maximum marks an empty box; the default box is used then and when there
    // is no low model. The box is relative to the plane's origin, and IsOnScreen moves it into the
    // world.
    if (m_pLowModel && m_pLowModel->GetBoundingBox().m_vMin.x <= m_pLowModel->GetBoundingBox().m_vMax.x)
    {
        vMin = m_pLowModel->GetBoundingBox().m_vMin;
        vMax = m_pLowModel->GetBoundingBox().m_vMax;
        return;
    }
    vMin = OrvexVector3f(DEFAULT_BOX_MIN[0], DEFAULT_BOX_MIN[1], DEFAULT_BOX_MIN[2]);
    vMax = OrvexVector3f(DEFAULT_BOX_MAX[0], DEFAULT_BOX_MAX[1], DEFAULT_BOX_MAX[2]);
}

void CPlaneShapeModel_XPW::EnableFloatingEffect() { m_pFloating->Start(); }

void CPlaneShapeModel_XPW::DisableFloatingEffect() { m_pFloating->FadeOut(1.0f, &CPlaneFloatingEffect::SquareCurve); }

float CPlaneShapeModel_XPW::GetFloatingRoll() const { return m_pFloating ? m_pFloating->GetRoll() : 0.0f; }

bool CPlaneShapeModel_XPW::IsFloating() const { return m_pFloating && m_pFloating->GetState() == CPlaneFloatingEffect::RUNNING; }

void CPlaneShapeModel_XPW::SetDecals(int32_t iNoseArt, int32_t iWingArt, int32_t iCockpitArt)
{
    m_aiDecals[0] = iNoseArt;
    m_aiDecals[1] = iWingArt;
    m_aiDecals[2] = iCockpitArt;
    // Hidden levels receive the art too, so it does not change when the level does.
    for (SLodSlot& slot : m_aLods)
        if (slot.m_pModel)
            slot.m_pModel->SetDecals(iNoseArt, iWingArt, iCockpitArt);
}

void CPlaneShapeModel_XPW::ShowSecondaryWeapon(int32_t iWeaponType)
{
    // The load goes to both detailed levels, so it stays in place when the plane switches between
    // them.
    for (int32_t iLevel : {LOD_VERY_HIGH, LOD_HIGH})
        if (CPlaneShapeModel_HighLOD_XPW* pHigh = GetHighModel(iLevel))
            pHigh->AddWeaponAttachments(iWeaponType);
}

void CPlaneShapeModel_XPW::OnPlaneStateChanged(const SPlaneState& state)
{
    // Before a level is chosen there is nothing to switch; SetLOD starts the floating motion
    // itself if the plane flies by then.
    if (m_iCurrentLOD < 0)
        return;
    if (state.m_iState == EPS_CRASHING || state.m_iState == EPS_CRASHED)
        SetEffectsEnabled(false);
    // Leaving flight fades the motion out over one second at whatever level is current; entering
    // flight starts it at the detailed levels alone.
    if (state.m_iPreviousState == EPS_FLYING)
        m_pFloating->FadeOut(1.0f, &CPlaneFloatingEffect::SquareCurve);
    else if (state.m_iState == EPS_FLYING && m_iCurrentLOD != LOD_LOW)
        m_pFloating->Start();
}

void CPlaneShapeModel_XPW::OnEngineChoke(float fDuration)
{
    const int32_t iFamily = m_pPlane ? CBasePlane::GetPlaneFamily(m_pPlane->GetPlaneType()) : -1;
    // Just these two plane families keep the choke time. Update counts it down without stopping at
    // 0, so a value of 0 or less means it has run out.
    if (iFamily == 12 || iFamily == 47)
        m_fChokeTime = fDuration;
}

void CPlaneShapeModel_XPW::PlaceOnPlane()
{
    if (!m_pPlane)
        return;
    // Copies the pose without the lag of UpdateTransform, for the moments when the plane is
    // created or moved elsewhere.
    m_RootEntity.SetPosition(m_pPlane->GetGlobalPosition());
    m_RootEntity.SetOrientation(m_pPlane->GetGlobalOrientation());
}

std::string CPlaneShapeModel_XPW::Describe() const
{
    const auto partsOf = [this](int32_t iLevel) -> std::string {
        const CPlaneShapeModel_HighLOD_XPW* pHigh = GetHighModel(iLevel);
        if (!pHigh)
            return "none";
        return std::to_string(pHigh->GetConfig().m_VisualParts.GetCount()) + " parts";
    };
    int32_t iPropellers = static_cast<int32_t>(m_Propellers.size());
    std::string sLow = m_pRecord ? m_pRecord->m_VisualModel.m_LowLOD.m_sModelFileName.AsChar() : "";
    // Keeps what follows the last slash or backslash, so "Planes\\A.MODEL" becomes "A.MODEL"; a
    // name without either stays whole.
    const size_t uSlash = sLow.find_last_of("/\\");
    if (uSlash != std::string::npos)
        sLow = sLow.substr(uSlash + 1);
    char szText[256];
    // snprintf cuts a longer text at 255 characters and still ends it properly.
    std::snprintf(szText, sizeof(szText), "very high %s, high %s, %d propeller%s, low %s", partsOf(LOD_VERY_HIGH).c_str(),
                  partsOf(LOD_HIGH).c_str(), iPropellers, iPropellers == 1 ? "" : "s", sLow.empty() ? "none" : sLow.c_str());
    return szText;
}

bool CPlaneShapeModel_XPW::IsSurfaceDamaged(int32_t iSurface) const
{
    // The damage effects hold one destroyed flag per damage entry, partners included.
    return m_pDamage && iSurface >= 0 && iSurface < m_pDamage->GetSurfaceCount() && m_pDamage->IsSurfaceDestroyed(iSurface);
}

void CPlaneShapeModel_XPW::CountAnimatedBones(int32_t& iControlSurfaces, int32_t& iLegs) const
{
    // The results are totals over both detailed levels, the whole model and the remaining divided
    // parts, so a control surface driven in three of these models counts three times. The outputs
    // are cleared first and their former values do not matter.
    iControlSurfaces = 0;
    iLegs = 0;
    const auto count = [&](const CPlaneBoneAnimation& bones) {
        iControlSurfaces += bones.GetDrivenControlSurfaceCount();
        iLegs += bones.GetDrivenLegCount();
    };
    for (int32_t iLevel : {LOD_VERY_HIGH, LOD_HIGH})
        if (const CPlaneShapeModel_HighLOD_XPW* pHigh = GetHighModel(iLevel))
        {
            count(pHigh->GetWholeModel()->GetBones());
            if (const CPlaneShapeModel_HighLOD_Divided_XPW* pDivided = pHigh->GetDividedModel())
                for (int32_t i = 0; i < pDivided->GetPartSlotCount(); ++i)
                    if (const CPlaneShapeModel_HighLOD_Divided_XPW::CPart* pPart = pDivided->GetPart(i))
                        count(pPart->GetBones());
        }
}
