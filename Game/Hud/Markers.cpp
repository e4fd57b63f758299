#include "Game/Hud/Markers.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"

#include <algorithm>

namespace
{
// The kind of an object that is neither way point, landing place, co-op partner nor wingman:
// indexed by objective + 2 x current target + 4 x enemy.
const int32_t KIND_BY_STATE[8] = {CMarkers::MK_FRIEND,         CMarkers::MK_FRIEND_OBJECTIVE,
                                  CMarkers::MK_FRIEND,         CMarkers::MK_FRIEND_OBJECTIVE,
                                  CMarkers::MK_ENEMY,          CMarkers::MK_ENEMY_OBJECTIVE,
                                  CMarkers::MK_ENEMY_TARGET,   CMarkers::MK_ENEMY_OBJECTIVE_TARGET};
} // namespace

CMarkers::SMarkersConfig::SMarkersConfig()
    : m_aKinds{{true, false, 18}, {true, true, 3},  {false, true, 0}, {true, false, 2}, {true, true, 1},
               {true, true, 3},   {true, true, 1},  {false, false, 4}, {true, true, 3}, {true, true, 3}}
{
}

CMarkers::SMarkersConfig& CMarkers::SMarkersConfig::GetInstance()
{
    static SMarkersConfig s_Config;
    return s_Config;
}

void CMarkers::SMarker::SetKind(int32_t iKind)
{
    m_iKind = iKind;
    const SMarkersConfig::SMarkerKindConfig& config = SMarkersConfig::GetInstance().m_aKinds[iKind];
    m_bBracketOnScreen = config.m_bBracketOnScreen;
    m_bOffscreenVisible = config.m_bOffscreenVisible;
}

CMarkers::CMarkers(int32_t iViewport, IObjectAccess* pObjects) : CBaseHudComponent(iViewport), m_pObjects(pObjects)
{
    m_Markers.reserve(13);
    m_Objects.reserve(13);
    m_LastFlags.reserve(13);
}

void CMarkers::Update(float fDt)
{
    UpdateFade(fDt);
    for (size_t i = 0; i < m_Markers.size() && i < m_Objects.size(); ++i)
        UpdateMarker(i, false);
}

void CMarkers::AddObject(int32_t iPlayer, CInteractiveObject* pObject, bool bFlag)
{
    if (!pObject)
        return;
    if (pObject != m_pPlayerPlane)
    {
        if (iPlayer == 0 || iPlayer == 1)
            pObject->SetEffectFlag(iPlayer, bFlag ? 1 : 0);
        if (FindObject(pObject) < 0)
            m_Objects.push_back(pObject);
    }
    while (m_Markers.size() < m_Objects.size())
    {
        m_Markers.emplace_back();
        m_LastFlags.push_back(0);
    }
}

void CMarkers::AppendObject(CInteractiveObject* pObject)
{
    if (pObject)
        m_Objects.push_back(pObject);
}

void CMarkers::RemoveAt(size_t i)
{
    // The last entry with a marker takes the freed place, in all three lists alike; the place
    // it leaves in the object list goes to the last object, which may still wait for its marker.
    if (i < m_Markers.size())
    {
        const size_t iLastMarked = m_Markers.size() - 1;
        m_LastFlags[i] = m_LastFlags[iLastMarked];
        m_LastFlags.pop_back();
        m_Markers[i] = m_Markers[iLastMarked];
        m_Markers.pop_back();
        m_Objects[i] = m_Objects[iLastMarked];
        i = iLastMarked;
    }
    m_Objects[i] = m_Objects.back();
    m_Objects.pop_back();
}

void CMarkers::RemoveObject(CInteractiveObject* pObject)
{
    const int32_t i = FindObject(pObject);
    if (i >= 0)
        RemoveAt(static_cast<size_t>(i));
}

void CMarkers::SetPlayerPlane(CInteractiveObject* pPlane)
{
    m_pPlayerPlane = pPlane;
    m_iPlayerSide = pPlane ? pPlane->GetDesc().m_eConflictSide : 0;
    for (int32_t i = FindObject(pPlane); pPlane && i >= 0; i = FindObject(pPlane))
        RemoveAt(static_cast<size_t>(i));
}

void CMarkers::SetOffscreenVisible(bool bVisible, const CInteractiveObject* pObject)
{
    const int32_t i = FindObject(pObject);
    if (i >= 0 && static_cast<size_t>(i) < m_Markers.size())
        m_Markers[static_cast<size_t>(i)].m_bOffscreenVisible = bVisible;
}

void CMarkers::SetKindOffscreenVisible(bool bVisible, int32_t iKind)
{
    if (iKind < 0 || iKind >= MK_COUNT)
        return;
    for (SMarker& marker : m_Markers)
        if (marker.m_iKind == iKind)
            marker.m_bOffscreenVisible = bVisible;
    SMarkersConfig::GetInstance().m_aKinds[iKind].m_bOffscreenVisible = bVisible;
}

int32_t CMarkers::FindObject(const CInteractiveObject* pObject) const
{
    const auto it = std::find(m_Objects.begin(), m_Objects.end(), pObject);
    return it == m_Objects.end() ? -1 : static_cast<int32_t>(it - m_Objects.begin());
}

int32_t CMarkers::GetMarkerKind(const CInteractiveObject* pObject) const
{
    const int32_t i = FindObject(pObject);
    return (i >= 0 && static_cast<size_t>(i) < m_Markers.size()) ? m_Markers[static_cast<size_t>(i)].m_iKind : -1;
}

