// The visual model of an aircraft type: the low-detail model, two high-detail levels with their
// textures, surface damage, visual parts, propellers, control-surface bones and suspension
// animation, the vapour trails and the particle points of the thirteen particle groups. Part
// of the plane configuration record, stored field by field.
//
// The lists start with no places (most stay empty); a list read from the file takes its count.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

// The particle groups of an aircraft, in the order of their lists.
enum EPlaneParticleGroup : int32_t
{
    EPPG_HITLAND = 0,
    EPPG_HITWATER,
    EPPG_SMOKEPART,
    EPPG_SMOKESURFACE,
    EPPG_DESTROYEDPART,
    EPPG_DESTROYEDSURFACE,
    EPPG_SUSPENSION,
    EPPG_MACHINEGUN,
    EPPG_MACHINEGUNBULLETHIT,
    EPPG_ENGINESMOKE,
    EPPG_AIREXPLOSION,
    EPPG_AFTERBURNER_SMOKE,
    EPPG_AFTERBOOST_SMOKE,
    EPPG_COUNT
};

// The group of a "ParticleGroup" type name, compared without regard to case; EPPG_COUNT for
// any other name.
int32_t GetPlaneParticleGroup(const char* szType);

// Where an effect of a particle group is played on the aircraft.
struct SParticlePointConfig
{
    OrvexString m_sFxType;           // "fxType"
    OrvexString m_sFxTypeStatic;     // "fxTypeStatic"
    int32_t m_iVisualPartIdx = 0;
    OrvexVector3f m_vPosition;
    int32_t m_iSurfaceIndex = 0;
    int32_t m_iPhysicalElementIdx = 0;
    float m_fShieldMultiplier = 0.0f;
    float m_fMinHP = 0.0f;
    float m_fMaxHP = 0.0f;
    int32_t m_iMaxLodLevel = 0;
    int32_t m_iMinLodLevel = 0;
    int32_t m_iScreenEffect = 0;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.String(m_sFxType);
        archive.String(m_sFxTypeStatic);
        archive.Int(m_iVisualPartIdx);
        archive.Vector(m_vPosition);
        archive.Int(m_iSurfaceIndex);
        archive.Int(m_iPhysicalElementIdx);
        archive.Real(m_fShieldMultiplier);
        archive.Real(m_fMinHP);
        archive.Real(m_fMaxHP);
        archive.Int(m_iMaxLodLevel);
        archive.Int(m_iMinLodLevel);
        archive.Int(m_iScreenEffect);
    }
};

// The same damageable surface in a visual part's model of the divided model: the part and the
// surface's material name there.
struct SDividedModelSurfaceDamage
{
    int32_t m_iVisualPartIdx = 0;
    OrvexString m_sMaterialName;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Int(m_iVisualPartIdx);
        archive.String(m_sMaterialName);
    }
};

// The damage look of one surface, driven by the physical parts it depends on.
struct SSurfaceDamageInfo
{
    int32_t m_iSurfaceIndex = 0;
    CVectorSimple<int32_t> m_DependingPhysicalParts{0, 1.5f};
    OrvexString m_sWholeModelMaterialName;
    CVectorSimple<SDividedModelSurfaceDamage> m_DividedModelSurfaces{0, 1.5f};

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Int(m_iSurfaceIndex);
        archive.List(m_DependingPhysicalParts, "depending physical parts", [](TArchive& a, int32_t& i) { a.Int(i); });
        archive.String(m_sWholeModelMaterialName);
        archive.List(m_DividedModelSurfaces, "divided model surfaces",
                     [](TArchive& a, SDividedModelSurfaceDamage& s) { s.Serialize(a); });
    }
};

// A separately modelled part of the aircraft.
struct SVisualPartsInfo
{
    int32_t m_iParentPhysicalPartIdx = 0;
    int32_t m_iParentVisualPartIdx = 0;
    OrvexString m_sModelFileName;
    OrvexVector3f m_vPosition;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Int(m_iParentPhysicalPartIdx);
        archive.Int(m_iParentVisualPartIdx);
        archive.Vector(m_vPosition);
        archive.String(m_sModelFileName);
    }
};

struct SPropeller
{
    OrvexVector3f m_vPosition;
    int32_t m_iVisualPartIdx = 0;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Vector(m_vPosition);
        archive.Int(m_iVisualPartIdx);
    }
};

// A control-surface bone and the angles it turns between (degrees). The four kinds of SSteering
// share these fields and their stored form.
struct SControlSurfaceBone
{
    OrvexString m_sBoneName;
    int32_t m_iVisualPartIdx = 0;
    float m_fAngleMin = 0.0f; // degrees
    float m_fAngleMax = 0.0f; // degrees

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Int(m_iVisualPartIdx);
        archive.Real(m_fAngleMin);
        archive.Real(m_fAngleMax);
        archive.String(m_sBoneName);
    }
};

// A landing-gear bone animated when the gear moves: its angles and its slice of the gear's
// travel.
struct SSuspensionBonesAnim
{
    OrvexString m_sBoneName;
    int32_t m_iVisualPartIdx = 0;
    float m_fAngleMin = 0.0f;        // degrees
    float m_fAngleMax = 0.0f;        // degrees
    float m_fStartAnimTime = 0.0f;   // s
    float m_fAnimDuration = 0.0f;    // s

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Int(m_iVisualPartIdx);
        archive.Real(m_fAngleMin);
        archive.Real(m_fAngleMax);
        archive.String(m_sBoneName);
        archive.Real(m_fStartAnimTime);
        archive.Real(m_fAnimDuration);
    }
};

// The propellers of a high level of detail: the blurred model (blade surfaces "00", "01", ...
// and a hub) and the disc model they all show, and where each turns.
struct SPropellersInfo
{
    OrvexString m_sBlurredModelFileName;
    OrvexString m_sDiscModelFileName;
    CVectorSimple<SPropeller> m_Propellers{0, 1.5f};
};

