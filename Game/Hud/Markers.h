// A player's HUD markers: the objects that have been given a marker, and for each its kind
// (friend, enemy, objective, way point, landing place, co-op partner, wingman) chosen from the
// marker flags scripts set on the object, and whether it shows off screen as an arrow at the
// screen edge. The kinds' off-screen defaults are process-wide and outlive the mission: a
// script that changes a kind's default changes it for later missions too. The player's own
// plane never gets a marker. For the player's targeting the markers rank the targets in view
// by how near the screen's centre their markers stand (BuildTargetList) and answer the best
// and the next one: "next target" walks the objectives outward from the centre, then every
// target outward, then starts again at the nearest.
//
// Each frame every shown marker is placed: an object on screen is framed by a four-piece
// bracket sized from its extent and distance (600 x L / sqrt(d^2) - 10, within 0..400; d^2 held
// above a small minimum) and faded by the distance limits of the physics data, or, for way
// points and landing places, shows its icon; an object off screen turns its icon into an arrow
// on the screen's edge pointing towards it (for the kinds that show off screen). For the
// current target (kept by its object, so removals never make it another one) the lead pointer
// marks where the guns must aim, opaque within the guns' range less 50 and fading out over the
// last 50, and a health bar sized by the distance shows its health. Hardcore mode leaves only
// way points and landing places. Every marker sprite is cut from the 96 x 192 cells of the
// marker atlas (a missing atlas stands in as one cell). Objects are not owned and must outlive
// their listing. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"

#include <memory>
#include <string>

class CInteractiveObject;
class CSprite2D;
class IObjectAccess;

class CMarkers : public CBaseHudComponent
{
public:
    enum EMarkerKind : int32_t
    {
        MK_FRIEND = 0,
        MK_FRIEND_OBJECTIVE = 1,
        MK_WAYPOINT = 2,
        MK_ENEMY = 3,
        MK_ENEMY_TARGET = 4,
        MK_ENEMY_OBJECTIVE = 5,
        MK_ENEMY_OBJECTIVE_TARGET = 6,
        MK_LANDING_PLACE = 7,
        MK_COOP_PLAYER = 8,
        MK_WINGMAN = 9,
        MK_COUNT = 10,
    };

    // The kinds' settings, one instance for the process.
    struct SMarkersConfig
    {
        struct SMarkerKindConfig
        {
            bool m_bBracketOnScreen;
            bool m_bOffscreenVisible;
            int32_t m_iCell; // the kind's cell of the marker atlas
        };
        SMarkerKindConfig m_aKinds[MK_COUNT];
        int32_t m_iLeadPointerCell = 5;
        int32_t m_iCellWidth = 96;   // pixels of one atlas cell
        int32_t m_iCellHeight = 192;

        SMarkersConfig();
        static SMarkersConfig& GetInstance();
    };

    static constexpr const char* ATLAS_TEXTURE = "VorennaProject/UI/Markers/markers_HD.dds";
    static constexpr int32_t MARKER_PRIORITY = 25;
    static constexpr int32_t BRACKET_PRIORITY = 26;
    static constexpr int32_t LEAD_POINTER_PRIORITY = 24;
    static constexpr float HEALTH_BAR_WIDTH = 180.0f;
    static constexpr float HEALTH_BAR_HEIGHT = 20.0f;
    // Squared distances below this count as this: an object at the camera gets a finite bracket.
    static constexpr float MIN_DISTANCE_SQ = 1.0f;

    // The marker atlas as a grid of cells (each count at least 1: a missing atlas is one cell).
    struct SMarkerAtlas
    {
        int32_t m_iColumns = 1;
        int32_t m_iRows = 1;
        int32_t m_iCellWidth = 96;
        int32_t m_iCellHeight = 192;

