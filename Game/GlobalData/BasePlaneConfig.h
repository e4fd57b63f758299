// Everything the game knows about one aircraft type: its damageable physical parts, visual
// model, weapons and weapon slots, motion and engine tuning for player and AI pilots, the
// angular velocities of the steering modes, cameras, landing gear, sounds, gunner turrets, the
// description every aircraft of the type starts from and its kill score. One record per
// aircraft type, stored field by field; the kill score comes last.
//
// The lists start with no places (most stay empty); a list read from the file takes its count.
#pragma once

#include "Game/GlobalData/BaseVehicleConfig.h"
#include "Game/GlobalData/InteractiveObjectDescImage.h"
#include "Game/GlobalData/PlaneVisualModelConfig.h"
#include "Game/GlobalData/RecordImageReader.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CIStream;
class COStream;

// A damageable physical part of the aircraft.
struct SPhysicalElementConfig
{
    int32_t m_iIndex = -1;
    float m_fHealthPercentage = 0.0f;
    float m_fShieldPercentage = 0.0f;
    bool m_bLethal = false;   // losing it destroys the aircraft

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Int(m_iIndex);
        archive.Real(m_fHealthPercentage);
        archive.Real(m_fShieldPercentage);
        archive.Flag(m_bLethal);
        archive.Pad(3);
    }
};

// A place a weapon hangs from.
struct SWeaponSlotConfig
{
    enum EAlign
    {
        ALIGN_CENTRAL = 0,
        ALIGN_LEFT = 1,
        ALIGN_RIGHT = 2,
    };

    int32_t m_iAlign = ALIGN_CENTRAL;
    bool m_bHidden = false;
    OrvexString m_sBone;
    bool m_bGun = false;
    bool m_bBomb = false;
    bool m_bRocket = false;
    bool m_bTorpedo = false;
    OrvexVector3f m_vPosition;
    int32_t m_iVisualPartIdx = -1;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Int(m_iAlign);
        archive.Flag(m_bHidden);
        archive.Flag(m_bGun);
        archive.Flag(m_bBomb);
        archive.Flag(m_bRocket);
        archive.Flag(m_bTorpedo);
        archive.Vector(m_vPosition);
        archive.Int(m_iVisualPartIdx);
        archive.String(m_sBone);
    }
};

struct SPlaneWeaponsConfig
{
    static constexpr float DEFAULT_SPAWN_DELAY = 5.0f;

    float m_fBombAISpawnDelay = DEFAULT_SPAWN_DELAY;          // s
    float m_fBombPlayerSpawnDelay = DEFAULT_SPAWN_DELAY;      // s
    float m_fRocketAISpawnDelay = DEFAULT_SPAWN_DELAY;        // s
    float m_fRocketPlayerSpawnDelay = DEFAULT_SPAWN_DELAY;    // s
    float m_fTorpedoAISpawnDelay = DEFAULT_SPAWN_DELAY;       // s
    float m_fTorpedoPlayerSpawnDelay = DEFAULT_SPAWN_DELAY;   // s
    float m_fMachinegunDamage = 0.25f;
    float m_fMachinegunShootPeriod = 0.1f;                    // s
    int32_t m_iMachinegunStreakInterval = 5;
    CVectorSimple<SWeaponSlotConfig> m_Slots{0, 1.5f};

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Real(m_fBombAISpawnDelay);
        archive.Real(m_fBombPlayerSpawnDelay);
        archive.Real(m_fRocketAISpawnDelay);
        archive.Real(m_fRocketPlayerSpawnDelay);
        archive.Real(m_fTorpedoAISpawnDelay);
        archive.Real(m_fTorpedoPlayerSpawnDelay);
        archive.Real(m_fMachinegunDamage);
        archive.Real(m_fMachinegunShootPeriod);
        archive.Int(m_iMachinegunStreakInterval);
        archive.List(m_Slots, "weapon slots", [](TArchive& a, SWeaponSlotConfig& s) { s.Serialize(a); });
    }
};

