// The game's physics and gameplay tuning: weapon ballistics and damage per weapon kind,
// healing, the player's health and respawns, ace mode, friendly-fire reductions, landing
// conditions, gravity and clouds, burning and exploding objects, speed effects, level-of-detail
// and marker distances, collision multipliers, automatic throttle, aiming and landing help and
// the field of view. Most values come in three slots, Easy, Normal, Hard, and the getters serve
// the slot of the current difficulty (CDifficultySource). The record is stored in the game-data
// file as one 1,604-byte raw image that overwrites the defaults; its XML source (root
// "PhysicData") is read only when the data is built.
#pragma once

#include "Game/GlobalData/DifficultySource.h"
#include "Game/GlobalData/GDString.h"

#include <cstddef>
#include <cstdint>

// Holds the tuning values as plain public fields and serves them through inline getters. The
// difficulty-dependent getters ask D() for the current slot at call time, while the rest read a
// single shared value. Values arrive in layers: the in-class initialisers, then SetDefaults from
// the constructor, then either the binary image through SerializeImage or the XML tree through
// ReadXml. SerializeImage is the one place that ties fields to byte offsets, so a new or resized
// field has to be reflected there as well. Several getters return pointers into the record, so
// code that writes through them changes what later readers see.
class TiXmlElement;

class CPhysicsData
{
public:
    // The last field, m_fAceModeInertia, starts at byte 1600 and takes 4 bytes, which gives 1604.
    // The size has to change together with the offsets in SerializeImage.
    static constexpr size_t IMAGE_SIZE = 1604;
    static constexpr const char* RECORD_NAME = "CPhysicsData";
    static constexpr int WEAPON_KINDS_COUNT = 4; // 0 machine gun, 1 bomb, 2 torpedo, 3 rocket
    // Must equal the number of EWeaponValue entries, whose values run from 0 to 10. It is also the
    // stride between two difficulty slots in the weapon table, in memory and in the image, so a
    // new entry moves the data that follows it.
    static constexpr int WEAPON_VALUES_COUNT = 11;

    // The enumerators are the last index of m_afWeapons, and their order is the order of the
    // floats in the image. Reordering them would make existing images load values into the wrong
    // meaning, for example a bullet speed (4) read as a time to live (5).
    enum EWeaponValue
    {
        WV_BALISTIC_DAMAGE = 0,
        WV_EXPLOSION_DAMAGE,
        WV_EXPLOSION_RANGE,
        WV_PLAYER_RANGE_MULT,
        WV_BULLET_SPEED,
        WV_BULLET_TTL,
        WV_BULLET_NO_ACC_TIME,
        WV_BULLET_ACCELERATION,
        WV_BULLET_SPEED_WATER,
        WV_MAX_DROP_ALTITUDE,
        WV_FOCUS_DISTANCE,
    };

