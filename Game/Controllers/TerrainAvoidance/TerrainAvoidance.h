// The last-moment flying assist of a player's plane. Every frame it looks ahead along the
// plane's path with a fan of nine rays; while some manoeuvre (pull up, push down, a turn either
// way) would still clear the ground it only remembers that manoeuvre and leaves the controls to
// the player. When the plane is headed into the ground and none is free any more it takes the
// controls: the last remembered escape at full deflection, power at minimum, until nothing lies
// ahead. While it flies and for 1 s after, the ace-mode button is let go. It writes straight
// into the plane's own cockpit, below the steering mode. The plane controller manager owns it.
// Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>
#include <functional>

class CBasePlane;
class CEntity3D;
class CVirtualPlane;
class ICockpit;

class CTerrainAvoidance
{
public:
    // The escapes: nose about the side axis one way (0) or the other (1), a turn about the up
    // axis one way (2) or the other (3); NO_ESCAPE none found yet.
    static constexpr int32_t ESCAPE_PITCH_UP = 0;
    static constexpr int32_t ESCAPE_PITCH_DOWN = 1;
    static constexpr int32_t ESCAPE_TURN_A = 2;
    static constexpr int32_t ESCAPE_TURN_B = 3;
    static constexpr int32_t NO_ESCAPE = 4;
    // Seconds after the assist let go during which the ace-mode button stays released.
    static constexpr float ACE_RELEASE_TIME = 1.0f;

    // pCockpit: the plane's own cockpit (may be null); its plane and the plane's virtual plane.
    explicit CTerrainAvoidance(ICockpit* pCockpit);
    ~CTerrainAvoidance();
    CTerrainAvoidance(const CTerrainAvoidance&) = delete;
    CTerrainAvoidance& operator=(const CTerrainAvoidance&) = delete;

    void SetCockpit(ICockpit* pCockpit);

    // One frame. Unforced, a plane with its landing gear out (or without a virtual plane) is left
    // alone.
    void Update(float fDeltaTime, bool bForced);

    // Takes the controls with the escapes given (NO_ESCAPE: none in that plane): pitch command
    // -1 for ESCAPE_PITCH_UP, +1 for ESCAPE_PITCH_DOWN; side command +1 for ESCAPE_TURN_A, -1 for
    // ESCAPE_TURN_B; then writes them with the power at minimum.
    void Engage(int32_t iPitchChoice, int32_t iTurnChoice);

    // The escapes are tried in the order up, turn A, turn B, down; the first that the test finds
    // free, NO_ESCAPE when every one is blocked (the later ones are not tried once one is free).
    static int32_t FindFreeEscape(const std::function<bool(int32_t)>& isFree);

    bool IsActive() const { return m_bActive; }
    // Whether the assist acted within the last second (or acts): the easy assists then press no
    // ace-mode button. Not before it ever acted.
    bool HasActedRecently() const { return m_bActive || m_fTimeSinceActive < ACE_RELEASE_TIME; }
    int32_t GetPitchChoice() const { return m_iPitchChoice; }
    int32_t GetTurnChoice() const { return m_iTurnChoice; }
    float GetSideCommand() const { return m_fSideCommand; }
    float GetPitchCommand() const { return m_fPitchCommand; }
    // How many times the assist took the controls.
    int32_t GetEngagements() const { return m_iEngagements; }

    // The look-ahead: the quick ray 2.5 s ahead (50 below), then the fan of nine rays; true when
    // any of the nine hit. The nearest hit's ray origin is kept for the escapes.
    bool IsTerrainAhead();
    // Flies the escape with the probe in 0.25 s steps from the blocked ray's origin; true (and
    // remembered) when it clears.
    bool TryEscape(int32_t iEscape);

private:
    ICockpit* m_pCockpit = nullptr;
    CBasePlane* m_pPlane = nullptr;
    CVirtualPlane* m_pVirtualPlane = nullptr;
    CEntity3D* m_pProbe; // owned; no engine object
    bool m_bActive = false;
    bool m_bSimulation = false;
    float m_fTimeSinceActive = ACE_RELEASE_TIME;
    int32_t m_iPitchChoice = NO_ESCAPE;
    int32_t m_iTurnChoice = NO_ESCAPE;
    OrvexVector3f m_vBlockedOrigin;
    float m_fSideCommand = 0.0f;
    float m_fPitchCommand = 0.0f;
    int32_t m_iEngagements = 0;

    // The commands into the cockpit: the side command to the rudder in simulation, to the roll
    // input otherwise; power at minimum.
    void WriteCommands();
};
