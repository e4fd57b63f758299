// The aerobatic orders: plane orders that fly one manoeuvre and then report themselves finished.
// Each is given its task by its Start. What they share: the button channel releases the guns
// whenever asked, and the throttle holds the present speed for 10 s at a time.
//
// The four loop figures (Immelmann, reverse Immelmann, inner and outer loop) first level out at
// the present height, roll wings level, then pitch through the quarters of the figure with an
// owned direction action that never banks, each quarter ending with the nose on a point placed
// 1000 or 10000 units away. A figure begun lower above the ground than its minimum height is
// abandoned: it reports finished without flying.
//
// CSimplEvade_AL is a five-second sideways jink (by the AI's mission clock); CFlyBackOrder_AL
// flies a plane that left its mission area back into it (the turn-back layer's manoeuvre).
#pragma once

#include "Game/Controllers/AI/AIPlaneControllerBackToFight.h"
#include "Game/Controllers/AI/Orders_PP/DirectionActions.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <memory>

class CAIPlaneControllerTurnBack;
class CSteerAction_AceAim_PP;

// The frame of the four loop figures.
class CLoopOrder_AL : public CBaseOrder
{
public:
    static constexpr int32_t PHASE_STARTED = -1;
    static constexpr int32_t PHASE_OVER = 10;

    ~CLoopOrder_AL() override;

    // Starts (or restarts) the figure from the levelling; true.
    bool Start();
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    // 1 once the figure is over (or abandoned), else 0.
    int32_t GetState() override { return m_iPhase == PHASE_OVER ? STATE_FINISHED : STATE_RUNNING; }

    int32_t GetPhase() const { return m_iPhase; }
    bool IsLevelling() const { return m_bLevelling; }
    // The height above the ground below which the figure is abandoned.
    float GetMinimumHeight() const { return m_fMinimumHeight; }
    float GetLoopRate() const { return m_fLoopRate; }
    CSteerAction_SetDirection_AL& GetFigureAction() { return *m_spFigure; }

    // One step of a figure: from a phase to the next, aiming at a point from the position X at the
    // climb's start and the forward axis F then, or starting an action of the set.
    enum EStep : int32_t
    {
        STEP_UP,      // X + (0, 0, d)
        STEP_DOWN,    // X - (0, 0, d)
        STEP_BACK,    // X - d F
        STEP_FORWARD, // X + d F
        STEP_ROLL_UPRIGHT,
        STEP_KEEP_COURSE // keep direction for d seconds
    };
    struct STransition
    {
        int32_t m_iFrom;
        int32_t m_iTo;
        EStep m_eStep;
        float m_fAmount;
    };
    struct SFigure
    {
        // The minimum height: the margin plus, when bAddLoopDiameter, 2 x mid speed / loop rate.
        float m_fHeightMargin;
        bool m_bAddLoopDiameter;
        STransition m_First; // from -1 (unused) to 1
        STransition m_aSteps[4]; // unused entries go to phase 0
    };

protected:
    CLoopOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet, const SFigure& figure);

private:
    CAction* ApplyStep(const STransition& step);

    const SFigure& m_Figure;
    bool m_bStart = false;
    bool m_bThrottleRestart = false;
    bool m_bClimb = false;
    float m_fMidSpeed = 0.0f;
    bool m_bLevelling = false;
    int32_t m_iPhase = 0;
    OrvexVector3f m_vForward; // F: the nose as the climb began
    float m_fLoopRate = 0.0f;
    float m_fMinimumHeight = 0.0f;
    std::unique_ptr<CSteerAction_SetDirection_AL> m_spFigure;
};

class CImmelmannOrder_AL : public CLoopOrder_AL
{
public:
    CImmelmannOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet);
};

class CReverseImmelmannOrder_AL : public CLoopOrder_AL
{
public:
    CReverseImmelmannOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet);
};