    struct SAutoHeal { float m_fDelay = 5.0f, m_fFactor = 1.0f, m_fTreshold = 0.5f; };
    struct SPlayer
    {
        // The respawn limit is a whole number in use but is kept as a float, because the image
        // stores it with Real; GetRespawnLimit converts it back.
        float m_fHPMultiplier = 1.0f, m_fMGDamageMultiplier = 2.0f, m_fRespawnLimit = 9.0f, m_fMinTimeToSkipRespawn = 3.0f;
        bool m_bSinglePlayerRespawnEnabled = false;
    };
    struct SAceMode
    {
        float m_fDuration = 40.0f, m_fRestoreTime = 15.0f, m_fTimeSlowdown = 1.0f, m_fDamageMultiplier = 1.0f,
              m_fAimingRangeMultiplier = 1.0f;
    };
    struct SFireReduction { float m_fAIvsAI = 0.0f, m_fFriendlyFire = 0.0f, m_fWingmanFire = 0.0f; };
    // the sine of the largest landing angle, and the bounce value as configured
    struct SLandingConditions { float m_fSinMaxLandingAngle = 0.34202015f, m_fMaxBounceAngle = 0.93969262f; };
    struct SCloudParticles
    {
        bool m_bEnable = false;
        TGDString<40> m_sParticleEmmitter;
        float m_fDistanceMultiplier = 1.0f, m_fConstDistanceModifier = 1.0f;
    };
    struct SAltitudeInfluence
    {
        float m_fMinRPMsModifier = 0.5f, m_fMargin = 200.0f, m_fChokeLength = 2.0f, m_fChokeMinDelay = 1.0f,
              m_fChokeMaxDelay = 10.0f;
    };
    struct SCollisionDamage { float m_fTimeSpace = 0.0f, m_fWithFighter = 0.3f, m_fWithBomber = 0.3f; };
    // One set of limits for a group of objects. The Min and Max members form pairs and each
    // minimum should not exceed its maximum, as in the defaults 10..100 and 1..1.5.
    struct SObjectValues
    {
        float m_fBurningDurationMin = 10.0f, m_fBurningDurationMax = 100.0f, m_fExplosionDuration = 60.0f,
              m_fTimeBetweenExplosionsMin = 1.0f, m_fTimeBetweenExplosionsMax = 1.5f;
    };
    struct SRadialBlur { float m_fLenPass1 = 0.0f, m_fLenPass2 = 0.0f, m_fAlphaMultiplier = 0.0f; bool m_bEnabled = false; };
    struct SDustStreaks
    {
        bool m_bPresent = false, m_bEnabled = false;
        float m_fIntensity = 0.0f;
        // One byte per colour channel, so values run from 0 to 255. The image keeps them as three
        // consecutive bytes.
        uint8_t m_auColor[3] = {};
        float m_fTextureSlideSpeed = 0.0f;
        TGDString<80> m_sTexture;
        float m_fMinSpeed = 0.0f, m_fFullSpeed = 0.0f, m_fTextureScale = 0.0f, m_fTextureHorizontalMultiplier = 0.0f;
    };
    struct SDustParticles
    {
        bool m_bPresent = false, m_bEnabled = false;
        TGDString<40> m_sParticleEmmitter;
        float m_fParticlesIntensity = 0.0f, m_fDistanceMultiplier = 0.0f, m_fLinearMaxOnPlayfieldHeightPercentage = 0.0f,
              m_fConstDistanceModifier = 0.0f, m_fMinSpeed = 0.0f, m_fFullSpeed = 0.0f;
    };
    struct SSpeedShake
    {
        float m_fStartRelativeSpeedCamera = 0.0f, m_fStartRelativeSpeedPlane = 0.0f, m_fCameraMultiplier = 0.0f,
              m_fPlaneMultiplier = 0.0f;
    };
    struct SSlowdownShake { float m_fStartRelativeSpeedPlane = 0.0f, m_fPlaneShakeMultiplier = 0.0f; };
    struct SRumble { float m_fStartPlaneRelativeSpeed = 0.0f, m_fRumbleTime = 0.0f, m_fRumblePower = 0.0f; };
    struct SSpeedSound { TGDString<40> m_sSound; float m_fMinSpeed = 0.0f, m_fFullSpeed = 0.0f, m_fVolume = 0.0f; };
    struct SV1AirExplosion { float m_fRange = 50.0f, m_fDamage = 50.0f; };
    // The array length 6 is repeated in the loop of SerializeImage that transfers it, so both have
    // to change together, along with the offsets after 1444.
    struct SFallingPartsStatistics { int32_t m_iMin = 0, m_iMax = 0; float m_afPartProbability[6] = {}; };
    struct SGlobalLodSettings { int32_t m_iVehicle = 0, m_iShip = 0, m_iAirVehicle = 0, m_iTurret = 0; };
    struct SMarkersConfig
    {
        float m_fDefaultMinDistance = 0.0f, m_fDefaultMaxDistance = 0.0f, m_fPlaneMinDistance = 0.0f,
              m_fPlaneMaxDistance = 0.0f;
    };
    struct SSphereCollisionMultiplier { float m_fFromPlanes = 0.0f, m_fFromPlayer = 0.0f, m_fFromOther = 0.0f; };
    struct SModelInertia { float m_fMaxAngle = 0.3f, m_fInertia = 10.0f; };
    struct SAutoThrottle { float m_fMinDistance = 100.0f, m_fAvgDistance = 200.0f, m_fMaxDistance = 300.0f; };
    struct SAutoAceMode { float m_fMinDistance = 100.0f, m_fMaxDistance = 800.0f, m_fTargetDeviationAngle = 10.0f; };
    // cosines of the angles
    struct SAutoTargetSelect { float m_fMaxAngleToNewTarget = 0.98480775f, m_fMaxAngleToKeepOldTarget = 0.98480775f; };
    struct SLandingAssist
    {
        float m_fOffsetX = 500.0f, m_fOffsetY = 50.0f, m_fOffsetZ = 100.0f, m_fMaxPitchAngle = 0.2f,
              m_fMaxYawAngle = 0.2f, m_fCheckInterval = 0.25f;
    };
    // the field of view in radians, and the split-screen correction
    struct SFov { float m_fGlobalFov = 1.7453293f, m_fSplitCorrection = 0.5f; };