        // From the texture's size in pixels and the cell size.
        static SMarkerAtlas FromSize(float fWidth, float fHeight, int32_t iCellWidth, int32_t iCellHeight);
        // Corners 0 (u-, v-), 1 (u+, v-), 2 (u-, v+), 3 (u+, v+) of cell (column, row) cut to
        // w x h pixels around its centre.
        void GetCellUV(int32_t iColumn, int32_t iRow, float fW, float fH, float afU[4], float afV[4]) const;
        // Cuts the sprite from cell (iCell, 0) and sizes it to half the pixels in reference units.
        void ApplyCell(CSprite2D* pSprite, int32_t iCell, float fW, float fH) const;
    };

    // A sprite that a mask keeps from being drawn whatever visibility it is given.
    class CMarkerSprite2D : public CSprite2D
    {
    public:
        CMarkerSprite2D();
        // Stores the wish; drawn only while wanted and not masked.
        void SetVisible(bool bVisible) override;
        void SetMasked(bool bMasked);
        bool IsWantedVisible() const { return m_bWantVisible; }
        bool IsMasked() const { return m_bMasked; }

    private:
        bool m_bMasked = false;
        bool m_bWantVisible = true;
    };

    // Four pieces framing an object on screen: a diamond (left, below, right, above) for planes
    // and everything else in the air style, a square of corners for ships, vehicles and
    // buildings.
    struct SBracket
    {
        SBracket(int32_t iScreen, float fWidth, float fHeight);
        ~SBracket();
        SBracket(const SBracket&) = delete;
        SBracket& operator=(const SBracket&) = delete;
        void SetKind(int32_t iKind, bool bAirStyle, const SMarkerAtlas& atlas);
        void Place(float fX, float fY);
        void SetVisible(bool bVisible);
        void SetAlpha(float fAlpha);
        void SetColor(const OrvexColorRGBAf& colour);

        bool m_bAirStyle = true;
        bool m_bVisible = false;
        CSprite2D* m_apCorners[4] = {}; // owned; pieces 1 to 4
        int32_t m_iKind = -1;
        float m_fSize = 0.0f; // half extent, reference units
        OrvexColorRGBAf m_vColor{1.0f, 1.0f, 1.0f, 0.0f};
    };

    // pObjects: the mission's objects (for its wingmen group), may be null; not owned.
    CMarkers(int32_t iViewport, IObjectAccess* pObjects);
    ~CMarkers() override;

    uint32_t GetGroupMask() const override { return HudGroups::MARKERS; }
    // The fade; each listed object whose marker flags changed since its marker was last set
    // gets its marker set again; then every marker is placed (the class comment).
    void Update(float fDt) override;
    void Show(float fFadeTime) override;
    // Also hides the health bar at once.
    void Hide(float fFadeTime) override;
    // The alpha alone: Update applies it to the markers.
    void UpdateFade(float fDt) override;
    void SetViewport(int32_t iViewport) override;
    void RemoveFromViewport() override;
    int32_t CountVisibleSprites() const override;
    // The player's target (null: none); an object without a listing changes nothing.
    void SetTarget(CInteractiveObject* pTarget);
    CInteractiveObject* GetTarget() const { return m_pTarget; }
    // The target's index in the list now, or -1.
    int32_t GetTargetIndex() const { return m_pTarget ? FindObject(m_pTarget) : -1; }
    // The named object's marker shows no health bar (a null name is taken as empty).
    void DisableHealthBarFor(const char* szName) { m_sNoHealthBar = szName ? szName : ""; }
    void HideHealthBar();
    const std::string& GetNoHealthBarName() const { return m_sNoHealthBar; }
    // Unless the object is the player's plane: its per-player flag is set to bFlag and it is
    // listed (once). Every listed object without a marker gets one. A player index other than
    // 0 or 1 sets no per-player flag.
    void AddObject(int32_t iPlayer, CInteractiveObject* pObject, bool bFlag);
    // Lists the object only; its marker comes with the next AddObject.
    void AppendObject(CInteractiveObject* pObject);
    // Takes the object's marker away (nothing when it is not listed).
    void RemoveObject(CInteractiveObject* pObject);
    // The markers of the planes the players fly (a description with a player index) go away;
    // a player's plane is marked again by the next AddObject for it. Called on every player's
    // HUD when a player leaves its viewport.
    void ResetPlayerMarkers();
    // The player's plane (null for none): its side is the player's, its markers go away.
    void SetPlayerPlane(CInteractiveObject* pPlane);
    // The object's marker (when it has one) shows off screen or not.
    void SetOffscreenVisible(bool bVisible, const CInteractiveObject* pObject);
    // Every marker of the kind, and the kind's default for markers that take it later.
    void SetKindOffscreenVisible(bool bVisible, int32_t iKind);

