/*
 * Hands targets to turret controllers by moving them between three work lists. Update walks
 * m_vWaiting by index and calls Serve, which tests players and planes with IsCandidate; failures
 * go to m_vStillWaiting, newcomers and those over the frame's limit to m_vNext, and both are
 * joined into the next m_vWaiting. While m_bUpdating is set, AddWaiting and RemoveWaiting leave
 * the positions in the walked list alone, so calls made during a round cannot shift it. m_vKnown
 * keeps controllers after their wait ends, so each must be forgotten before it is deleted: the
 * destructor still calls through these pointers.
 */
#include "Game/Controllers/AI/MasterTurretAI.h"

#include "Game/Controllers/AI/AITurretController.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/BaseTurret.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"

#include <algorithm>
#include <cstdio>

namespace
{
// The living masters, the newest last (one per mission; a second only while missions overlap).
std::vector<CMasterTurretAI*>& MasterTurretInstances()
{
    static std::vector<CMasterTurretAI*> s_vMasters;
    return s_vMasters;
}

// Takes the controller out of the list, the last entry moving into its place.
void MasterTurretErase(std::vector<CAITurretController*>& vList, const CAITurretController* pController)
{
    auto it = std::find(vList.begin(), vList.end(), pController);
    if (it == vList.end())
        return;
    *it = vList.back();
    // Taking B out of A, B, C, D leaves A, D, C. Removing one match is enough because AddWaiting
    // refuses a controller that is already listed.
    vList.pop_back();
}
} // namespace

CMasterTurretAI::CMasterTurretAI(IObjectAccess* pObjects) : m_pObjects(pObjects)
{
    m_vWaiting.reserve(LIST_CAPACITY);
    m_vStillWaiting.reserve(LIST_CAPACITY);
    m_vNext.reserve(LIST_CAPACITY);
    MasterTurretInstances().push_back(this);
}

CMasterTurretAI::~CMasterTurretAI()
{
    std::vector<CMasterTurretAI*>& vMasters = MasterTurretInstances();
    vMasters.erase(std::remove(vMasters.begin(), vMasters.end(), this), vMasters.end());
    // Only links to this master are cut; a controller since listed by another master keeps its
    // link.
    for (CAITurretController* pController : m_vKnown)
        if (pController->GetListedBy() == this)
            pController->SetListedBy(nullptr);
}

CMasterTurretAI* CMasterTurretAI::GetInstance()
{
    const std::vector<CMasterTurretAI*>& vMasters = MasterTurretInstances();
    return vMasters.empty() ? nullptr : vMasters.back();
}

// Goes through all masters because a controller listed by the newest may still stand in an older
// one's m_vKnown.
void CMasterTurretAI::ForgetEverywhere(CAITurretController* pController)
{
    for (CMasterTurretAI* pMaster : MasterTurretInstances())
        pMaster->Forget(pController);
}

bool CMasterTurretAI::IsWaiting(const CAITurretController* pController) const
{
    auto has = [pController](const std::vector<CAITurretController*>& vList) {
        return std::find(vList.begin(), vList.end(), pController) != vList.end();
    };
    return pController && (has(m_vWaiting) || has(m_vStillWaiting) || has(m_vNext));
}

size_t CMasterTurretAI::GetWaitingCount() const
{
    // Entries that RemoveWaiting nulled during a round still take up room in the vector, so they
    // are not counted.
    return static_cast<size_t>(std::count_if(m_vWaiting.begin(), m_vWaiting.end(),
                                             [](const CAITurretController* p) { return p != nullptr; })) +
           m_vStillWaiting.size() + m_vNext.size();
}

void CMasterTurretAI::AddWaiting(CAITurretController* pController)
{
    if (!pController || IsWaiting(pController))
        return;
    // During a round a newcomer waits for the next one.
    (m_bUpdating ? m_vNext : m_vWaiting).push_back(pController);
    pController->SetListedBy(this);
    // A controller that waits again after losing its target is already known and must not raise
    // the controller count.
    if (std::find(m_vKnown.begin(), m_vKnown.end(), pController) == m_vKnown.end())
        m_vKnown.push_back(pController);
}

void CMasterTurretAI::RemoveWaiting(CAITurretController* pController)
{
    if (!pController)
        return;
    // Update is indexing this list: moving the last entry into a gap already passed would skip
    // that controller for the round, so the entry is nulled in place.
    if (m_bUpdating)
        std::replace(m_vWaiting.begin(), m_vWaiting.end(), pController, static_cast<CAITurretController*>(nullptr));
    else
        MasterTurretErase(m_vWaiting, pController);
    MasterTurretErase(m_vStillWaiting, pController);
    MasterTurretErase(m_vNext, pController);
    if (pController->GetListedBy() == this)
        pController->SetListedBy(nullptr);
}

