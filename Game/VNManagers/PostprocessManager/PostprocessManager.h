// The screen look of one local player's view: short-lived requests (kill camera, cinematic,
// death, pause, a hit on the player, sun glare, ace mode), each bound to one block of the post-
// process data of the scene current when the manager is made, are kept in a list ordered by
// priority and blended into targets for the glow and tone-mapping components of the player's
// renderer node and for its depth of field (through the manager's CDOFManager). Each change of
// the list or of a request's weight starts a timed transition from what the screen shows to
// the new target; transitions run in real time, so slow motion does not stretch them. The
// manager also raises and lowers the sun-glare request with the sun's corona.
//
// Made by the player with its camera manager; main thread only.
#pragma once

#include "Game/CustomRenderLoop/SunOnScreen.h"
#include "Game/VNManagers/PostprocessManager/PostprocessParams.h"
#include "OrvexEngine/Interface/Useful/OrvexPriorityQueue.h"

#include <cstdint>
#include <string>

class CEntity3D;
class CDOFManager;
class CPlayerVNCameraManager;
class VPostProcessGlow;
class VPostProcessToneMapping;

// The timed transition of one component of the player's renderer node between its state when
// the transition starts and a target. TComponent is VPostProcessGlow or VPostProcessToneMapping,
// TParams the matching parameter record.
template <class TComponent, class TParams>
class CPostprocessEffect
{
public:
    // Finds the component and starts idle, at its present state.
    explicit CPostprocessEffect(CPlayerVNCameraManager* pCameras);
    virtual ~CPostprocessEffect() = default;

    // Finds the component again on the player's renderer node; a view without a node keeps
    // the component it had.
    void AttachToRenderer();
    // The component's present parameters (never additive); fixed defaults without one.
    TParams GetCurrentParams() const;
    // Writes the parameters into the component at once.
    void SetParams(const TParams& params);
    // Starts a transition from the component's present state to the target over fTime s.
    void SetTarget(const TParams& target, float fTime);
    // Advances the transition by fRealDt s (nothing without a component).
    void Update(float fRealDt);
    // Writes the interpolated state into the component; the transition ends once written at
    // its end.
    void Apply();

    TComponent* GetComponent() const { return m_pComponent; }
    const TParams& GetStart() const { return m_Start; }
    const TParams& GetTarget() const { return m_Target; }
    float GetProgress() const { return m_fProgress; }
    float GetDuration() const { return m_fDuration; }
    bool IsActive() const { return m_bActive; }
    // Sets start and target, for the manager's first transition.
    void Begin(const TParams& start, const TParams& target, float fDuration);

private:
    CPlayerVNCameraManager* m_pCameras; // not owned
    TComponent* m_pComponent = nullptr; // not owned; null when the view has none
    TParams m_Start;
    TParams m_Target;
    float m_fElapsed = 0.0f;
    float m_fDuration = 0.0f;
    float m_fProgress = 1.0f;
    bool m_bActive = false;
};

using CPostprocessGlowEffect = CPostprocessEffect<VPostProcessGlow, SGlowParams>;
using CPostprocessToneMappingEffect = CPostprocessEffect<VPostProcessToneMapping, SToneMappingParams>;

class CPostprocessManager
{
public:
    // The request kinds, each bound to the block of the same number.
    enum ERequestKind
    {
        KILL_CAM = 0,
        CINEMATIC = 1,
        DEATH = 2,
        PAUSE = 3,
        PLAYER_HIT = 4,
        SUN_GLARE = 5,
        ACE_MODE = 6,
        KIND_COUNT = 7,
    };
    static const char* GetKindName(int iKind);

    // The base request's priority: the last of the list, so every other request has a later
    // word.
    static constexpr int32_t BASE_PRIORITY = 2147483647;
    // How far away the sun is taken to be when it is projected onto the screen.
    static constexpr float SUN_DISTANCE = SUN_SCREEN_DISTANCE;

    // One request: a block (not owned) and its weight.
    class CPrioritablePostProcess : public COrvexPrioritable
    {
    public:
        explicit CPrioritablePostProcess(const SPostProcessBlock* pBlock);
        virtual ~CPrioritablePostProcess() = default;
        const SPostProcessBlock* GetBlock() const { return m_pBlock; }
        float GetWeight() const { return m_fWeight; }
        void SetWeight(float fWeight) { m_fWeight = fWeight; }