    // Ranks the listed objects whose markers are shown, alive and enabled (not way points,
    // landing places or race points), in front of the eye (position, forward axis), of another
    // side than the player's plane, and, when asked, player-controlled objects of any side, by
    // the squared distance from the screen's centre of the place their marker is drawn at on
    // the view (by the squared tangent of the angle off the forward axis while the view has no
    // camera).
    void BuildTargetList(const OrvexVector3f& vEye, const OrvexVector3f& vForward, bool bIncludePlayerControlled);
    // Starts a new walk: the nearest ranked target (with bPreferMarked, the nearest objective
    // when there is one; the later in the list on a tie); when that is pCurrent, the next one
    // after it. Null: none ranked.
    CInteractiveObject* GetBestTarget(bool bPreferMarked, const CInteractiveObject* pCurrent);
    // The walk's next target: while it is on objectives (from the best on, whatever the best
    // was), the nearest objective farther from the centre than pPrevious (than the last target
    // taken when pPrevious is not ranked); once no objective lies farther, the walk leaves the
    // objectives and takes the nearest target of all, and from then on the nearest target of
    // any kind farther out, with nothing farther the nearest of all. The earlier in the list on
    // a tie. Null: none ranked.
    CInteractiveObject* GetNextTarget(const CInteractiveObject* pPrevious);
    int32_t GetTargetCount() const { return static_cast<int32_t>(m_Targets.size()); }

    int32_t GetObjectCount() const { return static_cast<int32_t>(m_Objects.size()); }
    int32_t GetMarkerCount() const { return static_cast<int32_t>(m_Markers.size()); }
    // The object's index in the list, or -1.
    int32_t FindObject(const CInteractiveObject* pObject) const;
    // The kind of the object's marker; -1 without a marker.
    int32_t GetMarkerKind(const CInteractiveObject* pObject) const;
    // Whether the object's marker is shown (its flags' bit 0 when last set); false without one.
    bool IsMarkerShown(const CInteractiveObject* pObject) const;
    // Whether the object's marker shows off screen; false without a marker.
    bool IsOffscreenVisible(const CInteractiveObject* pObject) const;
    // The lead pointer's alpha: 1 within the gun range less 50 of the player's plane, falling
    // linearly in squared distance to 0 at the range; 0 without target or plane.
    float GetLeadPointerAlpha() const;
    void SetGunRange(float fRange) { m_fGunRange = fRange; }
    float GetGunRange() const { return m_fGunRange; }
    const SMarkerAtlas& GetAtlas() const { return m_Atlas; }

    // What the frame showed of the object's marker (null sprite or bracket without a marker).
    CMarkerSprite2D* GetMarkerSprite(const CInteractiveObject* pObject) const;
    const SBracket* GetBracket(const CInteractiveObject* pObject) const;
    OrvexVector2f GetScreenPosition(const CInteractiveObject* pObject) const;
    CSprite2D* GetLeadPointer() const { return m_pLeadPointer; }
    CSprite2D* GetHealthFill() const { return m_pHealthFill; }
    CSprite2D* GetHealthBack() const { return m_pHealthBack; }
    const OrvexVector3f& GetAimPoint() const { return m_vAimPoint; }

