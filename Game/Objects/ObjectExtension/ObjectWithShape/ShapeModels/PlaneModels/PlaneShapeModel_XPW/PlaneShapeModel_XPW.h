// The implementation of the plane's visual model. It owns the root entity that stands for the
// plane in the scene (made without an engine object, never drawn itself), and up to three
// level-of-detail models that draw the plane: the very high and high models (when the plane
// record has their blocks) and the low model. Once per frame the plane updates it (propellers,
// the floating wobble, the model's inertia, the current model's transform); once per viewport
// the mission scene lets it choose the level of detail for that viewport's camera, which hands
// every attached component over to the new model. It keeps the propellers' state, which parts
// are still present and which ones already fell off (one entry per visual part), and counts what
// it did for the mission's summary. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>
#include <string>
#include <vector>

class CBasePlane;
class CCamera;
class CPlaneDamageEffects;
class CPlaneFloatingEffect;
class CPlaneShapeModel_Lod_XPW;
class CPlaneShapeModel_LowLOD_XPW;
class CPlaneShapeModel_HighLOD_XPW;
class CPlaneShapeModel_FallingPart_XPW;
struct SBasePlaneConfig;
struct SPlaneState;

// What the plane and the scene ask of the visual model's implementation.
class IPlaneShapeModel_ImplInterface
{
public:
    virtual ~IPlaneShapeModel_ImplInterface() = default;
    virtual void Init(CBasePlane* pPlane) = 0;
    virtual void Update(float fDeltaTime) = 0;
    virtual void UpdateForView(CCamera* pCamera) = 0;
    virtual void Reset() = 0;
    virtual void SetVisible(bool bVisible) = 0;
    virtual bool IsVisible() const = 0;
    virtual bool WasVisible() const = 0;
    virtual void GetBoundingBox(OrvexVector3f& vMin, OrvexVector3f& vMax) const = 0;
    virtual CEntity3D* GetModelEntity() = 0;
    virtual void EnableFloatingEffect() = 0;
    virtual void DisableFloatingEffect() = 0;
    virtual void SetEffectsEnabled(bool bEnabled) = 0;
    virtual void SetDecals(int32_t iNoseArt, int32_t iWingArt, int32_t iCockpitArt) = 0;
    virtual void ClearFallenParts() = 0;
};

class CVaporTrailComponent;

class CPlaneShapeModel_XPW : public IPlaneShapeModel_ImplInterface
{
public:
    // Something a level-of-detail model carries for the visual model and hands over when the
    // level changes: a propeller, a weapon load, a trail, a smoke effect. Its released event
    // fires when it leaves the aircraft for good.
    class CAttachableComponent
    {
    public:
        virtual ~CAttachableComponent() = default;
        // Fires the released event with itself; the component then belongs to nobody's model.
        virtual void Release() { m_ReleasedEvent.Fire(this); }
        virtual void Update(float /*fDeltaTime*/) {}
        virtual void UpdateVisual(int /*iUnused*/) {}
        // Hangs on the parent entity keeping its world transform (the model is the one it joins).
        virtual void AttachTo(CEntity3D* /*pParent*/, CPlaneShapeModel_Lod_XPW* /*pModel*/) {}
        virtual void Detach() {}
        virtual int32_t GetVisualPartIndex() const { return -1; }
        TFunctorArrayOneArg<CAttachableComponent*>& GetReleasedEvent() { return m_ReleasedEvent; }

    private:
        TFunctorArrayOneArg<CAttachableComponent*> m_ReleasedEvent{5};
    };

    // The levels of detail.
    static constexpr int32_t LOD_VERY_HIGH = 0;
    static constexpr int32_t LOD_HIGH = 1;
    static constexpr int32_t LOD_LOW = 2;
    static constexpr int32_t LOD_COUNT = 3;

