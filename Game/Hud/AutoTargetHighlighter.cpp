/*
 * Holds one highlighted object and keeps two handlers informed: the target handler hears of it
 * from SetTarget, the highlight handler gets an aim point from Update. OnTargetHit may pick a
 * target by itself through SetTarget. SetTarget restarts m_fSinceChange, Update advances it and
 * OnTargetHit waits on it.
 */
#include "Game/Hud/AutoTargetHighlighter.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"

void CAutoTargetHighlighter::SendNoTarget()
{
    m_Info = SHighlightInfo();
    m_Info.m_bNoTarget = true;
    m_HighlightEvent.Call(&m_Info);
}

void CAutoTargetHighlighter::SetTarget(CInteractiveObject* pTarget)
{
    // Compares with the old target, so it must come before the assignment below; null after null
    // sends nothing.
    if (m_pTarget && !pTarget)
        SendNoTarget();
    if (pTarget != m_pTarget)
        m_fSinceChange = 0.0f;
    m_TargetEvent.Call(pTarget);
    m_pTarget = pTarget;
}

void CAutoTargetHighlighter::OnTargetHit(CInteractiveObject* pObject)
{
    if (!pObject || !m_pPlane || m_pTarget || m_fSinceChange <= HIT_COOL_DOWN)
        return;
    const SInteractiveObjectDesc& desc = pObject->GetDesc();
    if (desc.m_bDestroyed || !desc.m_bEnabled || (desc.m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE) == 0 ||
        desc.m_eConflictSide == m_pPlane->GetDesc().m_eConflictSide)
        return;
    SetTarget(pObject);
}

void CAutoTargetHighlighter::Update(float fDt)
{
    m_fSinceChange += fDt;
    if (!m_pPlane || !m_pTarget)
        return;
    const SInteractiveObjectDesc& desc = m_pTarget->GetDesc();
    if (desc.m_bDestroyed || !desc.m_bEnabled || desc.m_eConflictSide == m_pPlane->GetDesc().m_eConflictSide)
    {
        // The target stays set, so this repeats each Update and hits cannot choose another object
        // meanwhile.
        SendNoTarget();
        return;
    }
    m_Info = SHighlightInfo();
    m_Info.m_vPoint = m_pTarget->GetGlobalPosition();
    if (desc.m_eObjectType == EOT_PLANE)
        m_Info.m_vPoint = ComputeAimPointForWeapon(*m_pPlane, *static_cast<CBasePlane*>(m_pTarget));
    m_HighlightEvent.Call(&m_Info);
}