    // For the run log: markers made, frames with a marker on screen, frames with an edge
    // arrow, and changes of the target.
    int64_t GetMarkersMade() const { return m_iMarkersMade; }
    int64_t GetOnScreenFrames() const { return m_iOnScreenFrames; }
    int64_t GetArrowFrames() const { return m_iArrowFrames; }
    int64_t GetTargetChanges() const { return m_iTargetChanges; }

protected:
    // The point on the viewport's screen (reference units, origin at its centre, y up); false
    // without a camera.
    virtual bool ProjectPoint(const OrvexVector3f& vPoint, OrvexVector2f& vScreen) const;
    virtual bool GetCameraPosition(OrvexVector3f& vPosition) const;
    // The object's largest extent; false (skipped for the frame) without a box.
    virtual bool GetObjectSize(CInteractiveObject* pObject, float& fSize) const;

private:
    struct SMarker
    {
        SMarker(int32_t iScreen, const SMarkerAtlas& atlas);
        ~SMarker();
        SMarker(const SMarker&) = delete;
        SMarker& operator=(const SMarker&) = delete;
        int32_t m_iKind = MK_FRIEND;
        bool m_bOffscreenVisible = true;
        bool m_bBracketOnScreen = false;
        bool m_bShown = false;
        OrvexColorRGBAf m_vColor{1.0f, 1.0f, 1.0f, 1.0f};
        CMarkerSprite2D* m_pSprite = nullptr; // owned
        SBracket* m_pBracket = nullptr;       // owned
        OrvexVector2f m_vScreenPos{0.0f, 0.0f};
        void SetKind(int32_t iKind, bool bAirStyle, const SMarkerAtlas& atlas);
    };
    // Places marker i for the frame; what it showed.
    enum EPlaced
    {
        PLACED_NONE,
        PLACED_ON_SCREEN,
        PLACED_ARROW,
    };
    EPlaced PlaceMarker(size_t i, float fW, float fH, bool bHardcore);
    void UpdateHealthBar(CInteractiveObject* pTarget);
    void HideTargetExtras();
    bool ShowsHealthBarFor(const CInteractiveObject* pObject) const;

    // Sets marker i from its object's flags, when they changed or when forced.
    void UpdateMarker(size_t i, bool bForce);
    void RemoveAt(size_t i);

    IObjectAccess* m_pObjects;                   // not owned
    CInteractiveObject* m_pPlayerPlane = nullptr; // not owned
    CInteractiveObject* m_pTarget = nullptr;      // not owned
    std::string m_sNoHealthBar;
    int32_t m_iPlayerSide = 0;
    std::vector<std::unique_ptr<SMarker>> m_Markers;
    std::vector<CInteractiveObject*> m_Objects; // parallel to m_Markers once they are made
    std::vector<uint32_t> m_LastFlags;          // the flags each marker was last set from
    struct STarget
    {
        CInteractiveObject* m_pObject;
        float m_fScreenDistance2; // squared distance from the screen's centre
    };
    std::vector<STarget> m_Targets; // in the list's order
    float m_fLastTargetDistance2 = 0.0f; // of the target the walk took last
    bool m_bObjectivesPass = false;       // the walk is still on objectives
    static bool IsObjectiveTarget(const STarget& target);
    // Takes the target for the walk: remembers its distance, and leaves the objectives when it
    // is none.
    CInteractiveObject* TakeTarget(const STarget& target);

    SMarkerAtlas m_Atlas;
    CSprite2D* m_pHealthFill = nullptr;  // owned
    CSprite2D* m_pHealthBack = nullptr;  // owned
    bool m_bHealthBarEnabled = true;
    CSprite2D* m_pLeadPointer = nullptr; // owned
    CInteractiveObject* m_pLeadTarget = nullptr; // the plane target the lead pointer was last shown for
    OrvexVector3f m_vAimPoint{0.0f, 0.0f, 0.0f};
    float m_fGunRange = 0.0f;
    bool m_bLastHardcore = true;
    int64_t m_iMarkersMade = 0;
    int64_t m_iOnScreenFrames = 0;
    int64_t m_iArrowFrames = 0;
    int64_t m_iTargetChanges = 0;
};