    // The box of a fighter's six default parts (plane space: x forward, y left, z up), the box
    // of a plane whose record names no low model.
    static constexpr float DEFAULT_BOX_MIN[3] = {-5.21f, -5.59f, -1.0f};
    static constexpr float DEFAULT_BOX_MAX[3] = {3.19f, 5.59f, 1.0f};
    // The apparent-size thresholds of the levels: below the first (150 for a player's plane, 50
    // for an AI's) the very high model, below 200 the high one, else the low one.
    static constexpr float PLAYER_VERY_HIGH_SIZE = 150.0f;
    static constexpr float AI_VERY_HIGH_SIZE = 50.0f;
    static constexpr float HIGH_SIZE = 200.0f;
    // The frustum test's box: the low model's box scaled about the plane's position.
    static constexpr float BOX_SCALE = 1.44f;
    // Most a propeller's speed changes per second, and the fold of its shown rotation rate.
    static constexpr float PROPELLER_ACCELERATION = 15.0f;
    static constexpr float PROPELLER_FOLD = 64.5f;

    // What the level choice reads for one camera.
    struct SLodInput
    {
        float m_fDistance = 0.0f;      // camera to plane
        float m_fFieldOfView = 1.0f;   // radians, the camera's first value
        int32_t m_iQuality = 1;        // "lod" of Config.xml: 0 doubles the distance, 2 halves it
        int32_t m_iPlayer = 0;         // the description's player index (0 an AI plane)
        bool m_bOnScreen = true;
        bool m_bPartDestroyed = false; // some physical part has no health left
        bool m_bFlying = false;        // in EPS_FLYING
        bool m_bHasVeryHigh = true;
        bool m_bHasHigh = true;
    };
    // The level for the input, keeping the lock in iLockedLod (-1 unlocked) and giving the
    // apparent size measured.
    static int32_t ChooseLevel(const SLodInput& input, int32_t& iLockedLod, float& fApparentSize);
    // The detail factor of the plane's machine gun for the most detailed level shown in the last
    // frame (999 none): 1 with the very high model, 4 with the high one, else 16. The gun shows
    // its per-shot effects (the barrels' smoke trails) on only every factor-th occasion, so far
    // planes spend little on them.
    static constexpr int32_t GUN_DETAIL_VERY_HIGH = 1;
    static constexpr int32_t GUN_DETAIL_HIGH = 4;
    static constexpr int32_t GUN_DETAIL_LOW = 16;
    static int32_t MachinegunDetailFactor(int32_t iFrameLod);
    // The angle a propeller of that speed turns in dt: its rate folded into (-32.25, 32.25].
    static float PropellerAngleStep(float fSpeed, float fDeltaTime);
    // The blur of a propeller of that speed, 0 .. 1.
    static float PropellerBlur(float fSpeed);
    // The speed a propeller turns towards at the engine's speed v (m minimum, M maximum): 0 at
    // rest, 81 at the minimum, 200 at the maximum.
    static float PropellerTarget(float fSpeed, float fMinSpeed, float fMaxSpeed);

    // What the model did, for the mission's summary.
    struct STally
    {
        int32_t m_iLevelChanges = 0;
        int32_t m_iPartsTornOff = 0;
        int32_t m_iPartsRebuilt = 0;
        int32_t m_iMuzzleFlashes = 0;
        int32_t m_iSmokeSources = 0; // damage smoke made
        int32_t m_iFallingParts = 0; // parts that fell off as scrap
    };

    // A propeller's state, which the high models show.
    struct SPropellerState
    {
        float m_fAngle = 0.0f; // radians
        float m_fSpeed = 0.0f;
        float m_fBlur = 0.0f;  // 0 .. 1
    };

    CPlaneShapeModel_XPW();
    // Deletes the floating effect, leaves the events, deletes the models and the parts that fell.
    ~CPlaneShapeModel_XPW() override;
    CPlaneShapeModel_XPW(const CPlaneShapeModel_XPW&) = delete;
    CPlaneShapeModel_XPW& operator=(const CPlaneShapeModel_XPW&) = delete;