// The control-surface bones of a high level of detail, one list per surface, stored in this
// order: rudder, left aileron, right aileron, elevator.
struct SSteering
{
    struct SRudderBone : SControlSurfaceBone
    {
    };
    struct SLeftAileronBone : SControlSurfaceBone
    {
    };
    struct SRightAileronBone : SControlSurfaceBone
    {
    };
    struct SElevatorBone : SControlSurfaceBone
    {
    };

    CVectorSimple<SRudderBone> m_RudderBones{0, 1.5f};
    CVectorSimple<SLeftAileronBone> m_LeftAileronBones{0, 1.5f};
    CVectorSimple<SRightAileronBone> m_RightAileronBones{0, 1.5f};
    CVectorSimple<SElevatorBone> m_ElevatorBones{0, 1.5f};

    // Calls function (list) on each list in the stored order.
    template <class TFunction>
    void ForEachList(TFunction&& function)
    {
        function(m_RudderBones);
        function(m_LeftAileronBones);
        function(m_RightAileronBones);
        function(m_ElevatorBones);
    }
    template <class TFunction>
    void ForEachList(TFunction&& function) const
    {
        function(m_RudderBones);
        function(m_LeftAileronBones);
        function(m_RightAileronBones);
        function(m_ElevatorBones);
    }
};

// The four texture files of a high level of detail: colour and normal maps, intact and damaged.
struct STextureInfo
{
    OrvexString m_sColorMapTextureIntactFileName;
    OrvexString m_sNormalMapTextureIntactFileName;
    OrvexString m_sColorMapTextureDamagedFileName;
    OrvexString m_sNormalMapTextureDamagedFileName;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.String(m_sColorMapTextureIntactFileName);
        archive.String(m_sNormalMapTextureIntactFileName);
        archive.String(m_sColorMapTextureDamagedFileName);
        archive.String(m_sNormalMapTextureDamagedFileName);
    }
};

// One high level of detail of the aircraft's model.
struct SHighLODConfig
{
    bool m_bPresent = false;       // the configuration names this level
    int32_t m_iReserved = 0;
    OrvexString m_sModelFileName;
    STextureInfo m_TextureInfo;
    CVectorSimple<SSurfaceDamageInfo> m_SurfaceDamage{0, 1.5f};
    CVectorSimple<SVisualPartsInfo> m_VisualParts{0, 1.5f};
    SPropellersInfo m_PropellersInfo;
    SSteering m_Steering;
    CVectorSimple<SSuspensionBonesAnim> m_SuspensionBonesAnim{0, 1.5f};

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Flag(m_bPresent);
        archive.Int(m_iReserved);
        archive.String(m_sModelFileName);
        m_TextureInfo.Serialize(archive);
        archive.List(m_SurfaceDamage, "surface damage entries",
                     [](TArchive& a, SSurfaceDamageInfo& e) { e.Serialize(a); });
        archive.List(m_VisualParts, "visual parts", [](TArchive& a, SVisualPartsInfo& e) { e.Serialize(a); });
        archive.String(m_PropellersInfo.m_sBlurredModelFileName);
        archive.String(m_PropellersInfo.m_sDiscModelFileName);
        archive.List(m_PropellersInfo.m_Propellers, "propellers", [](TArchive& a, SPropeller& e) { e.Serialize(a); });
        m_Steering.ForEachList([&archive](auto& bones) {
            archive.List(bones, "control-surface bones", [](TArchive& a, SControlSurfaceBone& e) { e.Serialize(a); });
        });
        archive.List(m_SuspensionBonesAnim, "suspension bone animations",
                     [](TArchive& a, SSuspensionBonesAnim& e) { e.Serialize(a); });
    }
};

// A vapour trail from a wing tip or another point.
struct SVaporTrailData
{
    int32_t m_iVisualPartIdx = 0;
    int32_t m_iPhysicalPartIdx = 0;
    OrvexVector3f m_vPosition;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Int(m_iVisualPartIdx);
        archive.Int(m_iPhysicalPartIdx);
        archive.Vector(m_vPosition);
    }
};

// The low level of detail: one model of the whole aircraft.
struct SLowLODConfig
{
    OrvexString m_sModelFileName;
};

struct SVisualModelConfig
{
    static constexpr int HIGH_LODS_COUNT = 2; // 0 the very high model, 1 the high one

    int32_t m_iReserved = 0;
    SLowLODConfig m_LowLOD;
    SHighLODConfig m_aHighLODs[HIGH_LODS_COUNT];
    CVectorSimple<SVaporTrailData> m_VaporTrails{0, 1.5f};
    // the particle points of each EPlaneParticleGroup
    CVectorSimple<SParticlePointConfig> m_aParticlePoints[EPPG_COUNT] = {
        {0, 1.5f}, {0, 1.5f}, {0, 1.5f}, {0, 1.5f}, {0, 1.5f}, {0, 1.5f}, {0, 1.5f},
        {0, 1.5f}, {0, 1.5f}, {0, 1.5f}, {0, 1.5f}, {0, 1.5f}, {0, 1.5f}};

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Int(m_iReserved);
        archive.String(m_LowLOD.m_sModelFileName);
        for (SHighLODConfig& lod : m_aHighLODs)
            lod.Serialize(archive);
        archive.List(m_VaporTrails, "vapour trails", [](TArchive& a, SVaporTrailData& e) { e.Serialize(a); });
        for (CVectorSimple<SParticlePointConfig>& points : m_aParticlePoints)
            archive.List(points, "particle points", [](TArchive& a, SParticlePointConfig& e) { e.Serialize(a); });
    }
};
