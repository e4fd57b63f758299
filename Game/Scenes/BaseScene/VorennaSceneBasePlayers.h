// The players layer of the mission scene: the mission's one or two local players, which
// viewport shows whom, the players' suspend and resume requests and their crashed planes. Its
// Init runs the game-objects layer's first and then makes the players; its DeInit deletes
// them and runs the game-objects layer's last. Each frame the players advance unless the game
// is paused, and the world's speed dust is handed the players' views (screen k shows player
// k - 1). Each player slot keeps its player's kill effect beside it. A suspended player
// holds the common HUD's paused view, one pause of the goals and one of the dialogue; the
// players' HUDs come with the players' own work.
// Main thread only.
#pragma once

class CPlayerHud;
class CStatistics;
class CTargetingIndicator;

#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Game/Scenes/BaseScene/VorennaSceneBaseGameObjects.h"
#include "Game/World/Dust/DustManager.h"

#include <cstdint>
#include <string>
#include <vector>

class CKillEffect;
class CPlayer;

class CVorennaSceneBasePlayers : public CVorennaSceneBaseGameObjects
{
public:
    static constexpr int32_t PLAYER_SLOTS = 2;
    // Viewports are numbered from 1; entry 0 of the map is unused.
    static constexpr int32_t VIEWPORT_SLOTS = 3;
    // The failure text a crashed plane gives the mission.
    static constexpr const char* PLANE_CRASH_FAILURE = "STR_FAIL_Plane_Crash";
    // s before the mission ends after a crash
    static constexpr float PLANE_CRASH_DELAY = 0.1f;
    // The gap between the plane "Player" and the first plane in formation behind it.
    static constexpr float FORMATION_GAP = 15.0f;

    using CVorennaSceneBaseGameObjects::CVorennaSceneBaseGameObjects;
    ~CVorennaSceneBasePlayers() override;

    // The game-objects layer's Init, then player i in viewport 1 for each of the players.
    void Init() override;
    // The players deleted, then the game-objects layer's DeInit.
    void DeInit() override;
    // The speed dust handed the players' views, the game-objects layer's step, then each player
    // and its kill effect unless the game is paused.
    void OnNextFrame(float fDt) override;
    // The game-objects layer's render step, then the viewport's player.
    void Render(int32_t iScreenIndex) override;

    // A new player i shown in viewport v, its events bound to this scene, with its kill effect;
    // player 0 takes the plane registered for it, or the "Player" plane, and starts with a cut
    // to the terrain's start camera, else to the camera named like its plane. A slot that holds
    // a player is refused.
    virtual void CreatePlayer(int32_t iPlayer, int32_t iViewport);
    // The one-argument operation after CreatePlayer; empty.
    virtual void OnPlayerCreated(int32_t /*iPlayer*/) {}
    // Assigning shows player i in viewport v (created when missing) and activates it and its
    // object; unassigning deactivates it (the viewport map is kept).
    virtual void AssignPlayerToViewport(int32_t iPlayer, int32_t iViewport, bool bAssign);
    virtual void SuspendPlayerEffects(int iPlayer);
    // During a cinematic only remembers the player (the cinematic's end replays it);
    // otherwise pauses the player.
    virtual void SuspendPlayer(int iPlayer);
    virtual void ResumePlayer(int iPlayer);
    // Fails the mission, except in survival, where nothing ends it here.
    virtual void OnPlayerPlaneCrashed(int iPlayer);

    // The first free player slot gets a player without viewport, active, with its events bound
    // and nothing more (no camera, no kill effect); -1 when both hold one.
    int32_t AddPlayer();
    // The plane a game mode registered for the player (null in a campaign mission).
    void SetPlayerPlane(int32_t iPlayer, CBasePlane* pPlane);
    CBasePlane* GetPlayerPlane(int32_t iPlayer) const;
    // A plane a game mode hands the scene: registered with the scene's planes and owned by the
    // scene, which deletes it at its end.
    void AddPlayerPlane(CBasePlane* pPlane);
    // A new plane for player i, a copy of the source plane: its type, its description (named
    // "Player<i + 1>", whole, marked, flown by player i + 1), the source's kinds of weapon and
    // self-repair; placed in formation behind "Player", put in "root", registered and owned by
    // the scene, and marked on every player's HUD. It becomes player i's registered plane. Null
    // without a source plane or for an index that is no player slot.
    CBasePlane* CreatePlayerPlaneFrom(int32_t iPlayer, const CBasePlane* pSource);
    // Player i's registered plane in formation behind the plane "Player": 15 behind it plus i
    // of its lengths, every odd player one wingspan to its left and every even one (but each
    // third) one to its right, on its heading and at its speed (no more than the plane's own
    // top speed). Nothing without either plane.
    void PlacePlayerPlane(int32_t iPlayer);
    // The planes handed to the scene, in the order they came.
    const std::vector<CBasePlane*>& GetExtraPlanes() const { return m_vExtraPlanes; }