    // The in-class initialisers run before this body, so SetDefaults has the last word on any
    // field that it also assigns.
    CPhysicsData() { SetDefaults(); }

    // The constructor's values.
    void SetDefaults();

    // Reads the XML form (root "PhysicData") over the record; false (reported) when the document
    // cannot be loaded, the record then unchanged.
    bool LoadPhysicData(const char* szFileName);
    // Takes the root element by pointer, which is why the forward declaration above is enough and
    // users of this header do not have to include TinyXML.
    void ReadXml(const TiXmlElement* pRoot);

    // Weapon values of the current difficulty; -1 for a kind outside 0..3.
    float GetBalisticDamage(int iKind) const { return GetWeaponValue(iKind, WV_BALISTIC_DAMAGE); }
    // Like the other weapon getters, this passes the -1 for a bad kind straight through. A caller
    // that cannot vouch for the kind has to test for it before using the result, or a negative
    // damage or range enters its arithmetic.
    float GetExplosionDamage(int iKind) const { return GetWeaponValue(iKind, WV_EXPLOSION_DAMAGE); }
    float GetExplosionRange(int iKind) const { return GetWeaponValue(iKind, WV_EXPLOSION_RANGE); }
    float GetPlayerRangeMultiplier(int iKind) const { return GetWeaponValue(iKind, WV_PLAYER_RANGE_MULT); }
    float GetBulletTTL(int iKind) const { return GetWeaponValue(iKind, WV_BULLET_TTL); }
    float GetBulletNoAccTime(int iKind) const { return GetWeaponValue(iKind, WV_BULLET_NO_ACC_TIME); }
    float GetBulletAcceleration(int iKind) const { return GetWeaponValue(iKind, WV_BULLET_ACCELERATION); }
    float GetMaxDropAltitude(int iKind) const { return GetWeaponValue(iKind, WV_MAX_DROP_ALTITUDE); }
    float GetFocusDistance(int iKind) const { return GetWeaponValue(iKind, WV_FOCUS_DISTANCE); }
    // Speed is the one weapon value split by medium: entry 4 of the slot is used in air and entry
    // 8 in water. The other bullet values, such as the time to live, are shared by both.
    float GetBulletSpeed(int iKind, bool bInAir) const
    {
        return GetWeaponValue(iKind, bInAir ? WV_BULLET_SPEED : WV_BULLET_SPEED_WATER);
    }
    // Common path of all the weapon getters. iValue is expected to be an EWeaponValue; the named
    // getters pass nothing else, so prefer them to calling this with a raw number.
    float GetWeaponValue(int iKind, int iValue) const;

    // The getters from here to GetCollisionDamage look up the difficulty on each call. A value
    // that a caller keeps does not follow a later change of difficulty and has to be fetched
    // again.
    float GetAutoHealDelay() const { return m_aAutoHeal[D()].m_fDelay; }
    float GetAutoHealFactor() const { return m_aAutoHeal[D()].m_fFactor; }
    float GetAutoHealTreshold() const { return m_aAutoHeal[D()].m_fTreshold; }
    // Returns the address of the current slot, so a write changes the record itself. The pointer
    // stays on that slot: one taken on Easy still refers to the Easy value after a switch to Hard.
    float* GetCoopHeal() { return &m_afCoopHeal[D()]; }
    float GetPlayerHPMultiplier() const { return m_aPlayer[D()].m_fHPMultiplier; }
    float GetPlayerMGDamageMultiplier() const { return m_aPlayer[D()].m_fMGDamageMultiplier; }
    float GetMinTimeToSkipRespawn() const { return m_aPlayer[D()].m_fMinTimeToSkipRespawn; }
    // The cast drops the fraction instead of rounding: the default 9.0 gives 9, and a configured
    // 2.9 would give 2.
    int GetRespawnLimit() const { return static_cast<int>(m_aPlayer[D()].m_fRespawnLimit); }
    bool IsSinglePlayerRespawnEnabled() const { return m_aPlayer[D()].m_bSinglePlayerRespawnEnabled; }
    float GetAceModeDuration() const { return m_aAceMode[D()].m_fDuration; }
    float GetAceModeRestoreTime() const { return m_aAceMode[D()].m_fRestoreTime; }
    float GetAceModeTimeSlowdown() const { return m_aAceMode[D()].m_fTimeSlowdown; }
    float GetAceModeDamageMultiplier() const { return m_aAceMode[D()].m_fDamageMultiplier; }
    float GetAceModeAimingRangeMultiplier() const { return m_aAceMode[D()].m_fAimingRangeMultiplier; }
    float GetAIvsAIFireReduction() const { return m_aFireReduction[D()].m_fAIvsAI; }
    float GetFriendlyFireReduction() const { return m_aFireReduction[D()].m_fFriendlyFire; }
    float GetWingmanFireReduction() const { return m_aFireReduction[D()].m_fWingmanFire; }
    // Points into the slot that is current at the call. The angle limit is already a sine,
    // 0.34202015 for 20 degrees, so compare it with a sine and not with an angle.
    SLandingConditions* GetLandingConditions() { return &m_aLandingConditions[D()]; }
    float GetCollisionDamageTimeSpace() const { return m_aCollisionDamage[D()].m_fTimeSpace; }
    // Picks between two factors of the same slot; anything that is not a fighter gets the bomber
    // factor.
    float GetCollisionDamage(bool bWithFighter) const
    {
        return bWithFighter ? m_aCollisionDamage[D()].m_fWithFighter : m_aCollisionDamage[D()].m_fWithBomber;
    }