class CInnerLoopOrder_AL : public CLoopOrder_AL
{
public:
    CInnerLoopOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet);
};

class COuterLoopOrder_AL : public CLoopOrder_AL
{
public:
    COuterLoopOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet);
};

// A five-second sideways jink: the plane slides to a side drawn at the start, the target
// recomputed from its new position at every window's end, holding the height it has; below 50
// above the ground or with an obstacle 5 s ahead it climbs first.
class CSimplEvade_AL : public CBaseOrder
{
public:
    static constexpr double DURATION = 5.0;     // s of the AI clock
    static constexpr float CLIMB_HEIGHT = 50.0f;

    CSimplEvade_AL(ICockpit* pCockpit, CActionSet* pActionSet);

    // The jink's sideways distance is 100 a.
    void Start(float a);
    // 1 once more than 5 s of the AI clock passed since Start.
    int32_t GetState() override;
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;

    bool GetSide() const { return m_bSide; }
    float GetOffset() const { return m_fOffset; }
    bool IsClimbing() const { return m_bClimb; }

private:
    double m_dStartTime = 0.0; // s of the AI clock
    bool m_bClimb = false;
    float m_fAltitude = 0.0f;
    bool m_bSide = false;
    float m_fOffset = 0.0f;
};

// The fly-back into the mission area, in one of three modes: descend to the altitude limit, climb
// to it, or fly to a point (at the plane's height). Descending and climbing then turn onto the
// stored horizontal direction; the point mode ends near the point or after 3 s inside the area.
class CFlyBackOrder_AL : public CBaseOrder, public IFlyBackManoeuvre
{
public:
    static constexpr int32_t STATE_TURNING = 1;
    static constexpr int32_t STATE_DONE = 2;
    // The point mode ends nearer than this to the point or after this long inside the area.
    static constexpr float POINT_REACHED = 20.0f;
    static constexpr float INSIDE_TIME = 3.0f; // s

    // pLayer: the turn-back layer whose mission-area box the order measures "inside" by (none:
    // never inside).
    CFlyBackOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet, const CAIPlaneControllerTurnBack* pLayer);
    ~CFlyBackOrder_AL() override;

    void Start(float x, float y, float z, float w, int32_t iMode, float fAltitudeLimit);
    void Finish() { m_iState = STATE_DONE; }
    // 1 once done.
    int32_t GetState() override { return m_iState == STATE_DONE ? STATE_FINISHED : STATE_RUNNING; }
    // One step of the actions; then the time inside the area grows by dt while inside, else it is
    // 0. Whether the plane is inside.
    bool UpdateActionsInArea(float fDeltaTime, int32_t iChannelMask);

    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;

    // The turn-back layer's view.
    void Start(const OrvexVector3f& vTarget, int32_t iMode, float fAltitude) override
    {
        Start(vTarget.x, vTarget.y, vTarget.z, vTarget.w, iMode, fAltitude);
    }
    void Update(float fDeltaTime, int32_t iChannelMask) override { UpdateActionsInArea(fDeltaTime, iChannelMask); }

    int32_t GetMode() const { return m_iMode; }
    int32_t GetFlyBackState() const { return m_iState; }
    const OrvexVector3f& GetTarget() const { return m_vTarget; }
    float GetTimeInside() const { return m_fTimeInside; }

private:
    OrvexVector3f m_vTarget;
    float m_fAltitudeLimit = 0.0f;
    float m_fMidSpeed = 0.0f;
    float m_fSpeedFactor = 0.0f;
    CDirectionSteerAction* m_pDirection; // the set's
    std::unique_ptr<CSteerAction_AceAim_PP> m_spAceAim;
    float m_fMinSpeed = 0.0f;
    int32_t m_iMode = MODE_POINT;
    int32_t m_iState = 0;
    OrvexVector3f m_vAimPoint;
    float m_fTimeInside = 0.0f;
    const CAIPlaneControllerTurnBack* m_pLayer;
};