    // Player i, or null (any index other than 0 and 1 included).
    CPlayer* GetScenePlayer(int32_t iPlayer) const;
    // The player viewport v shows; -1 for none or a viewport outside 0 .. 2.
    int32_t GetViewportPlayer(int32_t iViewport) const;
    int32_t GetPendingSuspendedPlayer() const { return m_iPendingSuspendedPlayer; }
    // "players of <scene>: player 0 flies <plane> (control owner 1), on camera <camera>, with
    // its kill effect; N planes flown by their AI pilots", as the run log says it once the
    // players are made (the camera only while the player is shown a scene camera).
    // "hud status of player N: ...": what the player's HUD shows at the end (score and its popups,
    // kills, stars, plane health).
    static std::string DescribeHudStatus(int32_t iPlayer, const CPlayerHud* pHud);
    // "markers of player N: N objects, N frames on screen, N frames as edge arrows, N target
    // changes" and, on a line of its own, "crosshair of player N: N frames drawn, N in the
    // aiming view; speedometer top N; weapon icon N releases, N reloads".
    static std::string DescribeHudTargeting(int32_t iPlayer, const CPlayerHud* pHud);
    // "targeting indicator of player N: bomb marker N frames, torpedo line N frames; N bombs
    // dropped, N torpedoes launched": the updates the indicator showed each, and the player's
    // drops by the mission's statistics (none without them).
    static std::string DescribeTargetingIndicator(int32_t iPlayer, const CTargetingIndicator* pIndicator,
                                                  const CStatistics* pStatistics);
    std::string DescribePlayers() const;
    // "hud of <scene>: common HUD N components, player 0 HUD N components on viewport 1, font
    // <font 0's file>", as the run log says it at the mission's start.
    std::string DescribeHuds() const;
    // The kill effect of player slot i, made and deleted with its player; null for an empty slot.
    CKillEffect* GetKillEffect(int32_t iPlayer) const;
    // Whether the index names a player slot (0 or 1).
    static bool IsPlayerSlot(int32_t iPlayer) { return iPlayer >= 0 && iPlayer < PLAYER_SLOTS; }
    // What the speed dust reads of the player of screen s (1-based: player s - 1): its plane's
    // state and speed, which of its views it is shown, and the screen's camera (the plane's own
    // place and heading while the screen has no camera). False without a player flying a plane.
    bool GetDustView(int32_t iScreen, SDustPlayerView& view) const;
    // The views as the world's speed dust asks for them.
    IDustPlayerViews* GetDustViews() { return &m_DustViews; }

protected:
    // The game type the session says (its bits: 1 one player, 2 split screen, 8 survival).
    static int32_t GetSessionGameType();
    void BindPlayerEvents(CPlayer* pPlayer);
    void DeletePlayers();
    // The planes handed to the scene, disabled and then deleted.
    void DeleteExtraPlanes();

    int32_t m_iPendingSuspendedPlayer = -1;

private:
    // The players' views as the speed dust reads them.
    class CDustViews : public IDustPlayerViews
    {
    public:
        explicit CDustViews(const CVorennaSceneBasePlayers& scene) : m_Scene(scene) {}
        bool GetPlayerView(int32_t iScreen, SDustPlayerView& view) override { return m_Scene.GetDustView(iScreen, view); }

    private:
        const CVorennaSceneBasePlayers& m_Scene;
    };
    CDustViews m_DustViews{*this};
    CPlayer* m_apPlayers[PLAYER_SLOTS] = {nullptr, nullptr};        // owned
    CBasePlane* m_apPlayerPlanes[PLAYER_SLOTS] = {nullptr, nullptr}; // registered by a game mode; not owned
    int32_t m_aiViewportMap[VIEWPORT_SLOTS] = {-1, 0, 1};
    CKillEffect* m_apKillEffects[PLAYER_SLOTS] = {nullptr, nullptr}; // owned, beside the players
    std::vector<CBasePlane*> m_vExtraPlanes; // owned: handed to the scene, deleted at its end
};