void CMasterTurretAI::Forget(CAITurretController* pController)
{
    RemoveWaiting(pController);
    m_vKnown.erase(std::remove(m_vKnown.begin(), m_vKnown.end(), pController), m_vKnown.end());
}

bool CMasterTurretAI::IsCandidate(CAITurretController& controller, CInteractiveObject* pCandidate)
{
    if (!pCandidate || pCandidate->IsDestroyed())
        return false;
    CBaseTurret* pTurret = controller.GetTurret();
    if (!pTurret || pTurret->IsDestroyed())
        return false;
    CInteractiveObject* pOwner = pTurret->GetOwnerObject();
    if (pCandidate == pOwner)
        return false;
    // The owner's side takes precedence; a turret without an owner is judged by its own.
    const int32_t iOwnerSide = pOwner ? pOwner->GetDesc().m_eConflictSide : pTurret->GetDesc().m_eConflictSide;
    if (pCandidate->GetDesc().m_eConflictSide == iOwnerSide)
        return false;
    const auto* pPlane = dynamic_cast<const CBasePlane*>(pCandidate);
    if (!pPlane || pPlane->GetPlaneState().m_iState != EPS_FLYING)
        return false;
    return controller.IsTargetVisible(pCandidate);
}

bool CMasterTurretAI::Serve(CAITurretController& controller, size_t uIndex)
{
    if (!m_pObjects)
        return false;
    for (int32_t k = 0; k < 2; ++k)
    {
        // An odd position tries player 0 then 1, an even one player 1 then 0, so neighbours in the
        // list start with different players.
        const int32_t iPlayer = (uIndex % 2 == 1) ? k : 1 - k;
        CInteractiveObject* pPlayer = m_pObjects->GetPlayerObject(iPlayer);
        // The first accepted candidate decides the result: when SetTarget returns false, no other
        // object is tried this round.
        if (IsCandidate(controller, pPlayer))
            return controller.SetTarget(pPlayer);
    }
    for (CInteractiveObject* pObject = m_pObjects->GetFirstObject(0); pObject; pObject = m_pObjects->GetNextObject(pObject))
        if (IsCandidate(controller, pObject))
            return controller.SetTarget(pObject);
    return false;
}

void CMasterTurretAI::Update(float /*fDt*/)
{
    m_bUpdating = true;
    int32_t n = 0;
    // Entries of controllers that leave during the round are cleared, not moved.
    for (size_t i = 0; i < m_vWaiting.size(); ++i)
    {
        CAITurretController* pController = m_vWaiting[i];
        if (!pController)
            continue;
        // A turret shot to pieces waits no more.
        const CBaseTurret* pTurret = pController->GetTurret();
        // A controller without a turret passes this test, but IsCandidate then refuses everything
        // for it, so it goes on waiting.
        if (pTurret && pTurret->IsDestroyed())
        {
            if (pController->GetListedBy() == this)
                pController->SetListedBy(nullptr);
            continue;
        }
        // With 150 live entries, the first 120 are served and the other 30 open the next round.
        // Nulled entries and destroyed turrets do not use up the limit.
        if (n >= MAX_SERVED_PER_FRAME)
        {
            m_vNext.push_back(pController);
            continue;
        }
        // If the controller was removed while being served, its entry is now null and it must not
        // be listed again.
        if (!Serve(*pController, i) && m_vWaiting[i] == pController)
            m_vStillWaiting.push_back(pController);
        ++n;
    }
    m_bUpdating = false;
    // Those not yet served go ahead of those that found nothing, so a long list cannot starve its
    // tail. The swap then keeps both buffers' capacity for later rounds.
    m_vNext.insert(m_vNext.end(), m_vStillWaiting.begin(), m_vStillWaiting.end());
    m_vStillWaiting.clear();
    m_vWaiting.swap(m_vNext);
    m_vNext.clear();
}

std::string CMasterTurretAI::Describe() const
{
    char szText[160];
    // The fixed text takes 49 characters and four numbers at most 20 each, 129 in all, so the line
    // fits the buffer.
    std::snprintf(szText, sizeof(szText), "turret AI: %zu controllers, %lld engaged, %lld bursts, %lld lost",
                  m_vKnown.size(), static_cast<long long>(m_iEngaged), static_cast<long long>(m_iBursts),
                  static_cast<long long>(m_iLost));
    return std::string(szText);
}