// The motion and engine tuning of a pilot kind (player or AI); all reals.
struct SPlaneMotionConfig
{
    float m_fLandedYaw = 0.7f;
    float m_fLandedSpeedInertia = 0.15f;
    float m_fLandedHorizontalDistortion = 0.009f;
    float m_fLandedVerticalDistortion = 0.009f;
    float m_fLandedSlowDownInertiaMultiplier = 1.0f;
    float m_fLandingSpeedInertia = 4.5f;
    float m_fLandingMaxTime = 1.0f;
    float m_fLandingBumpAmplitude = 1.0f;
    float m_fLandingSlowDownInertiaMultiplier = 1.0f;
    float m_fTakingOffSpeedInertia = 4.5f;
    float m_fTakingOffTime = 3.0f;
    float m_fTakingOffHorizontalDistortion = 0.004f;
    float m_fTakingOffVerticalDistortion = 0.004f;
    float m_fTakingOffSlowDownInertiaMultiplier = 1.0f;
    float m_fEngineMaxSpeed = 150.0f;
    float m_fEngineAvgSpeed = 100.0f;
    float m_fEngineMinSpeed = 50.0f;
    float m_fEngineMinSpeedToStart = 50.0f;
    float m_fEngineStallSpeed = 0.0f;
    float m_fEngineMaxDamagedSpeed = 0.0f;
    float m_fEngineThrust = 50.0f;
    float m_fEngineInertia = 0.0f;
    float m_fLandingGearResistance = 0.0f;
    float m_fBoostMaxSpeed = 0.0f;
    float m_fBoostThrottle = 1.0f;
    float m_fBoostCooldown = 10.0f;
    float m_fBoostDuration = 30.0f;
    float m_fAfterBoostSpeed = 0.0f;
    float m_fBoostSlowDownParam = 0.0f;
    float m_fEngineBreakdownTime = 5.0f;
    float m_fMinDamageToStartBreakdown = 0.35f;
    float m_fMinTimeToBreakdown = 4.0f;
    float m_fMaxTimeToBreakdown = 10.0f;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        for (float* pValue : {&m_fLandedYaw, &m_fLandedSpeedInertia, &m_fLandedHorizontalDistortion,
                              &m_fLandedVerticalDistortion, &m_fLandedSlowDownInertiaMultiplier,
                              &m_fLandingSpeedInertia, &m_fLandingMaxTime, &m_fLandingBumpAmplitude,
                              &m_fLandingSlowDownInertiaMultiplier, &m_fTakingOffSpeedInertia, &m_fTakingOffTime,
                              &m_fTakingOffHorizontalDistortion, &m_fTakingOffVerticalDistortion,
                              &m_fTakingOffSlowDownInertiaMultiplier, &m_fEngineMaxSpeed, &m_fEngineAvgSpeed,
                              &m_fEngineMinSpeed, &m_fEngineMinSpeedToStart, &m_fEngineStallSpeed,
                              &m_fEngineMaxDamagedSpeed, &m_fEngineThrust, &m_fEngineInertia,
                              &m_fLandingGearResistance, &m_fBoostMaxSpeed, &m_fBoostThrottle, &m_fBoostCooldown,
                              &m_fBoostDuration, &m_fAfterBoostSpeed, &m_fBoostSlowDownParam,
                              &m_fEngineBreakdownTime, &m_fMinDamageToStartBreakdown, &m_fMinTimeToBreakdown,
                              &m_fMaxTimeToBreakdown})
            archive.Real(*pValue);
    }
};

