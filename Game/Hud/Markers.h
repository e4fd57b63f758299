// A player's HUD markers: the objects that have been given a marker, and for each its kind
// (friend, enemy, objective, way point, landing place, co-op partner, wingman) chosen from the
// marker flags scripts set on the object, and whether it shows off screen as an arrow at the
// screen edge. The kinds' off-screen defaults are process-wide and outlive the mission: a
// script that changes a kind's default changes it for later missions too. The player's own
// plane never gets a marker. For the player's targeting the markers rank the targets in view
// by how near the screen's centre they are (BuildTargetList) and answer the best and the next
// one. Drawing (icons, brackets, arrows, lead pointer, health bar) comes with the HUD's
// drawing. Objects are not owned and must outlive their listing. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <string>

class CInteractiveObject;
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

        SMarkersConfig();
        static SMarkersConfig& GetInstance();
    };

    // pObjects: the mission's objects (for its wingmen group), may be null; not owned.
    CMarkers(int32_t iViewport, IObjectAccess* pObjects);

    uint32_t GetGroupMask() const override { return HudGroups::MARKERS; }
    // The fade; then each listed object whose marker flags changed since its marker was last
    // set gets its marker set again.
    void Update(float fDt) override;
    // The player's target (null: none), which its marker brackets.
    void SetTarget(CInteractiveObject* pTarget) { m_pTarget = pTarget; }
    CInteractiveObject* GetTarget() const { return m_pTarget; }
    // The named object's marker shows no health bar (a null name is taken as empty).
    void DisableHealthBarFor(const char* szName) { m_sNoHealthBar = szName ? szName : ""; }
    const std::string& GetNoHealthBarName() const { return m_sNoHealthBar; }
    // Unless the object is the player's plane: its per-player flag is set to bFlag and it is
    // listed (once). Every listed object without a marker gets one. A player index other than
    // 0 or 1 sets no per-player flag.
    void AddObject(int32_t iPlayer, CInteractiveObject* pObject, bool bFlag);
    // Lists the object only; its marker comes with the next AddObject.
    void AppendObject(CInteractiveObject* pObject);
    // Takes the object's marker away (nothing when it is not listed).
    void RemoveObject(CInteractiveObject* pObject);
    // The player's plane (null for none): its side is the player's, its markers go away.
    void SetPlayerPlane(CInteractiveObject* pPlane);
    // The object's marker (when it has one) shows off screen or not.
    void SetOffscreenVisible(bool bVisible, const CInteractiveObject* pObject);
    // Every marker of the kind, and the kind's default for markers that take it later.
    void SetKindOffscreenVisible(bool bVisible, int32_t iKind);

    // Ranks the listed objects whose markers are shown, alive and enabled (not way points,
    // landing places or race points), in front of the eye
    // (position, forward axis), of another side than the player's plane, and, when asked,
    // player-controlled objects of any side, by the squared distance of their place on the
    // screen from its centre (the squared tangent of the angle off the forward axis).
    void BuildTargetList(const OrvexVector3f& vEye, const OrvexVector3f& vForward, bool bIncludePlayerControlled);
    // The nearest ranked target (with bPreferMarked, the nearest of those marked as objectives
    // when there is one); when that is pCurrent, the next one after it. Null: none ranked.
    CInteractiveObject* GetBestTarget(bool bPreferMarked, const CInteractiveObject* pCurrent) const;
    // The nearest ranked target farther from the centre than pPrevious, wrapping round to the
    // nearest; the nearest when pPrevious is not ranked. Null: none ranked.
    CInteractiveObject* GetNextTarget(const CInteractiveObject* pPrevious) const;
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

private:
    struct SMarker
    {
        int32_t m_iKind = MK_FRIEND;
        bool m_bOffscreenVisible = true;
        bool m_bBracketOnScreen = false;
        bool m_bShown = false;
        void SetKind(int32_t iKind);
    };

    // Sets marker i from its object's flags, when they changed or when forced.
    void UpdateMarker(size_t i, bool bForce);
    void RemoveAt(size_t i);

    IObjectAccess* m_pObjects;                   // not owned
    CInteractiveObject* m_pPlayerPlane = nullptr; // not owned
    CInteractiveObject* m_pTarget = nullptr;      // not owned
    std::string m_sNoHealthBar;
    int32_t m_iPlayerSide = 0;
    std::vector<SMarker> m_Markers;
    std::vector<CInteractiveObject*> m_Objects; // parallel to m_Markers once they are made
    std::vector<uint32_t> m_LastFlags;          // the flags each marker was last set from
    struct STarget
    {
        CInteractiveObject* m_pObject;
        float m_fScreenDistance2; // squared distance from the screen's centre
    };
    std::vector<STarget> m_Targets; // ranked, nearest first
};