    private:
        const SPostProcessBlock* m_pBlock;
        float m_fWeight = 1.0f;
    };

    // Builds the manager for the camera manager's view: the components' present state is the
    // base look (the tone mapping raised by the tuning record's offsets, which reach the
    // screen at the first update); the kind requests are bound to the blocks of the current
    // scene (none bound, each kind then doing nothing, outside a mission's scene).
    explicit CPostprocessManager(CPlayerVNCameraManager* pCameras);
    virtual ~CPostprocessManager();
    CPostprocessManager(const CPostprocessManager&) = delete;
    CPostprocessManager& operator=(const CPostprocessManager&) = delete;

    // Finds the components again (after a change of view) and re-attaches the depth of field.
    void AttachToRenderer();
    // How many times the components were found again since the manager was made.
    int GetAttachCount() const { return m_iAttachCount; }
    // Adds the request of a kind at a weight (or changes its weight) and blends. pFocus is
    // passed on to the depth of field; a negative time is |old weight - new weight| x the
    // block's change time. A kind outside 0..6 or whose block enables nothing does nothing.
    void AddRequest(int iKind, CEntity3D* pFocus, float fWeight, float fTime);
    // Takes the request of a kind out and blends; a negative time is the block's minimum
    // change-back time.
    void RemoveRequest(int iKind, float fTime);
    // Blends the listed requests into new targets reached in fTime s.
    void BlendRequests(float fTime, CEntity3D* pFocus);
    // Advances the transitions by the engine's real (unscaled) time step; the argument is
    // used only when there is no engine.
    void Update(float fDt);
    // Advances the transitions and the depth of field by fRealDt s.
    void AdvanceTransitions(float fRealDt);
    // Writes the interpolated state into the components and follows the sun's corona.
    void ApplyForViewport(int iViewportIndex);

    // ---- state
    bool IsRequested(int iKind) const;
    float GetWeight(int iKind) const;
    // The listed requests, the base request included.
    int GetListCount() const { return m_Requests.GetCount(); }
    // The kind of the listed request at that place (lowest priority first), -1 for the base.
    int GetListedKind(int iIndex) const;
    const SPostProcessBlock& GetBlock(int iKind) const { return m_aBlocks[iKind]; }
    const SPostProcessBlock& GetBaseBlock() const { return m_BaseBlock; }
    // The scene whose blocks the kinds are bound to, -1 for none.
    int32_t GetScene() const { return m_iScene; }
    CDOFManager* GetDOFManager() const { return m_pDOFManager; }
    const CPostprocessGlowEffect& GetGlowEffect() const { return *m_pGlow; }
    const CPostprocessToneMappingEffect& GetToneMappingEffect() const { return *m_pToneMapping; }
    bool IsSunGlareActive() const { return m_bSunGlareActive; }

    // ---- the mission's summary
    // How many times each kind was added (a weight change counts), and how many blends
    // started a transition.
    int GetAddedCount(int iKind) const { return iKind >= 0 && iKind < KIND_COUNT ? m_aiAdded[iKind] : 0; }
    int GetTransitionCount() const { return m_iTransitions; }
    // "N requests (SunGlare N, PlayerHit N, ...), N transitions": the kinds in kind order, those
    // never added left out.
    std::string DescribeRequests() const;

private:
    CPrioritablePostProcess* Request(int iKind) const;
    void UpdateSunGlare(int iViewportIndex);

    OrvexPriorityQueue m_Requests{5};
    CPrioritablePostProcess* m_apRequests[KIND_COUNT] = {}; // owned
    CPrioritablePostProcess* m_pBaseRequest = nullptr;      // owned
    SPostProcessBlock m_BaseBlock;
    SPostProcessBlock m_aBlocks[KIND_COUNT]; // the scene's blocks as read when the manager was made
    CDOFManager* m_pDOFManager = nullptr;                   // owned
    CPostprocessGlowEffect* m_pGlow = nullptr;              // owned
    CPostprocessToneMappingEffect* m_pToneMapping = nullptr; // owned
    CPlayerVNCameraManager* m_pCameras;                     // not owned
    bool m_bSunGlareActive = false;
    int32_t m_iCoronaLight = -1;
    int32_t m_iScene = -1;
    int m_aiAdded[KIND_COUNT] = {};
    int m_iTransitions = 0;
    int m_iAttachCount = 0;
};