bool CMarkers::IsMarkerShown(const CInteractiveObject* pObject) const
{
    const int32_t i = FindObject(pObject);
    return i >= 0 && static_cast<size_t>(i) < m_Markers.size() && m_Markers[static_cast<size_t>(i)].m_bShown;
}

bool CMarkers::IsOffscreenVisible(const CInteractiveObject* pObject) const
{
    const int32_t i = FindObject(pObject);
    return i >= 0 && static_cast<size_t>(i) < m_Markers.size() &&
           m_Markers[static_cast<size_t>(i)].m_bOffscreenVisible;
}

void CMarkers::UpdateMarker(size_t i, bool bForce)
{
    const CInteractiveObject* pObject = m_Objects[i];
    const uint32_t uFlags = pObject->GetDesc().m_uFlags;
    if (uFlags == m_LastFlags[i] && !bForce)
        return;
    m_LastFlags[i] = uFlags;
    SMarker& marker = m_Markers[i];
    marker.m_bShown = (uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE) != 0;
    if (!marker.m_bShown)
        return;
    const SInteractiveObjectDesc& desc = pObject->GetDesc();
    const bool bEnemy = desc.m_eConflictSide != m_iPlayerSide;
    const int32_t iObjective = (uFlags & SInteractiveObjectDesc::FLAG_OBJECTIVE) ? 1 : 0;
    if (desc.m_eObjectType == EOT_WAYPOINT)
        marker.SetKind(MK_WAYPOINT);
    else if (desc.m_eObjectType == EOT_LANDINGPLACE)
        marker.SetKind(MK_LANDING_PLACE);
    else if (desc.m_eObjectType == EOT_PLANE && !bEnemy && desc.m_iPlayer != 0)
        marker.SetKind(MK_COOP_PLAYER);
    else if (desc.m_eObjectType == EOT_PLANE && !bEnemy && m_pObjects && m_pObjects->GetWingmenGroup() &&
             desc.m_pGroup == m_pObjects->GetWingmenGroup())
        marker.SetKind(MK_WINGMAN);
    else
        marker.SetKind(KIND_BY_STATE[iObjective + 4 * (bEnemy ? 1 : 0)]); // no current target yet
}

void CMarkers::BuildTargetList(const OrvexVector3f& vEye, const OrvexVector3f& vForward, bool bIncludePlayerControlled)
{
    m_Targets.clear();
    const float fForwardLength2 = vForward.LengthSquared();
    if (!(fForwardLength2 > 0.0f))
        return;
    for (size_t i = 0; i < m_Markers.size() && i < m_Objects.size(); ++i)
    {
        CInteractiveObject* pObject = m_Objects[i];
        if (!pObject || pObject == m_pPlayerPlane)
            continue;
        const SInteractiveObjectDesc& desc = pObject->GetDesc();
        if ((desc.m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE) == 0 || desc.m_bDestroyed || !desc.m_bEnabled)
            continue;
        // Places to fly to are marked, not targeted.
        if (desc.m_eObjectType == EOT_WAYPOINT || desc.m_eObjectType == EOT_LANDINGPLACE ||
            desc.m_eObjectType == EOT_RACEPOINT)
            continue;
        const bool bPlayerControlled = desc.m_iPlayer != 0;
        if (desc.m_eConflictSide == m_iPlayerSide && !(bIncludePlayerControlled && bPlayerControlled))
            continue;
        const OrvexVector3f vTo = pObject->GetGlobalPosition() - vEye;
        const float fAlong = vTo.Dot(vForward);
        if (!(fAlong > 0.0f))
            continue; // behind the eye: not on the screen
        // tan^2 of the angle off the forward axis: |to|^2 |f|^2 / (to.f)^2 - 1
        const float fTan2 = vTo.LengthSquared() * fForwardLength2 / (fAlong * fAlong) - 1.0f;
        m_Targets.push_back({pObject, fTan2 > 0.0f ? fTan2 : 0.0f});
    }
    std::stable_sort(m_Targets.begin(), m_Targets.end(),
                     [](const STarget& a, const STarget& b) { return a.m_fScreenDistance2 < b.m_fScreenDistance2; });
}

CInteractiveObject* CMarkers::GetBestTarget(bool bPreferMarked, const CInteractiveObject* pCurrent) const
{
    if (m_Targets.empty())
        return nullptr;
    CInteractiveObject* pBest = m_Targets.front().m_pObject;
    if (bPreferMarked)
        for (const STarget& target : m_Targets)
            if (target.m_pObject->GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_OBJECTIVE)
            {
                pBest = target.m_pObject;
                break;
            }
    if (pCurrent && pBest == pCurrent)
        return GetNextTarget(pCurrent);
    return pBest;
}

CInteractiveObject* CMarkers::GetNextTarget(const CInteractiveObject* pPrevious) const
{
    if (m_Targets.empty())
        return nullptr;
    size_t iPrevious = m_Targets.size();
    for (size_t i = 0; i < m_Targets.size(); ++i)
        if (m_Targets[i].m_pObject == pPrevious)
            iPrevious = i;
    if (iPrevious == m_Targets.size())
        return m_Targets.front().m_pObject;
    // The list is ordered; the next entry is the nearest one farther out, the first wraps round.
    return m_Targets[(iPrevious + 1) % m_Targets.size()].m_pObject;
}
