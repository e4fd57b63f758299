/*
 * Builds the HUD components of one viewport and passes calls on to them. Components sit in an
 * array indexed by kind; the constructor creates those whose terrain switch is on and the rest
 * stay null, so every forwarding method tests for null first. The typed getters cast an array slot
 * to its class and rely on AddComponent having put that class there. SetViewport and
 * RemoveFromViewport keep m_bAttached, which decides whether a repeated SetViewport can be
 * skipped.
 */
#include "Game/Hud/PlayerHud.h"

#include "Game/Hud/HudComponents.h"
#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Hud/Markers.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"

// The viewport number and the object access must be set before the loop, because AddComponent
// hands them to the new components.
CPlayerHud::CPlayerHud(int32_t iViewport, IObjectAccess* pObjects) : m_iViewport(iViewport), m_pObjects(pObjects)
{
    ReadViewportSize(iViewport, m_fViewportWidth, m_fViewportHeight);
    for (int32_t iKind = 0; iKind < KINDS; ++iKind)
        if (CBaseHudComponent::IsHudSwitchOn(STerrainInfo::COMMON_HUD_SWITCHES + iKind))
            AddComponent(iKind);
}

// Leaves both sizes at 0 when the engine, the render manager or the viewport is not available, so
// callers get defined values in any case.
void CPlayerHud::ReadViewportSize(int32_t iViewport, float& fWidth, float& fHeight) const
{
    fWidth = 0.0f;
    fHeight = 0.0f;
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (const SScreenViewport* pViewport = pRender ? pRender->GetScreenViewport(iViewport) : nullptr)
    {
        fWidth = pViewport->m_fReferenceWidth;
        fHeight = pViewport->m_fReferenceHeight;
    }
}

void CPlayerHud::AddComponent(int32_t iKind)
{
    // Guards the array index; a bad kind is reported and changes nothing.
    if (iKind < 0 || iKind >= KINDS)
    {
        ORVEX_REPORT("CPlayerHud::AddComponent", "CPlayerHud::AddComponent: %d - no such component\n", iKind);
        return;
    }
    // Adding a kind twice keeps the first component along with its state, and avoids losing the
    // pointer to it.
    if (m_Components[iKind])
        return;
    const int32_t v = m_iViewport;
    IHudComponent* pComponent = nullptr;
    // Each class created here must be the one the getter for the same kind casts to.
    switch (iKind)
    {
    case KIND_CURTAIN: pComponent = new CCurtain(v, 14); break;
    case KIND_CROSSHAIR: pComponent = new CInteractiveCrosshair(v); break;
    case KIND_SPEEDOMETER: pComponent = new CSpeedometer(v); break;
    case KIND_WEAPON_ICON: pComponent = new CWeaponIcon(v); break;
    // Markers are the one kind that also receives the object access given to the constructor.
    case KIND_MARKERS: pComponent = new CMarkers(v, m_pObjects); break;
    case KIND_TARGETING: pComponent = new CTargetingIndicator(32.0f, 4.0f, 16.0f, v); break;
    case KIND_TIMER: pComponent = new CTimer(v); break;
    case KIND_HEALTH_BAR: pComponent = new CHealthBar(v); break;
    case KIND_BLOODSTAINS: pComponent = new CBloodstains(v); break;
    case KIND_VARIABLE_LABEL: pComponent = new CVariableLable(v); break;
    case KIND_DATA_PLACE: pComponent = new CDataPlace(v); break;
    case KIND_DETECTION: pComponent = new CDetectionIndicator(v); break;
    case KIND_SIGNAL: pComponent = new CSignalIndicator(v); break;
    case KIND_DIALOGS: pComponent = new CDialogs; break;
    case KIND_RESPAWN_INFO: pComponent = new CRespawnInfo(v); break;
    case KIND_WINGMAN_ORDERS: pComponent = new CWingmanOrders(1); break;
    case KIND_KILLS: pComponent = new CKillsCounterComponent(v); break;
    case KIND_PLANE_HEALTH: pComponent = new CPlaneHealthIndicator(v); break;
    case KIND_SCORE: pComponent = new CPlayerScoreComponent(v); break;
    case KIND_SCORE_RATE: pComponent = new CPlayerScoreRateComponent(v); break;
    case KIND_SCOREBOARD: pComponent = new CSkyduelScoreboard(v); break;
    case KIND_SURVIVAL_LABEL: pComponent = new CSurvivalFightRespawnReachedLabel(v); break;
    // Takes any kind within range that has no case of its own, so a newly added kind needs a case
    // or it becomes this warning.
    default: pComponent = new CPS3MoveWarning(v); break;
    }
    m_Components[iKind] = pComponent;
}

// Concerns the viewport being drawn, not the one this HUD belongs to: m_iViewport stays as it is
// and only the targeting indicator is told.
void CPlayerHud::SetRenderedViewport(int32_t iViewport)
{
    if (CTargetingIndicator* pIndicator = GetTargetingIndicator())
        pIndicator->SetViewportVisibility(iViewport);
}

// Passes a fade time of 0 to each component; the components stay in the array and can be shown
// again.
void CPlayerHud::HideAllImmediately()
{
    for (IHudComponent* pComponent : m_Components)
        if (pComponent)
            pComponent->Hide(0.0f);
}

