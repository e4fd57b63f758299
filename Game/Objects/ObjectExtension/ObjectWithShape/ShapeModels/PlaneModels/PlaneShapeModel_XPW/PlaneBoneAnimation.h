// The moving bones of a detailed plane model (the whole model or one part of the divided one):
// the rudder, elevator and aileron bones that follow the pilot's inputs, and the landing-gear
// legs that fold with the gear, each leg during its own slice of the whole gear travel. The
// bones are posed through the model's direct skeleton animator (each rotation about the bone's
// X axis, on top of its rest rotation); nothing is posed while the plane is not seen, the
// model's animation configuration then being frozen. Main thread only.
#pragma once

#include "Game/GlobalData/PlaneVisualModelConfig.h"

#include <cstdint>
#include <vector>

class CBasePlane;
class CBone;
class CDirectSkeletonAnimator;
class CModel3D;
class CObject3D;

// What the control surfaces follow, read from the plane each update.
struct SControlSurfaceInputs
{
    float m_fSteeringX = 0.0f; // roll, -1 .. 1
    float m_fSteeringY = 0.0f; // pitch, -1 .. 1
    float m_fRudder = 0.0f;    // -1 .. 1
    float m_fYawShare = 0.0f;  // the z of the plane's relative angular velocity
    int32_t m_iControllerMode = 0; // the steering scheme of the plane's controller manager

    // The plane's cockpit, rates and steering scheme (zeros without a plane).
    static SControlSurfaceInputs Of(const CBasePlane* pPlane);
};

// Where each list of surfaces stands, 0 (minimum angle) to 1 (maximum angle).
struct SControlSurfaceTargets
{
    float m_fRudder = 0.5f;
    float m_fElevator = 0.5f;
    float m_fAileron = 0.5f; // both aileron lists
};

class CPlaneBoneAnimation
{
public:
    // The share of the way to its target a control surface moves in one smoothed update.
    static constexpr float SMOOTHING = 0.1f;
    // The steering scheme in which the rudder does not follow the plane's turn rate.
    static constexpr int32_t MODE_WITHOUT_TURN_RUDDER = 1;
    // The lists of control surfaces, in the order they are set up.
    enum EList : int32_t
    {
        RUDDER = 0,
        ELEVATOR,
        LEFT_AILERON,
        RIGHT_AILERON,
        LIST_COUNT
    };

    // A bone turned between two angles (radians) by a value 0 .. 1.
    struct SBoneEntry
    {
        const CBone* m_pBone = nullptr;
        float m_fMin = 0.0f;
        float m_fMax = 0.0f;
        float m_fValue = 0.0f;
        float m_fLast = -1.0f; // the value last posed; -1 so that the first update poses
        float m_fStart = 0.0f;    // gear legs: the share of the travel where the leg starts
        float m_fDuration = 0.0f; // gear legs: the share it takes (0: a step at the start)
        bool m_bDriven = false;   // posed at least once
    };

    static SControlSurfaceTargets Targets(const SControlSurfaceInputs& inputs);
    // A gear leg's travel 0 .. 1 at the gear extension g.
    static float LegTravel(const SBoneEntry& leg, float fExtension);

    // The entries of the record whose bones the model's skeleton has (a part takes only the
    // entries of its visual part; iVisualPart -1 takes every entry). A bone the skeleton lacks
    // is reported with szWhere and left out. The count of entries made.
    int32_t SetupControlSurfaceBones(const SHighLODConfig& config, int32_t iVisualPart, const CModel3D* pModel,
                                     const char* szWhere);
    int32_t SetupSuspensionBones(const SHighLODConfig& config, int32_t iVisualPart, const CModel3D* pModel,
                                 const char* szWhere);
    // The bone entries of the record that name the visual part (all of them for -1), found or not.
    static int32_t CountRecordBones(const SHighLODConfig& config, int32_t iVisualPart);

    // The animator that poses the bones (not owned; null poses nothing).
    void SetAnimator(CDirectSkeletonAnimator* pAnimator) { m_pAnimator = pAnimator; }
    bool HasBones() const;

    // Each surface to its target (bImmediate) or a tenth of the way there, posing the ones whose
    // value changed.
    void UpdateControlSurfaces(const SControlSurfaceInputs& inputs, bool bImmediate);
    // Each leg posed for the gear extension (0 retracted .. 1 down) when its travel changed.
    void UpdateGear(float fExtension);
    // Every control surface's value back to 0 (the legs keep theirs).
    void ResetControlSurfaces();

    // The visibility freeze of an object's animation configuration: frozen while the plane is
    // not seen. True when the bones may be posed (the plane is seen, or the object has no
    // configuration to freeze).
    static bool ApplyVisibilityFreeze(const CObject3D* pObject, bool bSeen);
    // Raises the freeze flag of the object's configuration, if it has one.
    static void Freeze(const CObject3D* pObject);

    int32_t GetListCount(int32_t iList) const;
    const SBoneEntry* GetControlSurface(int32_t iList, int32_t iIndex) const;
    int32_t GetLegCount() const { return static_cast<int32_t>(m_Legs.size()); }
    const SBoneEntry* GetLeg(int32_t iIndex) const;
    // Entries posed at least once: control surfaces, then legs.
    int32_t GetDrivenControlSurfaceCount() const;
    int32_t GetDrivenLegCount() const;

private:
    // The entries of one of the record's bone lists, into list eList.
    template <class TBone>
    int32_t SetupControlSurfaceList(EList eList, const CVectorSimple<TBone>& bones, int32_t iVisualPart,
                                    const CModel3D* pModel, const char* szWhere);
    // Poses the entry at value v (remembering it) when v differs from the value last posed.
    void Pose(SBoneEntry& entry, float fValue);

    std::vector<SBoneEntry> m_aLists[LIST_COUNT];
    std::vector<SBoneEntry> m_Legs;
    CDirectSkeletonAnimator* m_pAnimator = nullptr;
};