// The turn rates of a steering mode.
struct SAngularVelocityConfig
{
    OrvexVector3f m_vRates{0.7f, 1.0f, 3.0f};    // rad/s: yaw, pitch, roll, w
    float m_fDamagedRoll = 0.5f;                  // rad/s
    float m_fMaxRollAngle = 1.0f;
    float m_fInertia = 4.5f;                      // 1/s
    OrvexVector3f m_vRatesIn{0.7f, 1.0f, 3.0f};  // 1/s: yaw_in, pitch_in, roll_in, w
    OrvexVector3f m_vRatesOut{0.7f, 1.0f, 3.0f}; // 1/s: yaw_out, pitch_out, roll_out, w

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Vector(m_vRates);
        archive.Real(m_fDamagedRoll);
        archive.Real(m_fMaxRollAngle);
        archive.Real(m_fInertia);
        archive.Vector(m_vRatesIn);
        archive.Vector(m_vRatesOut);
    }
};

struct SNoseCameraConfig
{
    OrvexVector3f m_vPosOffset;
    float m_fFov = 0.0f;         // rad
    float m_fAceModeFov = 0.0f;  // rad

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Vector(m_vPosOffset);
        archive.Real(m_fFov);
        archive.Real(m_fAceModeFov);
    }
};

struct SBackCameraConfig
{
    float m_fMinDistance = 0.0f;
    float m_fRightFraction = 0.0f;
    float m_fMaxDistance = 0.0f;
    float m_fAngle = 0.0f;
    float m_fAceModeAngle = 0.0f;
    float m_fVertAlign = 0.0f;
    float m_fVertAlignMin = 0.0f;
    float m_fVertAlignMax = 0.0f;
    float m_fRightSlope = 0.0f;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        for (float* pValue : {&m_fMinDistance, &m_fRightFraction, &m_fMaxDistance, &m_fAngle, &m_fAceModeAngle,
                              &m_fVertAlign, &m_fVertAlignMin, &m_fVertAlignMax, &m_fRightSlope})
            archive.Real(*pValue);
    }
};

struct SSteeringCameraConfig
{
    float m_fMinDistance = 38.0f;
    float m_fAvgDistance = 40.0f;
    float m_fMaxDistance = 42.0f;
    float m_fHeightOverPlane = 10.0f;
    float m_fHorizCorrection = 1.5f;
    float m_fVertCorrection = 1.5f;
    float m_fDistanceInfluence = 1.0f;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        for (float* pValue : {&m_fMinDistance, &m_fAvgDistance, &m_fMaxDistance, &m_fHeightOverPlane,
                              &m_fHorizCorrection, &m_fVertCorrection, &m_fDistanceInfluence})
            archive.Real(*pValue);
    }
};

struct SLandedCameraConfig
{
    OrvexVector3f m_vPosOffset;
    float m_afOrient[4] = {};   // orientX, orientY, orientZ, orientW
    float m_fFov = 0.0f;        // rad
    float m_fShake = 0.0f;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Vector(m_vPosOffset);
        for (float& fValue : m_afOrient)
            archive.Real(fValue);
        archive.Real(m_fFov);
        archive.Real(m_fShake);
    }
};

// A camera of the ace mode, picked at random by its frequency weight.
struct SAceModeCameraConfig
{
    float m_afOrient[4] = {0.0f, 0.0f, 0.0f, 1.0f};   // orientX .. orientW
    OrvexVector3f m_vPosOffset;
    float m_fFov = 1.57f;                               // rad
    float m_fSwitchDelayTime = 0.0f;                    // s
    float m_fActivateLerpTime = 1.0f;                   // s
    float m_fDeactivateLerpTime = 1.0f;                 // s
    float m_fShakeStrength = 0.0f;
    float m_fFrequencyWeight = 1.0f;
    bool m_bIsOldAceCam = false;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        for (float& fValue : m_afOrient)
            archive.Real(fValue);
        archive.Vector(m_vPosOffset);
        archive.Real(m_fFov);
        archive.Real(m_fSwitchDelayTime);
        archive.Real(m_fActivateLerpTime);
        archive.Real(m_fDeactivateLerpTime);
        archive.Real(m_fShakeStrength);
        archive.Real(m_fFrequencyWeight);
        archive.Flag(m_bIsOldAceCam);
        archive.Pad(3);
    }
};