    // Object kinds: 1 ships, 2 ground vehicles, 3 buildings, 7 train; any other kind uses 60 s,
    // 10..120 s and 1..2 s.
    float GetExplosionDuration(int iObjectKind) const;
    float GetRandomBurningDuration(int iObjectKind) const;
    float GetRandomTimeBetweenExplosions(int iObjectKind) const;

    // From here on the values have no difficulty slots. Gravity is returned with its sign, -10 by
    // default, so code that needs a magnitude has to negate it.
    float GetGravity() const { return m_fGravity; }
    float GetWorldSaturation() const { return m_afWorldValues[0]; }
    float GetWorldContrast() const { return m_afWorldValues[1]; }
    float GetWorldBrightness() const { return m_afWorldValues[2]; }
    // This and the pointer getters below expose members embedded in the record. The pointers stay
    // valid as long as the CPhysicsData object does, and a write through one is seen by every
    // later reader.
    SCloudParticles* GetCloudParticles() { return &m_CloudParticles; }
    SAltitudeInfluence* GetAltitudeInfluence() { return &m_AltitudeInfluence; }
    SRadialBlur* GetRadialBlur() { return &m_RadialBlur; }
    SV1AirExplosion* GetV1AirExplosion() { return &m_V1AirExplosion; }
    SFallingPartsStatistics* GetFallingPartsStatistics() { return &m_FallingParts; }
    SGlobalLodSettings* GetGlobalLodSettings() { return &m_GlobalLod; }
    SSphereCollisionMultiplier* GetSphereCollisionMultiplier() { return &m_SphereCollision; }
    SModelInertia* GetModelInertia() { return &m_ModelInertia; }
    SAutoThrottle* GetAutoThrottle() { return &m_AutoThrottle; }
    SAutoAceMode* GetAutoAceMode() { return &m_AutoAceMode; }
    // Both limits are cosines, 0.98480775 for 10 degrees. The comparison is therefore reversed: a
    // target lies inside the cone when the cosine of its deviation is greater than or equal to the
    // limit, and raising the number narrows the cone.
    SAutoTargetSelect* GetAutoTargetSelect() { return &m_AutoTargetSelect; }
    SLandingAssist* GetLandingAssist() { return &m_LandingAssist; }
    const SSpeedShake& GetSpeedShake() const { return m_SpeedShake; }
    // Replaces all four values at once by copy, so the caller's struct may go away afterwards.
    // References obtained earlier from GetSpeedShake refer to the same member and show the new
    // values.
    void SetSpeedShake(const SSpeedShake& shake) { m_SpeedShake = shake; }
    const SSlowdownShake& GetSlowdownShake() const { return m_SlowdownShake; }
    // The default of 1.7453293 radians is 100 degrees; convert before handing it to code that
    // works in degrees.
    SFov* GetFov() { return &m_Fov; }
    // A count, but stored and returned as a float, unlike GetRespawnLimit, which converts its
    // value.
    float GetMaxExploCountAtTheSameTime() const { return m_fMaxExploCountAtTheSameTime; }
    float GetMachinegunTimeToLock() const { return m_fMGTimeToLock; }
    float GetMachinegunLockTime() const { return m_fMGLockTime; }
    float GetAceModeInertia() const { return m_fAceModeInertia; }
    // The array parameter is really a pointer, so the 4 is not checked by the compiler. The caller
    // must supply room for at least four floats.
    void GetTrainScale(float afScale[4]) const
    {
        for (int i = 0; i < 4; ++i)
            afScale[i] = m_afTrainScale[i];
    }