    // Keeps the plane, joins its state and engine choke events, makes the floating effect, the
    // propellers' state, the per-part arrays and the level-of-detail models of the record (each
    // hidden), and places the root entity on the plane.
    void Init(CBasePlane* pPlane) override;
    // The frame's most detailed model shown, the frame counter, propellers, the root entity's
    // transform (floating wobble, model inertia), the current model's transform and ticks.
    void Update(float fDeltaTime) override;
    // The level of detail for the viewport's camera (nothing while the plane is disabled), then
    // the current model's per-view update.
    void UpdateForView(CCamera* pCamera) override;
    // The control surfaces back, the root entity on the plane with the wobble, propellers at
    // their target speed at once.
    void Reset() override;
    // Nothing when unchanged; else the current model shows or hides.
    void SetVisible(bool bVisible) override;
    bool IsVisible() const override { return m_bVisible; }
    // The current model was drawn in the last frame.
    bool WasVisible() const override;
    // The low model's box (minimum then maximum corner, plane space); the default box without one.
    void GetBoundingBox(OrvexVector3f& vMin, OrvexVector3f& vMax) const override;
    CEntity3D* GetModelEntity() override { return &m_RootEntity; }
    void EnableFloatingEffect() override;
    void DisableFloatingEffect() override;
    // The damage smoke is paused and told either way.
    void SetEffectsEnabled(bool bEnabled) override;
    void SetDecals(int32_t iNoseArt, int32_t iWingArt, int32_t iCockpitArt) override;
    void ClearFallenParts() override;
    // Shows the secondary weapon's loads of that kind on the high models.
    void ShowSecondaryWeapon(int32_t iWeaponType);

    // Makes the level current, handing the components over (nothing when it already is).
    void SetLOD(int32_t iLevel);
    int32_t GetCurrentLOD() const { return m_iCurrentLOD; }
    int32_t GetLockedLOD() const { return m_iLockedLOD; }
    // The most detailed level shown in the last frame (999 none), set by Update.
    int32_t GetFrameLOD() const { return m_iFrameLOD; }
    CPlaneShapeModel_Lod_XPW* GetLODModel(int32_t iLevel) const;
    CPlaneShapeModel_LowLOD_XPW* GetLowModel() const { return m_pLowModel; }
    CPlaneShapeModel_HighLOD_XPW* GetHighModel(int32_t iLevel) const;
    // Attaches to, or detaches from, the current model; kept for every later level change.
    void AttachComponent(CAttachableComponent* pComponent);
    void DetachComponent(CAttachableComponent* pComponent);
    // Forgets a component released with a torn-off part, leaving it where it hangs.
    void ForgetComponent(CAttachableComponent* pComponent);

    const std::vector<SPropellerState>& GetPropellers() const { return m_Propellers; }
    std::vector<SPropellerState>& GetPropellers() { return m_Propellers; }
    // One entry per visual part of the very high (else high) model.
    bool IsPartPresent(int32_t iVisualPart) const;
    bool HasPartFallen(int32_t iVisualPart) const;
    // Marks the visual part as fallen; false when it already was (or is out of range).
    bool MarkPartFallen(int32_t iVisualPart);
    int32_t GetVisualPartCount() const { return static_cast<int32_t>(m_Fallen.size()); }
    // A part that fell goes to the mission's scrap manager; without a mission the model keeps
    // it (deleted with the model).
    void AddFallingPart(CPlaneShapeModel_FallingPart_XPW* pPart);
    // The parts that fell off over the model's life.
    int32_t GetFallingPartCount() const { return m_Tally.m_iFallingParts; }
    CPlaneDamageEffects* GetDamageEffects() const { return m_pDamage; }