// A wheel of the landing gear.
struct SSuspensionModelConfig
{
    OrvexVector3f m_vPosition;
    bool m_bTailGear = false;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Vector(m_vPosition);
        archive.Flag(m_bTailGear);
        archive.Pad(3);
    }
};

// The rocking of an aircraft standing on water.
struct SPlaneFloatingConfig
{
    float m_fRotationAmp = 0.08f;
    float m_fDisplacementAmp = 0.5f;
    float m_fRotAmpModifier = 2.0f;
    float m_fDispAmpModifier = 2.0f;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Real(m_fRotationAmp);
        archive.Real(m_fDisplacementAmp);
        archive.Real(m_fRotAmpModifier);
        archive.Real(m_fDispAmpModifier);
    }
};

struct SBasePlaneConfig
{
    static constexpr const char* RECORD_NAME = "SBasePlaneConfig";
    // The aircraft's three availability flags: the menus offer it when any is set.
    static constexpr int AVAILABILITY_FLAGS = 3;

    CVectorSimple<SPhysicalElementConfig> m_PhysicalElements{0, 1.5f};
    SVisualModelConfig m_VisualModel;
    bool m_bVisualModelDataPresent = false;
    bool m_bPhysicalModelDataPresent = false;
    SPlaneWeaponsConfig m_Weapons;
    SPlaneMotionConfig m_PlayerMotion;
    SPlaneMotionConfig m_AIMotion;
    SAngularVelocityConfig m_AngularVelocity;            // the default set
    SAngularVelocityConfig m_AngularVelocityArcade;
    SAngularVelocityConfig m_AngularVelocitySimulation;
    SAngularVelocityConfig m_AngularVelocityPointer;
    float m_fKillScore = 0.0f;                            // added to the kill-score table's points
    bool m_bLandingGearEnabled = false;
    float m_fLandingGearOpenProgress = 0.0f;
    SNoseCameraConfig m_NoseCamera;
    bool m_bLoaded = false;
    bool m_bBoundingBoxLoaded = false;
    SBackCameraConfig m_BackCamera;
    SSteeringCameraConfig m_SteeringCameraFar;
    SSteeringCameraConfig m_SteeringCameraClose;
    SLandedCameraConfig m_LandedCamera;
    CVectorSimple<SAceModeCameraConfig> m_AceModeCameras{0, 1.5f};
    float m_fAceModeCamerasWeightSum = 0.0f;              // of their frequency weights
    CVectorSimple<SSuspensionModelConfig> m_SuspensionModels{0, 1.5f};
    OrvexVector3f m_vSuspensionOffset;
    float m_fSuspensionAngle = 0.0f;
    SPlaneFloatingConfig m_Floating;
    OrvexString m_sSoundEngineEvent;
    float m_fSoundEngineGain = 0.0f;
    OrvexString m_sSoundMachineGunEvent;
    float m_fSoundMachineGunGain = 0.0f;
    OrvexString m_sSoundExplodeFile;                      // "Sound\\" and the file name
    float m_fSoundExplodeGain = 0.0f;
    SInteractiveObjectDesc m_ObjectDesc;                  // every aircraft of the type starts from it
    CVectorSimple<STurretSlotConfig> m_Turrets{0, 1.5f};  // gunner turrets
    // The aircraft's model id, shared by its camouflage variants: the mission menu finds the
    // aircraft by it, and a script asking the plane's type reads it.
    OrvexString m_sMenuName;
    // The aircraft's camouflage id (the text key of its camouflage): the mission menu lists it
    // for every aircraft of the found one's kind, a script asking the plane's camouflage reads
    // it, and the pair of names finds the aircraft.
    OrvexString m_sListName;
    uint8_t m_abAvailable[AVAILABILITY_FLAGS] = {};      // the menus offer the aircraft when one is set

    // Whether the menus offer the aircraft: one of its availability flags is set.
    bool IsOffered() const { return m_abAvailable[0] != 0 || m_abAvailable[1] != 0 || m_abAvailable[2] != 0; }