// Can be called repeatedly at little cost: the components are only told when something has changed
// or the HUD was detached.
void CPlayerHud::SetViewport(int32_t iViewport)
{
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    ReadViewportSize(iViewport, fWidth, fHeight);
    // The size is compared as well as the number, so a resized viewport under the same number
    // still reaches the components. Exact float comparison is enough because both sides are
    // unmodified copies from ReadViewportSize.
    if (m_bAttached && iViewport == m_iViewport && fWidth == m_fViewportWidth && fHeight == m_fViewportHeight)
        return;
    m_iViewport = iViewport;
    m_fViewportWidth = fWidth;
    m_fViewportHeight = fHeight;
    for (IHudComponent* pComponent : m_Components)
        if (pComponent)
            pComponent->SetViewport(iViewport);
    m_bAttached = true;
}

void CPlayerHud::RemoveFromViewport()
{
    for (IHudComponent* pComponent : m_Components)
        if (pComponent)
            pComponent->RemoveFromViewport();
    // Makes the next SetViewport go through to the components even if the number and size are
    // unchanged.
    m_bAttached = false;
}

void CPlayerHud::ResetPlayerMarkers()
{
    if (CMarkers* pMarkers = GetMarkers())
        pMarkers->ResetPlayerMarkers();
}

// The player is not stored here, so a score or kills component added afterwards needs another call
// to learn of it.
void CPlayerHud::SetPlayer(CPlayer* pPlayer)
{
    if (CPlayerScoreComponent* pScore = GetScore())
        pScore->SetPlayer(pPlayer);
    if (CKillsCounterComponent* pKills = GetKillsCounter())
        pKills->SetPlayer(pPlayer);
}

// Null is allowed and makes the indicator let go of its plane. Like the player, the target is not
// remembered for an indicator added later.
void CPlayerHud::SetPlaneHealthTarget(CInteractiveObject* pObject)
{
    if (CPlaneHealthIndicator* pIndicator = GetPlaneHealthIndicator())
        pIndicator->SetPlane(pObject);
}

// Returns null for a kind that was not created, so callers must test the result. The static_cast
// makes no check at run time.
#define PLAYER_HUD_GETTER(Name, Type, Kind)                                                                        \
    Type* CPlayerHud::Name() const { return static_cast<Type*>(m_Components[Kind]); }
// Each row must pair a kind with the class AddComponent creates for it; a wrong component class
// would still compile and yield a pointer of the wrong type.
PLAYER_HUD_GETTER(GetCurtain, CCurtain, KIND_CURTAIN)
PLAYER_HUD_GETTER(GetCrosshair, CInteractiveCrosshair, KIND_CROSSHAIR)
PLAYER_HUD_GETTER(GetSpeedometer, CSpeedometer, KIND_SPEEDOMETER)
PLAYER_HUD_GETTER(GetWeaponIcon, CWeaponIcon, KIND_WEAPON_ICON)
PLAYER_HUD_GETTER(GetMarkers, CMarkers, KIND_MARKERS)
PLAYER_HUD_GETTER(GetTargetingIndicator, CTargetingIndicator, KIND_TARGETING)
PLAYER_HUD_GETTER(GetTimer, CTimer, KIND_TIMER)
PLAYER_HUD_GETTER(GetHealthBar, CHealthBar, KIND_HEALTH_BAR)
PLAYER_HUD_GETTER(GetBloodstains, CBloodstains, KIND_BLOODSTAINS)
PLAYER_HUD_GETTER(GetVariableLabel, CVariableLable, KIND_VARIABLE_LABEL)
PLAYER_HUD_GETTER(GetDataPlace, CDataPlace, KIND_DATA_PLACE)
PLAYER_HUD_GETTER(GetDetectionIndicator, CDetectionIndicator, KIND_DETECTION)
PLAYER_HUD_GETTER(GetSignalIndicator, CSignalIndicator, KIND_SIGNAL)
PLAYER_HUD_GETTER(GetDialogs, CDialogs, KIND_DIALOGS)
PLAYER_HUD_GETTER(GetRespawnInfo, CRespawnInfo, KIND_RESPAWN_INFO)
PLAYER_HUD_GETTER(GetWingmanOrders, CWingmanOrders, KIND_WINGMAN_ORDERS)
PLAYER_HUD_GETTER(GetKillsCounter, CKillsCounterComponent, KIND_KILLS)
PLAYER_HUD_GETTER(GetPlaneHealthIndicator, CPlaneHealthIndicator, KIND_PLANE_HEALTH)
PLAYER_HUD_GETTER(GetScore, CPlayerScoreComponent, KIND_SCORE)
PLAYER_HUD_GETTER(GetScoreRate, CPlayerScoreRateComponent, KIND_SCORE_RATE)
PLAYER_HUD_GETTER(GetScoreboard, CSkyduelScoreboard, KIND_SCOREBOARD)
PLAYER_HUD_GETTER(GetSurvivalLabel, CSurvivalFightRespawnReachedLabel, KIND_SURVIVAL_LABEL)
#undef PLAYER_HUD_GETTER