    // Sets the game's time scale and the physics tick count that goes with it; nothing in a
    // split-screen session or when the scale does not change. A scale that is not above 0 is
    // reported and changes nothing.
    void SetGameTimeScale(float fScale);
    // Inverts the physics debug-rendering flag and passes it to the physics module.
    void ToggleDebugRendering();

    // Describes the image once for whatever TImage does with it. TImage needs Real, Int, Flag,
    // Byte and String, each taking a byte offset and a field. The method is not const, so an image
    // type that loads can assign to the fields it is given.
    template <class TImage>
    void SerializeImage(TImage& image);

    // Every field, public: the speed effects and the markers are read directly.
    SAutoHeal m_aAutoHeal[DIFFICULTIES_COUNT];
    // Three initialisers for three difficulties. The place of a member in this class does not
    // affect the image, because SerializeImage addresses members by name and gives their offsets
    // explicitly.
    float m_afCoopHeal[DIFFICULTIES_COUNT] = {1.0f, 1.0f, 1.0f};
    SPlayer m_aPlayer[DIFFICULTIES_COUNT];
    SAceMode m_aAceMode[DIFFICULTIES_COUNT];
    SFireReduction m_aFireReduction[DIFFICULTIES_COUNT];
    SLandingConditions m_aLandingConditions[DIFFICULTIES_COUNT];
    float m_fGravity = -10.0f;
    int32_t m_iPhysicsTicksPerSecond = 60; // at time scale 1
    float m_afWorldValues[3] = {};          // saturation, contrast and brightness offsets of post-processing
    SCloudParticles m_CloudParticles;
    SAltitudeInfluence m_AltitudeInfluence;
    // Indexed as [kind][difficulty][EWeaponValue], which is also the nesting of the image.
    // GetWeaponValue guards the kind; code that indexes the array directly has to keep it within
    // 0..3 itself.
    float m_afWeapons[WEAPON_KINDS_COUNT][DIFFICULTIES_COUNT][WEAPON_VALUES_COUNT] = {};
    SCollisionDamage m_aCollisionDamage[DIFFICULTIES_COUNT];
    float m_afTrainScale[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Declared in the same order as in the image, which is not the order of the object-kind
    // numbers used by the getters.
    SObjectValues m_GroundVehicles, m_Buildings, m_Ships, m_Train;
    SRadialBlur m_RadialBlur;
    SDustStreaks m_DustStreaks, m_DustStreaks2;
    SDustParticles m_DustParticles;
    SSpeedShake m_SpeedShake;
    SSlowdownShake m_SlowdownShake;
    float m_fVintageFrameAlpha = 0.0f;
    SRumble m_Rumble;
    SSpeedSound m_SpeedSound;
    float m_afPlanesSpeedMultiplier[2] = {1.0f, 1.0f}; // player, AI
    SV1AirExplosion m_V1AirExplosion;
    SFallingPartsStatistics m_FallingParts;
    float m_fMaxExploCountAtTheSameTime = 0.0f;
    SGlobalLodSettings m_GlobalLod;
    SMarkersConfig m_Markers;
    float m_fMGTimeToLock = 15.0f, m_fMGLockTime = 4.0f;
    SSphereCollisionMultiplier m_SphereCollision;
    SModelInertia m_ModelInertia;
    SAutoThrottle m_AutoThrottle;
    SAutoAceMode m_AutoAceMode;
    SAutoTargetSelect m_AutoTargetSelect;
    SLandingAssist m_LandingAssist;
    SFov m_Fov;
    bool m_bUnusedFlag = false;
    // The state that ToggleDebugRendering inverts. It is also byte 1597 of the image, so loading a
    // record replaces it together with the tuning values.
    bool m_bDebugRendering = false;
    float m_fAceModeInertia = 0.0f;

private:
    // The result is used as an array index without a check, so the difficulty source has to
    // deliver a value from 0 to DIFFICULTIES_COUNT - 1.
    static int D() { return CDifficultySource::GetDifficulty(); }
    // Lets the three duration getters share one choice of object group, so a new object kind is
    // added in one place.
    const SObjectValues* GetObjectValues(int iObjectKind) const;
};

// Switches the physics module's debug rendering, when the game's physics manager exists.
void PhysXSetDebugRendering(bool bEnable);

// The offsets are a fixed file format: moving one breaks images already built. Real and Int fields
// sit on multiples of 4, so flags and colour bytes are followed by unused bytes where needed.
// Those gaps are skipped, not transferred. Fields are not visited in ascending offset order, so
// TImage must accept offsets that jump backwards.
template <class TImage>
void CPhysicsData::SerializeImage(TImage& image)
{
    // Each array lies in one block with its three slots side by side, so one pass touches a piece
    // of every block. For d = 2 the heal delay is at 24, the co-op heal at 44 and the player slot
    // at 88. The bases assume exactly three difficulties: a fourth auto-heal slot would start at
    // 36, on top of the first co-op value.
    for (size_t d = 0; d < DIFFICULTIES_COUNT; ++d)
    {
        image.Real(d * 12, m_aAutoHeal[d].m_fDelay);
        image.Real(d * 12 + 4, m_aAutoHeal[d].m_fFactor);
        image.Real(d * 12 + 8, m_aAutoHeal[d].m_fTreshold);
        image.Real(36 + d * 4, m_afCoopHeal[d]);
        // Player slots are 20 bytes apart: four floats, then a flag at +16 and three unused bytes.
        // They fill 48..107, right up to the ace-mode block at 108.
        const size_t uPlayer = 48 + d * 20;
        image.Real(uPlayer, m_aPlayer[d].m_fHPMultiplier);
        image.Real(uPlayer + 4, m_aPlayer[d].m_fMGDamageMultiplier);
        image.Real(uPlayer + 8, m_aPlayer[d].m_fRespawnLimit);
        image.Real(uPlayer + 12, m_aPlayer[d].m_fMinTimeToSkipRespawn);
        image.Flag(uPlayer + 16, m_aPlayer[d].m_bSinglePlayerRespawnEnabled);
        const size_t uAce = 108 + d * 20;
        image.Real(uAce, m_aAceMode[d].m_fDuration);
        image.Real(uAce + 4, m_aAceMode[d].m_fRestoreTime);
        image.Real(uAce + 8, m_aAceMode[d].m_fTimeSlowdown);
        image.Real(uAce + 12, m_aAceMode[d].m_fDamageMultiplier);
        image.Real(uAce + 16, m_aAceMode[d].m_fAimingRangeMultiplier);
        // Here the base already includes the field's position, so 168, 172 and 176 are three
        // members of one 12-byte slot and not three blocks.
        image.Real(168 + d * 12, m_aFireReduction[d].m_fAIvsAI);
        image.Real(172 + d * 12, m_aFireReduction[d].m_fFriendlyFire);
        image.Real(176 + d * 12, m_aFireReduction[d].m_fWingmanFire);
        image.Real(204 + d * 8, m_aLandingConditions[d].m_fSinMaxLandingAngle);
        image.Real(208 + d * 8, m_aLandingConditions[d].m_fMaxBounceAngle);
        // Collision damage starts at 856 because the weapon table, handled further down, occupies
        // 328..855.
        image.Real(856 + d * 12, m_aCollisionDamage[d].m_fTimeSpace);
        image.Real(860 + d * 12, m_aCollisionDamage[d].m_fWithFighter);
        image.Real(864 + d * 12, m_aCollisionDamage[d].m_fWithBomber);
    }
    image.Real(228, m_fGravity);
    image.Int(232, m_iPhysicsTicksPerSecond);
    for (size_t i = 0; i < 3; ++i)
        image.Real(236 + i * 4, m_afWorldValues[i]);
    image.Flag(248, m_CloudParticles.m_bEnable);
    // The next field is at 300, so this TGDString<40> has 48 bytes reserved, 8 more than its
    // template argument. The other strings follow the same pattern.
    image.String(252, m_CloudParticles.m_sParticleEmmitter);
    image.Real(300, m_CloudParticles.m_fDistanceMultiplier);
    image.Real(304, m_CloudParticles.m_fConstDistanceModifier);
    image.Real(308, m_AltitudeInfluence.m_fMinRPMsModifier);
    image.Real(312, m_AltitudeInfluence.m_fMargin);
    image.Real(316, m_AltitudeInfluence.m_fChokeLength);
    image.Real(320, m_AltitudeInfluence.m_fChokeMinDelay);
    image.Real(324, m_AltitudeInfluence.m_fChokeMaxDelay);
    // Flattens the three indices with the value running fastest. Torpedo (2), Normal (1),
    // WV_BULLET_SPEED (4) gives (2 * 3 + 1) * 11 + 4 = 81, hence byte 328 + 324 = 652. The last
    // entry is number 131 at byte 852, so the table ends at 856.
    for (size_t k = 0; k < WEAPON_KINDS_COUNT; ++k)
        for (size_t d = 0; d < DIFFICULTIES_COUNT; ++d)
            for (size_t v = 0; v < WEAPON_VALUES_COUNT; ++v)
                image.Real(328 + ((k * DIFFICULTIES_COUNT + d) * WEAPON_VALUES_COUNT + v) * 4, m_afWeapons[k][d][v]);
    for (size_t i = 0; i < 4; ++i)
        image.Real(892 + i * 4, m_afTrainScale[i]);
    // The array order is the image order: ground vehicles, buildings, ships, train. It must not be
    // indexed with an object kind, where 1 means ships and 2 ground vehicles.
    SObjectValues* const apObjects[] = {&m_GroundVehicles, &m_Buildings, &m_Ships, &m_Train};
    for (size_t i = 0; i < 4; ++i)
    {
        // Five floats make 20 bytes per group, so the bases are 908, 928, 948 and 968, and the
        // blocks end at 988.
        const size_t uBase = 908 + i * 20;
        image.Real(uBase, apObjects[i]->m_fBurningDurationMin);
        image.Real(uBase + 4, apObjects[i]->m_fBurningDurationMax);
        image.Real(uBase + 8, apObjects[i]->m_fExplosionDuration);
        image.Real(uBase + 12, apObjects[i]->m_fTimeBetweenExplosionsMin);
        image.Real(uBase + 16, apObjects[i]->m_fTimeBetweenExplosionsMax);
    }
    image.Real(988, m_RadialBlur.m_fLenPass1);
    image.Real(992, m_RadialBlur.m_fLenPass2);
    image.Real(996, m_RadialBlur.m_fAlphaMultiplier);
    image.Flag(1000, m_RadialBlur.m_bEnabled);
    // Both streak layers share one layout, so the pointers let a single loop body handle the two
    // separate members.
    SDustStreaks* const apStreaks[] = {&m_DustStreaks, &m_DustStreaks2};
    for (size_t i = 0; i < 2; ++i)
    {
        // The blocks start at 1004 and 1124 and the second ends at 1244, where the dust particles
        // begin. Within a block the two flags use bytes 0 and 1, and the first float waits for
        // offset 4.
        const size_t uBase = 1004 + i * 120;
        SDustStreaks& streaks = *apStreaks[i];
        image.Flag(uBase, streaks.m_bPresent);
        image.Flag(uBase + 1, streaks.m_bEnabled);
        image.Real(uBase + 4, streaks.m_fIntensity);
        for (size_t c = 0; c < 3; ++c)
            image.Byte(uBase + 8 + c, streaks.m_auColor[c]);
        image.Real(uBase + 12, streaks.m_fTextureSlideSpeed);
        // The string runs from +16 to the float at +104, which reserves 88 bytes for a
        // TGDString<80>.
        image.String(uBase + 16, streaks.m_sTexture);
        image.Real(uBase + 104, streaks.m_fMinSpeed);
        image.Real(uBase + 108, streaks.m_fFullSpeed);
        image.Real(uBase + 112, streaks.m_fTextureScale);
        image.Real(uBase + 116, streaks.m_fTextureHorizontalMultiplier);
    }
    image.Flag(1244, m_DustParticles.m_bPresent);
    image.Flag(1245, m_DustParticles.m_bEnabled);
    // Two flags at 1244 and 1245 come first, then two unused bytes. The string has 48 bytes, up to
    // the float at 1296.
    image.String(1248, m_DustParticles.m_sParticleEmmitter);
    image.Real(1296, m_DustParticles.m_fParticlesIntensity);
    image.Real(1300, m_DustParticles.m_fDistanceMultiplier);
    image.Real(1304, m_DustParticles.m_fLinearMaxOnPlayfieldHeightPercentage);
    image.Real(1308, m_DustParticles.m_fConstDistanceModifier);
    image.Real(1312, m_DustParticles.m_fMinSpeed);
    image.Real(1316, m_DustParticles.m_fFullSpeed);
    image.Real(1320, m_SpeedShake.m_fStartRelativeSpeedCamera);
    image.Real(1324, m_SpeedShake.m_fStartRelativeSpeedPlane);
    image.Real(1328, m_SpeedShake.m_fCameraMultiplier);
    image.Real(1332, m_SpeedShake.m_fPlaneMultiplier);
    image.Real(1336, m_SlowdownShake.m_fStartRelativeSpeedPlane);
    image.Real(1340, m_SlowdownShake.m_fPlaneShakeMultiplier);
    image.Real(1344, m_fVintageFrameAlpha);
    image.Real(1348, m_Rumble.m_fStartPlaneRelativeSpeed);
    image.Real(1352, m_Rumble.m_fRumbleTime);
    image.Real(1356, m_Rumble.m_fRumblePower);
    // Reserves 1360..1407, the same 48 bytes as the other TGDString<40> fields.
    image.String(1360, m_SpeedSound.m_sSound);
    image.Real(1408, m_SpeedSound.m_fMinSpeed);
    image.Real(1412, m_SpeedSound.m_fFullSpeed);
    image.Real(1416, m_SpeedSound.m_fVolume);
    image.Real(1420, m_afPlanesSpeedMultiplier[0]);
    image.Real(1424, m_afPlanesSpeedMultiplier[1]);
    image.Real(1428, m_V1AirExplosion.m_fRange);
    image.Real(1432, m_V1AirExplosion.m_fDamage);
    image.Int(1436, m_FallingParts.m_iMin);
    image.Int(1440, m_FallingParts.m_iMax);
    // Six floats fill 1444..1467, so the value after them starts at 1468.
    for (size_t i = 0; i < 6; ++i)
        image.Real(1444 + i * 4, m_FallingParts.m_afPartProbability[i]);
    image.Real(1468, m_fMaxExploCountAtTheSameTime);
    image.Int(1472, m_GlobalLod.m_iVehicle);
    image.Int(1476, m_GlobalLod.m_iShip);
    image.Int(1480, m_GlobalLod.m_iAirVehicle);
    image.Int(1484, m_GlobalLod.m_iTurret);
    image.Real(1488, m_Markers.m_fDefaultMinDistance);
    image.Real(1492, m_Markers.m_fDefaultMaxDistance);
    image.Real(1496, m_Markers.m_fPlaneMinDistance);
    image.Real(1500, m_Markers.m_fPlaneMaxDistance);
    image.Real(1504, m_fMGTimeToLock);
    image.Real(1508, m_fMGLockTime);
    image.Real(1512, m_SphereCollision.m_fFromPlanes);
    image.Real(1516, m_SphereCollision.m_fFromPlayer);
    image.Real(1520, m_SphereCollision.m_fFromOther);
    image.Real(1524, m_ModelInertia.m_fMaxAngle);
    image.Real(1528, m_ModelInertia.m_fInertia);
    image.Real(1532, m_AutoThrottle.m_fMinDistance);
    image.Real(1536, m_AutoThrottle.m_fAvgDistance);
    image.Real(1540, m_AutoThrottle.m_fMaxDistance);
    image.Real(1544, m_AutoAceMode.m_fMinDistance);
    image.Real(1548, m_AutoAceMode.m_fMaxDistance);
    image.Real(1552, m_AutoAceMode.m_fTargetDeviationAngle);
    image.Real(1556, m_AutoTargetSelect.m_fMaxAngleToNewTarget);
    image.Real(1560, m_AutoTargetSelect.m_fMaxAngleToKeepOldTarget);
    image.Real(1564, m_LandingAssist.m_fOffsetX);
    image.Real(1568, m_LandingAssist.m_fOffsetY);
    image.Real(1572, m_LandingAssist.m_fOffsetZ);
    image.Real(1576, m_LandingAssist.m_fMaxPitchAngle);
    image.Real(1580, m_LandingAssist.m_fMaxYawAngle);
    image.Real(1584, m_LandingAssist.m_fCheckInterval);
    image.Real(1588, m_Fov.m_fGlobalFov);
    image.Real(1592, m_Fov.m_fSplitCorrection);
    image.Flag(1596, m_bUnusedFlag);
    // The two flags are neighbouring bytes, 1596 and 1597. The two bytes after them stay unused so
    // that the last float starts on a multiple of 4.
    image.Flag(1597, m_bDebugRendering);
    // Ends the image at byte 1604. A field appended after it has to start there, and IMAGE_SIZE
    // has to grow by its size.
    image.Real(1600, m_fAceModeInertia);
}
