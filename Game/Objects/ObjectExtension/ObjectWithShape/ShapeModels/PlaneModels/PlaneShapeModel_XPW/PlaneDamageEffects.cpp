/*
 * Derives a plane's visible damage from the health of its parts: destroyed skin surfaces with
 * their burst, and smoke on damaged parts, destroyed surfaces and engines. The constructor files
 * the record's particle points into lists by part, surface or visual part, and the updates create,
 * adjust or delete one particle per point. UpdateSurfaces sets the destroyed flags that
 * UpdateSmoke reads, so it has to run first for both to agree in one frame. A particle belongs to
 * its entry until it is released with a torn-off part; the handlers then drop the pointer without
 * deleting. The model must outlive this object.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneDamageEffects.h"

#include "Game/Controllers/PlaneEngines/PlaneEngine.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/AttachableParticle.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_Lod_XPW.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>
#include <string>

float CPlaneDamageEffects::PartSmokeIntensity(float fMinHP, float fMaxHP, float fHealthRatio)
{
    // Smoke starts as health falls below fMinHP and is full at fMaxHP, so fMinHP is meant to be
    // the higher bound. With 0.6 and 0.2, a health of 0.4 gives 0.2 / 0.4 = 0.5.
    const float fSpan = fMinHP - fMaxHP;
    // Equal bounds: full smoke below them, none at or above.
    if (fSpan == 0.0f)
        return fHealthRatio < fMinHP ? 1.0f : 0.0f;
    return std::clamp((fMinHP - fHealthRatio) / fSpan, 0.0f, 1.0f);
}

int32_t CPlaneDamageEffects::PartnerOf(int32_t iSurface, int32_t iSurfaceCount)
{
    if (iSurface < 0 || iSurface > 3)
        return -1;
    // Pairs 0 with 3 and 1 with 2. With three surfaces, 0 has no partner because 3 is not below
    // the count, while 1 and 2 still pair.
    const int32_t iPartner = 3 - iSurface;
    return iPartner < iSurfaceCount ? iPartner : -1;
}

CPlaneDamageEffects::CPlaneDamageEffects(CPlaneShapeModel_XPW* pModel) : m_pModel(pModel)
{
    const SBasePlaneConfig* pRecord = pModel->GetRecord();
    // Without a record the lists stay empty, and both updates return early on the same test.
    if (!pRecord)
        return;
    const SVisualModelConfig& visual = pRecord->m_VisualModel;
    const SHighLODConfig& veryHigh = visual.m_aHighLODs[0];
    const int32_t iPhysical = pRecord->m_PhysicalElements.GetCount();
    const std::string sRecord =
        "plane record " + std::to_string(pModel->GetPlane() ? pModel->GetPlane()->GetPlaneType() : -1);
    if (veryHigh.m_bPresent)
        for (int i = 0; i < veryHigh.m_SurfaceDamage.GetCount(); ++i)
        {
            SSurface surface;
            const CVectorSimple<int32_t>& parts = veryHigh.m_SurfaceDamage[i].m_DependingPhysicalParts;
            for (int j = 0; j < parts.GetCount(); ++j)
                if (parts[j] >= 0 && parts[j] < iPhysical)
                    surface.m_DependingParts.push_back(parts[j]);
                else
                    ORVEX_REPORT_BAD_INPUT("CPlaneDamageEffects", sRecord.c_str(),
                                           "damage surface %d depends on physical part %d of %d; left out", i, parts[j],
                                           iPhysical);
            // Added even when its part indices were dropped, so that surface numbers keep matching
            // the record. A surface left with no parts keeps a health product of 1.
            m_Surfaces.push_back(surface);
        }
    // Every point of a group into the list its index names.
    const auto fill = [&](std::vector<TList>& lists, size_t uLists, int32_t iGroup, const char* szWhat,
                          int32_t SParticlePointConfig::*pIndex) {
        // Sized in full even where no point names a slot, so a list can be indexed directly by
        // part, surface or visual part. pIndex picks the field of the point that does the naming.
        lists.assign(uLists, TList());
        const CVectorSimple<SParticlePointConfig>& points = visual.m_aParticlePoints[iGroup];
        for (int k = 0; k < points.GetCount(); ++k)
        {
            const int32_t i = points[k].*pIndex;
            // The entry keeps the number k and not a pointer; Point looks it up again, so an entry
            // must be read with the group it was filed from.
            if (i >= 0 && static_cast<size_t>(i) < uLists)
                lists[static_cast<size_t>(i)].push_back({k, nullptr});
            else
                ORVEX_REPORT_BAD_INPUT("CPlaneDamageEffects", sRecord.c_str(),
                                       "%s point %d names %d of %d; no smoke there", szWhat, k, i,
                                       static_cast<int>(uLists));
        }
    };
    // Part smoke depends on the physical elements alone, so it is filled even when the very-high
    // record is absent; the other two groups take their sizes from that record.
    fill(m_PartSmoke, static_cast<size_t>(iPhysical), EPPG_SMOKEPART, "SMOKEPART",
         &SParticlePointConfig::m_iPhysicalElementIdx);
    if (veryHigh.m_bPresent)
    {
        // Has to follow the loop that fills m_Surfaces, because it takes its size; UpdateSmoke
        // indexes both with the same number.
        fill(m_SurfaceSmoke, m_Surfaces.size(), EPPG_SMOKESURFACE, "SMOKESURFACE", &SParticlePointConfig::m_iSurfaceIndex);
        fill(m_EngineSmoke, static_cast<size_t>(veryHigh.m_VisualParts.GetCount()), EPPG_ENGINESMOKE, "ENGINESMOKE",
             &SParticlePointConfig::m_iVisualPartIdx);
    }
}

CPlaneDamageEffects::~CPlaneDamageEffects()
{
    // Released particles have left their entries and are not deleted here. DeleteSmoke calls the
    // model, which therefore has to be alive still.
    for (std::vector<TList>* pLists : {&m_PartSmoke, &m_SurfaceSmoke, &m_EngineSmoke})
        for (TList& list : *pLists)
            for (SEntry& entry : list)
                DeleteSmoke(entry);
}

const SParticlePointConfig& CPlaneDamageEffects::Point(int32_t iGroup, int32_t k) const
{
    return m_pModel->GetRecord()->m_VisualModel.m_aParticlePoints[iGroup][k];
}

bool CPlaneDamageEffects::InRange(const SParticlePointConfig& point) const
{
    const int32_t L = m_pModel->GetFrameLOD();
    // Both ends count: a point for levels 0 to 1 shows at 0 and 1 but not at 2.
    return point.m_iMinLodLevel <= L && L <= point.m_iMaxLodLevel;
}

float CPlaneDamageEffects::HealthRatio(int32_t iPart, bool bLowest) const
{
    const CBasePlane* pPlane = m_pModel->GetPlane();
    // No plane or an unknown part counts as undamaged, not as an error.
    if (!pPlane || iPart < 0 || iPart >= pPlane->GetConstPhysicalState().GetCount())
        return 1.0f;
    const CPhysicalPartInfo& part = pPlane->GetConstPhysicalState()[iPart];
    // A part without hit points has nothing to lose.
    if (!(part.m_fMaxHealth > 0.0f))
        return 1.0f;
    // Surfaces ask for m_fLowestHealth and part smoke for m_fHealth, so the two can judge the same
    // part differently. A health of 30 out of 120 gives 0.25.
    return (bLowest ? part.m_fLowestHealth : part.m_fHealth) / part.m_fMaxHealth;
}

CExtinguishingAttachableParticle* CPlaneDamageEffects::MakeSmoke(const SParticlePointConfig& point, float fBurnTime,
                                                                 float fScale, THandler pfnReleased, bool bAttachFirst)
{
    // The current LOD must not be negative, which UpdateSmoke checks first. The particle keeps the
    // address of the point, so the record has to stay in memory as long as the particle does, even
    // after its release.
    auto* pSmoke = new CExtinguishingAttachableParticle(m_pModel->GetLODModel(m_pModel->GetCurrentLOD()), &point, fBurnTime);
    ++m_iSmokeMade;
    ++m_pModel->GetTally().m_iSmokeSources;
    if (bAttachFirst)
        m_pModel->AttachComponent(pSmoke);
    pSmoke->SetIntensityScale(fScale);
    // Particles are made paused, so this is what starts the smoke.
    pSmoke->SetPaused(false);
    // The handler has to match the lists the caller stores the particle in, since at release it
    // searches just those.
    pSmoke->GetReleasedEvent().Add(this, pfnReleased);
    if (!bAttachFirst)
        m_pModel->AttachComponent(pSmoke);
    return pSmoke;
}

void CPlaneDamageEffects::DeleteSmoke(SEntry& entry)
{
    if (!entry.m_pParticle)
        return;
    // The model lets go before the delete, or it would be left holding a dead pointer. The null
    // afterwards allows UpdateSmoke to make a new particle.
    m_pModel->DetachComponent(entry.m_pParticle);
    delete entry.m_pParticle;
    entry.m_pParticle = nullptr;
}

void CPlaneDamageEffects::SpawnBurst(int32_t iSurface) const
{
    if (!m_pModel->AreEffectsEnabled())
        return;
    const CVectorSimple<SParticlePointConfig>& points = m_pModel->GetRecord()->m_VisualModel.m_aParticlePoints[EPPG_DESTROYEDSURFACE];
    // A burst is handed to the cache with its lifetime and gets no entry, so nothing here deletes
    // or adjusts it later.
    for (int k = 0; k < points.GetCount(); ++k)
        if (points[k].m_iSurfaceIndex == iSurface && InRange(points[k]))
            if (CParticleCache* pCache = CParticleCache::GetInstance())
                pCache->CreateTemporaryEmitter(points[k].m_sFxType.AsChar(), points[k].m_vPosition, m_pModel->GetModelEntity(),
                                               SURFACE_BURST_TIME);
}

void CPlaneDamageEffects::UpdateSurfaces()
{
    if (m_pModel->GetCurrentLOD() < 0 || !m_pModel->GetRecord())
        return;
    const int32_t iCount = GetSurfaceCount();
    for (int32_t i = 0; i < iCount; ++i)
    {
        SSurface& surface = m_Surfaces[static_cast<size_t>(i)];
        float c = 1.0f;
        // Ratios are multiplied, so damage to several parts adds up: 0.5 and 0.4 give 0.2, and a
        // single part at 0 brings the product to 0.
        for (int32_t iPart : surface.m_DependingParts)
            c *= HealthRatio(iPart, true);
        if (c >= SURFACE_DESTROYED_BELOW)
        {
            // Clearing the flag lets a surface whose health was restored be destroyed, and burst,
            // again.
            surface.m_bDestroyed = false;
            continue;
        }
        const int32_t iPartner = PartnerOf(i, iCount);
        // A surface whose partner is already destroyed holds out until its own product reaches 0.
        // Lower indices go first: if 0 and 3 drop below the limit in the same pass with some
        // health left, 0 is destroyed and 3 waits.
        if (iPartner >= 0 && m_Surfaces[static_cast<size_t>(iPartner)].m_bDestroyed && c > 0.0f)
            continue;
        if (surface.m_bDestroyed)
            continue;
        // From LOD_LOW on the burst is skipped but the flag below is still set, so the burst is
        // not made up for when the level changes.
        if (m_pModel->GetFrameLOD() < CPlaneShapeModel_XPW::LOD_LOW)
            SpawnBurst(i);
        surface.m_bDestroyed = true;
    }
}

void CPlaneDamageEffects::UpdateSmoke()
{
    if (m_pModel->GetCurrentLOD() < 0 || !m_pModel->GetRecord() || !m_pModel->AreEffectsEnabled())
        return;
    const CBasePlane* pPlane = m_pModel->GetPlane();
    const bool bWrecked = pPlane && (pPlane->IsGroundCrashed() || pPlane->IsBrokenUp());
    // Part smoke.
    for (size_t i = 0; i < m_PartSmoke.size(); ++i)
    {
        const float h = HealthRatio(static_cast<int32_t>(i), false);
        for (SEntry& entry : m_PartSmoke[i])
        {
            const SParticlePointConfig& p = Point(EPPG_SMOKEPART, entry.m_iPoint);
            const bool bInRange = InRange(p);
            // There are three outcomes. With fMinHP 0.6, a health of 0.4 makes or adjusts the
            // smoke; a health back at 0.6, or a level out of range, deletes it. A part that is
            // still damaged but gone, or on a wreck, gets no new smoke and keeps what it has
            // unchanged.
            if (p.m_fMinHP > h && m_pModel->IsPartPresent(p.m_iVisualPartIdx) && !bWrecked && bInRange)
            {
                // Also becomes the value the particle fades from if it is released later.
                const float o = PartSmokeIntensity(p.m_fMinHP, p.m_fMaxHP, h);
                if (entry.m_pParticle)
                    entry.m_pParticle->SetIntensityScale(o);
                else
                    entry.m_pParticle = MakeSmoke(p, SMOKE_BURN_TIME + SMOKE_BURN_TIME * RandomUnit(), o,
                                                  &CPlaneDamageEffects::OnPartSmokeReleased, true);
            }
            else if (h >= p.m_fMinHP || !bInRange)
                DeleteSmoke(entry);
        }
    }
    const SBasePlaneConfig* pRecord = m_pModel->GetRecord();
    const SHighLODConfig& veryHigh = pRecord->m_VisualModel.m_aHighLODs[0];
    // The two remaining kinds of smoke were given no lists in this case.
    if (!veryHigh.m_bPresent)
        return;
    // Surface smoke.
    for (size_t s = 0; s < m_SurfaceSmoke.size(); ++s)
        for (SEntry& entry : m_SurfaceSmoke[s])
        {
            const SParticlePointConfig& p = Point(EPPG_SMOKESURFACE, entry.m_iPoint);
            // Covers repair too: once UpdateSurfaces clears the flag, the smoke goes.
            if (!(m_Surfaces[s].m_bDestroyed && InRange(p)))
            {
                DeleteSmoke(entry);
                continue;
            }
            const int32_t iVisual = p.m_iVisualPartIdx;
            // The presence test here is for a physical part, so the point's visual part is
            // translated to its parent. A record without visual parts has the index used as it is,
            // and an index out of range becomes -1.
            const int32_t x = veryHigh.m_VisualParts.GetCount() > 0
                                  ? (iVisual >= 0 && iVisual < veryHigh.m_VisualParts.GetCount()
                                         ? veryHigh.m_VisualParts[iVisual].m_iParentPhysicalPartIdx
                                         : -1)
                                  : iVisual;
            // Presence matters for making alone. Without the test, smoke released with a torn-off
            // part would be replaced at once by new smoke where the part had been.
            if (!entry.m_pParticle && m_pModel->IsPartPresent(x))
                entry.m_pParticle = MakeSmoke(p, SMOKE_BURN_TIME + SMOKE_BURN_TIME * RandomUnit(), 1.0f,
                                              &CPlaneDamageEffects::OnSurfaceSmokeReleased, false);
        }
    // Engine smoke.
    const IPlaneEngine* pEngine = pPlane ? pPlane->GetEngine() : nullptr;
    for (size_t j = 0; j < m_EngineSmoke.size(); ++j)
        for (SEntry& entry : m_EngineSmoke[j])
        {
            const SParticlePointConfig& p = Point(EPPG_ENGINESMOKE, entry.m_iPoint);
            if (!InRange(p))
                DeleteSmoke(entry);
            else if (!entry.m_pParticle &&
                     m_pModel->IsPartPresent(veryHigh.m_VisualParts[static_cast<int>(j)].m_iParentPhysicalPartIdx))
                entry.m_pParticle = MakeSmoke(p, ENGINE_SMOKE_BURN_TIME + ENGINE_SMOKE_BURN_TIME * RandomUnit(),
                                              1.0f, &CPlaneDamageEffects::OnEngineSmokeReleased, false);
            if (!entry.m_pParticle)
                continue;
            // While the engine chokes, the smoke is held paused and restarted on each update, so
            // it begins afresh when the choke time ends; its scale is left as it was.
            if (m_pModel->GetChokeTime() > 0.0f)
            {
                entry.m_pParticle->SetPaused(true);
                entry.m_pParticle->Restart();
                continue;
            }
            entry.m_pParticle->SetPaused(false);
            float fShare = 1.0f;
            // Keeps the division from a zero speed range; in that case, or without an engine, the
            // share stays 1.
            if (pEngine && pEngine->GetMaxSpeed() > pEngine->GetMinSpeed())
                fShare = (pEngine->GetSpeed() - pEngine->GetMinSpeed()) / (pEngine->GetMaxSpeed() - pEngine->GetMinSpeed());
            // For engine points fMinHP is the intensity at the lowest speed and not a health
            // bound. With 0.2 and a speed of 200 between 100 and 300, the scale is 0.2 + 0.8 * 0.5
            // = 0.6.
            entry.m_pParticle->SetIntensityScale(p.m_fMinHP + (1.0f - p.m_fMinHP) * fShare);
        }
}

void CPlaneDamageEffects::OnEffectsSwitched(bool bEnabled)
{
    for (std::vector<TList>* pLists : {&m_PartSmoke, &m_SurfaceSmoke, &m_EngineSmoke})
        for (TList& list : *pLists)
            for (SEntry& entry : list)
                if (entry.m_pParticle)
                {
                    entry.m_pParticle->SetPaused(true);
                    entry.m_pParticle->SetEffectsFlag(bEnabled);
                }
}

void CPlaneDamageEffects::SetEnabled(bool bEnabled)
{
    // A disabled particle loses its emitters but stays in its entry, so UpdateSmoke does not make
    // a second one beside it.
    for (std::vector<TList>* pLists : {&m_PartSmoke, &m_SurfaceSmoke, &m_EngineSmoke})
        for (TList& list : *pLists)
            for (SEntry& entry : list)
                if (entry.m_pParticle)
                    entry.m_pParticle->SetEnabled(bEnabled);
}

CAttachableParticle* CPlaneDamageEffects::GetPartSmoke(int32_t i) const
{
    // Answers for the first point of the part alone. Null can mean a bad index, a part without
    // points, or a first point with no particle at the moment.
    return i >= 0 && static_cast<size_t>(i) < m_PartSmoke.size() && !m_PartSmoke[static_cast<size_t>(i)].empty()
               ? m_PartSmoke[static_cast<size_t>(i)][0].m_pParticle
               : nullptr;
}

CAttachableParticle* CPlaneDamageEffects::GetSurfaceSmoke(int32_t i) const
{
    return i >= 0 && static_cast<size_t>(i) < m_SurfaceSmoke.size() && !m_SurfaceSmoke[static_cast<size_t>(i)].empty()
               ? m_SurfaceSmoke[static_cast<size_t>(i)][0].m_pParticle
               : nullptr;
}

CAttachableParticle* CPlaneDamageEffects::GetEngineSmoke(int32_t i) const
{
    return i >= 0 && static_cast<size_t>(i) < m_EngineSmoke.size() && !m_EngineSmoke[static_cast<size_t>(i)].empty()
               ? m_EngineSmoke[static_cast<size_t>(i)][0].m_pParticle
               : nullptr;
}

int32_t CPlaneDamageEffects::GetSmokeCount() const
{
    int32_t n = 0;
    // Released particles are not counted, as their entries have been cleared.
    for (const std::vector<TList>* pLists : {&m_PartSmoke, &m_SurfaceSmoke, &m_EngineSmoke})
        for (const TList& list : *pLists)
            for (const SEntry& entry : list)
                n += entry.m_pParticle ? 1 : 0;
    return n;
}

bool CPlaneDamageEffects::ForgetReleased(std::vector<TList>& lists, CPlaneShapeModel_XPW::CAttachableComponent* pComponent,
                                         THandler pfnReleased)
{
    // Runs inside the release event itself, so it relies on the event allowing a handler to be
    // removed while it is being raised. The removal matters because the particle can outlive this
    // object.
    pComponent->GetReleasedEvent().Remove(this, pfnReleased);
    for (TList& list : lists)
        for (SEntry& entry : list)
            if (entry.m_pParticle && entry.m_pParticle == pComponent)
            {
                // The torn-off part that carried it owns it from now on.
                entry.m_pParticle = nullptr;
                // The model is told to forget the component, and DeleteSmoke is not used, because
                // the particle goes on burning.
                m_pModel->ForgetComponent(pComponent);
                return true;
            }
    return false;
}

void CPlaneDamageEffects::OnPartSmokeReleased(CPlaneShapeModel_XPW::CAttachableComponent* pComponent)
{
    auto* pParticle = static_cast<CAttachableParticle*>(pComponent);
    pComponent->GetReleasedEvent().Remove(this, &CPlaneDamageEffects::OnPartSmokeReleased);
    // The constructor filed the point under this same index, so one list is searched here and not
    // all of them as in ForgetReleased.
    const int32_t i = pParticle->GetPoint()->m_iPhysicalElementIdx;
    if (i < 0 || static_cast<size_t>(i) >= m_PartSmoke.size())
        return;
    for (SEntry& entry : m_PartSmoke[static_cast<size_t>(i)])
        if (entry.m_pParticle == pParticle)
        {
            entry.m_pParticle = nullptr;
            m_pModel->ForgetComponent(pComponent);
        }
}

void CPlaneDamageEffects::OnSurfaceSmokeReleased(CPlaneShapeModel_XPW::CAttachableComponent* pComponent)
{
    // When no entry holds the particle, it is reported and left alone, with its handler already
    // removed.
    if (!ForgetReleased(m_SurfaceSmoke, pComponent, &CPlaneDamageEffects::OnSurfaceSmokeReleased))
        ORVEX_REPORT("CPlaneDamageEffects::OnSurfaceSmokeReleased", "Can't find surface destroyed particle effect !");
}

void CPlaneDamageEffects::OnEngineSmokeReleased(CPlaneShapeModel_XPW::CAttachableComponent* pComponent)
{
    if (!ForgetReleased(m_EngineSmoke, pComponent, &CPlaneDamageEffects::OnEngineSmokeReleased))
        ORVEX_REPORT("CPlaneDamageEffects::OnEngineSmokeReleased", "Can't find engine smoke particle effect !");
}