    bool AreEffectsEnabled() const { return m_bEffectsEnabled; }
    int32_t GetFrameCounter() const { return m_iFrameCounter; }
    const int32_t* GetDecals() const { return m_aiDecals; }
    CBasePlane* GetPlane() const { return m_pPlane; }
    const SBasePlaneConfig* GetRecord() const { return m_pRecord; }
    const OrvexVector3f& GetPosition() const { return m_RootEntity.GetGlobalPosition(); }
    const OrvexMatrix3x3& GetRotation() const { return m_RootEntity.GetGlobalOrientationMatrix(); }
    float GetFloatingRoll() const;
    bool IsFloating() const;
    float GetChokeTime() const { return m_fChokeTime; }
    STally& GetTally() { return m_Tally; }
    const STally& GetTally() const { return m_Tally; }
    // Whether the surface of damage entry i shows damage: its damage effects' destroyed flag.
    bool IsSurfaceDamaged(int32_t iSurface) const;
    // The control-surface bones and gear legs of the detailed models posed at least once.
    void CountAnimatedBones(int32_t& iControlSurfaces, int32_t& iLegs) const;
    // "very high 7 parts, high 7 parts, 1 propeller, low ENG_Hurricane_Low.model" (a level the
    // record lacks reads "none").
    std::string Describe() const;

    const std::vector<CVaporTrailComponent*>& GetTrailComponents() const { return m_TrailComponents; }
    // Handler of a wing-tip trail's released event: its entry forgets it and the torn-off part
    // keeps it.
    void OnTrailReleased(CAttachableComponent* pComponent);

    // Handlers of the plane's state event and the engine's choke event.
    void OnPlaneStateChanged(const SPlaneState& state);
    void OnEngineChoke(float fDuration);

private:
    struct SLodSlot
    {
        CPlaneShapeModel_Lod_XPW* m_pModel = nullptr; // owned
        int32_t m_iLastUpdatedFrame = -1;
        int32_t m_iLastUsedFrame = -1;
    };

    // Makes the trails of the record's points whose parts are present, and restarts them when
    // asked (per view, with a detailed level current).
    void UpdateTrailComponents();
    // Copies the root entity's transform into the model once per frame.
    void SyncOnce(SLodSlot& slot);
    void UpdatePropellers(float fDeltaTime);
    void UpdateTransform(float fDeltaTime);
    // The plane's camera-independent screen test for the camera (frustum merge of the frame).
    bool IsOnScreen(const CCamera* pCamera);
    bool AnyPartDestroyed() const;
    void PlaceOnPlane();
    // Reports the record's visual-part, parent and propeller indices that name nothing, as the
    // plane is made; the models then treat such a part as a root, never torn off.
    void ValidateRecord() const;

    CBasePlane* m_pPlane = nullptr; // the owner
    const SBasePlaneConfig* m_pRecord = nullptr;
    CEntity3D m_RootEntity;
    SLodSlot m_aLods[LOD_COUNT];
    CPlaneShapeModel_LowLOD_XPW* m_pLowModel = nullptr; // m_aLods[LOD_LOW]
    CPlaneFloatingEffect* m_pFloating = nullptr;         // owned
    CPlaneDamageEffects* m_pDamage = nullptr;            // owned
    std::vector<SPropellerState> m_Propellers;
    std::vector<uint8_t> m_Present; // per visual part
    std::vector<uint8_t> m_Fallen;  // per visual part
    std::vector<CAttachableComponent*> m_Components; // not owned
    // One wing-tip trail per trail point of the record (null until made); a trail released by
    // its torn-off part goes with that part.
    std::vector<CVaporTrailComponent*> m_TrailComponents; // owned
    std::vector<CPlaneShapeModel_FallingPart_XPW*> m_FallingParts; // owned
    int32_t m_iCurrentLOD = -1;
    int32_t m_iLockedLOD = -1;
    int32_t m_iFrameLOD = 999;
    int32_t m_iFrameCounter = 0;
    int32_t m_iLastEvaluatedFrame = -1;
    bool m_bSeenThisFrame = false;
    bool m_bVisible = true;
    bool m_bEffectsEnabled = true;
    bool m_bSubscribed = false;
    bool m_bTrailsRestartPending = true;
    float m_fChokeTime = 0.0f; // s
    int32_t m_aiDecals[3] = {0, 0, 0}; // nose, wing, cockpit art
    STally m_Tally;
};