    // Reads into a fresh record and takes it over only when the data is sound; false (reported)
    // otherwise, the record unchanged. The description's name is never read.
    bool ReadBinary(CIStream& stream, const char* szSource = GAME_DATA_FILE_NAME);
    // False when a text or a list is too long for the file.
    bool WriteBinary(COStream& stream) const;
    // The one check of a loaded record, after which every user takes its values as they are.
    // The values the flight model, the engines and the AI's orders divide or steer by: the
    // engine speeds, the boost's cooldown and duration and the breakdown time of both motion
    // blocks, and the yaw, pitch and roll rates and the inertia of the four turn-rate blocks.
    // One that is zero, negative or not a number is reported as bad input of szSource (naming
    // the plane szName unless it is null) and takes the value a record starts from; so does a
    // value below 0 (or not a number) where 0 is sound: the engine inertia and the boost's
    // maxSpeed of both motion blocks and the yaw_in .. roll_out responses of the four
    // turn-rate blocks, on which the flight model would run away. The AI engine's maxSpeed
    // must lie above its minSpeed, and the kill score within SPlayerScoreInfo::MAX_KILL_SCORE
    // either way (held at it; 0 for one that is not a number). One line per value replaced;
    // gives how many were replaced.
    int ClampDivisors(const char* szSource, const char* szName);

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.List(m_PhysicalElements, "physical elements",
                     [](TArchive& a, SPhysicalElementConfig& e) { e.Serialize(a); });
        m_VisualModel.Serialize(archive);
        archive.Flag(m_bVisualModelDataPresent);
        archive.Flag(m_bPhysicalModelDataPresent);
        m_Weapons.Serialize(archive);
        m_PlayerMotion.Serialize(archive);
        m_AIMotion.Serialize(archive);
        archive.Flag(m_bLandingGearEnabled);
        archive.Pad(3);
        archive.Real(m_fLandingGearOpenProgress);
        m_AngularVelocity.Serialize(archive);
        m_AngularVelocityArcade.Serialize(archive);
        m_AngularVelocitySimulation.Serialize(archive);
        m_AngularVelocityPointer.Serialize(archive);
        archive.Flag(m_bLoaded);
        archive.Flag(m_bBoundingBoxLoaded);
        m_BackCamera.Serialize(archive);
        m_SteeringCameraFar.Serialize(archive);
        m_SteeringCameraClose.Serialize(archive);
        m_NoseCamera.Serialize(archive);
        m_LandedCamera.Serialize(archive);
        archive.List(m_AceModeCameras, "ace-mode cameras", [](TArchive& a, SAceModeCameraConfig& c) { c.Serialize(a); });
        archive.Real(m_fAceModeCamerasWeightSum);
        archive.List(m_SuspensionModels, "suspension models",
                     [](TArchive& a, SSuspensionModelConfig& s) { s.Serialize(a); });
        archive.Vector(m_vSuspensionOffset);
        archive.Real(m_fSuspensionAngle);
        m_Floating.Serialize(archive);
        archive.String(m_sSoundEngineEvent);
        archive.Real(m_fSoundEngineGain);
        archive.String(m_sSoundMachineGunEvent);
        archive.Real(m_fSoundMachineGunGain);
        archive.String(m_sSoundExplodeFile);
        archive.Real(m_fSoundExplodeGain);
        archive.ImageBlock(INTERACTIVE_OBJECT_DESC_IMAGE_SIZE, "SInteractiveObjectDesc",
                           [this](auto& image) { SerializeInteractiveObjectDescImage(image, 0, m_ObjectDesc); });
        archive.List(m_Turrets, "gunner turrets", [](TArchive& a, STurretSlotConfig& t) { a.Image(t); });
        archive.String(m_sMenuName);
        archive.String(m_sListName);
        archive.Bytes(m_abAvailable, sizeof(m_abAvailable));
        archive.Real(m_fKillScore);
    }
};
