/*
 * Holds the tuning values of flight, weapons, damage, speed effects and assists, and reads them
 * from XML over what the record already contains. SetDefaults gives the starting values and
 * ReadXml then replaces what the document names, so the defaults have to be set first. Values that
 * vary with difficulty are stored three times and read by one shared helper. Angles are converted
 * once while reading, so the stored fields hold sines, cosines or radians where noted. The rest
 * answers questions about weapons and objects and passes time scale and debug drawing on to the
 * engine and the physics module.
 */
#include "Game/GlobalData/PhysicsData.h"

#include "Game/GlobalData/ConfigLoader.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Engine/PhysicsModule.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <cmath>

namespace
{
constexpr double DEGREES_TO_RADIANS = 2.0 * 3.14159265358979323846 / 360.0;

// How ReadReal turns the attribute's number into the stored one; the three conversions take
// degrees.
enum EAngle
{
    AS_GIVEN,
    SINE,
    COSINE,
    RADIANS,
};

// The attribute over the value when it is there; an angle is converted from degrees as read.
void ReadReal(const TiXmlElement* pElement, const char* szAttribute, float& fValue, EAngle eAngle = AS_GIVEN)
{
    // Returns before the conversion, so the value held already must be in converted form: the
    // default of a field read as SINE has to be a sine, not an angle.
    const char* szText = GetXmlTextAttribute(pElement, szAttribute);
    if (!szText)
        return;
    double dValue = 0.0;
    // A text that is no number goes through the ordinary float reader with the held value as
    // fallback, without an angle conversion.
    if (!ParseXmlNumber(szText, dValue))
    {
        fValue = GetXmlFloatAttribute(pElement, szAttribute, fValue); // reports the text
        return;
    }
    // Worked out in double and rounded to float once at the end. An attribute of 30 gives 0.5 as
    // SINE, 0.866 as COSINE and 0.5236 as RADIANS.
    switch (eAngle)
    {
    case SINE: dValue = std::sin(dValue * DEGREES_TO_RADIANS); break;
    case COSINE: dValue = std::cos(dValue * DEGREES_TO_RADIANS); break;
    case RADIANS: dValue *= DEGREES_TO_RADIANS; break;
    case AS_GIVEN: break;
    }
    fValue = static_cast<float>(dValue);
}

// Passes the held value as the fallback, so a missing attribute changes nothing.
void ReadInt(const TiXmlElement* pElement, const char* szAttribute, int32_t& iValue)
{
    iValue = GetXmlIntAttribute(pElement, szAttribute, iValue);
}

void ReadFlag(const TiXmlElement* pElement, const char* szAttribute, bool& bValue)
{
    bValue = GetXmlFlagAttribute(pElement, szAttribute, bValue);
}

// The attribute, or fDefault when it is missing.
float RealOr(const TiXmlElement* pElement, const char* szAttribute, float fDefault)
{
    // Unlike ReadReal, this does not look at the held value: a missing attribute puts the fixed
    // default in its place, whatever an earlier read or SetDefaults left there.
    return GetXmlFloatAttribute(pElement, szAttribute, fDefault);
}

// A block stored once per difficulty: the element's own attributes give every difficulty's
// value, its children "Easy", "Normal" and "Hard" override them for theirs.
template <class T, class TRead>
void ReadPerDifficulty(const TiXmlElement* pBlock, T (&aSlots)[DIFFICULTIES_COUNT], TRead read)
{
    // Without the block the three slots keep their separate values.
    if (!pBlock)
        return;
    // The block's own attributes go into the Easy slot, which is then copied to the others before
    // the children are read. With delay 5 on the block and 8 on its "Hard" child, the slots end as
    // 5, 5 and 8. An attribute missing from the block leaves Easy's held value, and the copy
    // carries that to Normal and Hard too.
    read(pBlock, aSlots[DIFFICULTY_EASY]);
    aSlots[DIFFICULTY_NORMAL] = aSlots[DIFFICULTY_EASY];
    aSlots[DIFFICULTY_HARD] = aSlots[DIFFICULTY_EASY];
    // The names must stand in the order of the difficulty indexes, since d picks both the child
    // and the slot.
    const char* const aszChildren[] = {"Easy", "Normal", "Hard"};
    for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
        if (const TiXmlElement* pChild = GetXmlChild(pBlock, aszChildren[d]))
            read(pChild, aSlots[d]);
}

// Each attribute is laid over the held value on its own, so an element may name just one of a
// pair.
void ReadObjectValues(const TiXmlElement* pElement, CPhysicsData::SObjectValues& values)
{
    if (!pElement)
        return;
    ReadReal(pElement, "burning_duration_min", values.m_fBurningDurationMin);
    ReadReal(pElement, "burning_duration_max", values.m_fBurningDurationMax);
    ReadReal(pElement, "explosion_duration", values.m_fExplosionDuration);
    ReadReal(pElement, "time_between_explosions_min", values.m_fTimeBetweenExplosionsMin);
    ReadReal(pElement, "time_between_explosions_max", values.m_fTimeBetweenExplosionsMax);
}

// A missing element clears only the presence flag and leaves the other fields alone. An element
// that is there sets the numbers and the flag anew, with fixed defaults for missing attributes;
// the texture is the exception and keeps its text when not named.
void ReadDustStreaks(const TiXmlElement* pElement, CPhysicsData::SDustStreaks& streaks)
{
    streaks.m_bPresent = pElement != nullptr;
    if (!pElement)
        return;
    streaks.m_bEnabled = GetXmlFlagAttribute(pElement, "Enabled", false);
    streaks.m_fIntensity = RealOr(pElement, "Intensity", 1.0f);
    const char* const aszColors[] = {"ColorR", "ColorG", "ColorB"};
    // A missing colour part counts as 255, so an element without colours gives white.
    for (int c = 0; c < 3; ++c)
        streaks.m_auColor[c] = static_cast<uint8_t>(GetXmlIntAttribute(pElement, aszColors[c], 255));
    streaks.m_fTextureSlideSpeed = RealOr(pElement, "TextureSlideSpeed", 1.0f);
    CopyXmlTextAttribute(pElement, "Texture", streaks.m_sTexture);
    streaks.m_fMinSpeed = RealOr(pElement, "MinSpeed", 50.0f);
    streaks.m_fFullSpeed = RealOr(pElement, "FullSpeed", 200.0f);
    streaks.m_fTextureScale = RealOr(pElement, "TextureScale", 1.0f);
    streaks.m_fTextureHorizontalMultiplier = RealOr(pElement, "TextureHorizontalMultiplier", 1.0f);
}
} // namespace

void PhysXSetDebugRendering(bool bEnable)
{
    CPhysicsModule::SetDebugRendering(bEnable);
}

// Most groups are replaced by a freshly made struct, so their defaults are the initial values of
// the struct's members; the numbers written out here belong to fields without such a struct. Call
// it before ReadXml, not after, as it would wipe what the document gave.
void CPhysicsData::SetDefaults()
{
    // Fields the defaults leave "not set" keep what they hold; a fresh record holds zeros there.
    const float fTimeSpace[DIFFICULTIES_COUNT] = {m_aCollisionDamage[0].m_fTimeSpace, m_aCollisionDamage[1].m_fTimeSpace,
                                                  m_aCollisionDamage[2].m_fTimeSpace};
    for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
    {
        m_aAutoHeal[d] = SAutoHeal();
        m_afCoopHeal[d] = 1.0f;
        m_aPlayer[d] = SPlayer();
        m_aAceMode[d] = SAceMode();
        m_aFireReduction[d] = SFireReduction();
        m_aLandingConditions[d] = SLandingConditions();
        m_aCollisionDamage[d] = SCollisionDamage();
        // The line above replaced the whole struct, so the time saved at the start is put back.
        m_aCollisionDamage[d].m_fTimeSpace = fTimeSpace[d];
    }
    m_fGravity = -10.0f;
    m_iPhysicsTicksPerSecond = 60;
    for (float& fValue : m_afWorldValues)
        fValue = 0.0f;
    m_CloudParticles = SCloudParticles();
    m_AltitudeInfluence = SAltitudeInfluence();
    // Runs over weapon kind, difficulty and value, the same index order that GetWeaponValue uses.
    for (auto& aKinds : m_afWeapons)
        for (auto& aValues : aKinds)
            for (float& fValue : aValues)
                fValue = 0.0f;
    // The first three are x, y and z, as ReadXml fills them; the fourth is 1 here and there.
    m_afTrainScale[0] = m_afTrainScale[1] = m_afTrainScale[2] = 0.0f;
    m_afTrainScale[3] = 1.0f;
    m_GroundVehicles = m_Buildings = m_Ships = m_Train = SObjectValues();
    m_RadialBlur = SRadialBlur();
    // Set field by field, not with a fresh struct, because the flags, speeds and scales not named
    // here are to keep their values.
    for (SDustStreaks* pStreaks : {&m_DustStreaks, &m_DustStreaks2})
    {
        pStreaks->m_auColor[0] = pStreaks->m_auColor[1] = pStreaks->m_auColor[2] = 0;
        pStreaks->m_sTexture = TGDString<80>();
    }
    // Also field by field: the playfield height percentage is not among these and stays as it was.
    m_DustParticles.m_bPresent = false;
    m_DustParticles.m_bEnabled = false;
    m_DustParticles.m_sParticleEmmitter = TGDString<40>();
    m_DustParticles.m_fParticlesIntensity = m_DustParticles.m_fDistanceMultiplier = 0.0f;
    m_DustParticles.m_fConstDistanceModifier = m_DustParticles.m_fMinSpeed = m_DustParticles.m_fFullSpeed = 0.0f;
    m_SpeedShake = SSpeedShake();
    m_SlowdownShake = SSlowdownShake();
    m_Rumble = SRumble();
    m_SpeedSound = SSpeedSound();
    m_afPlanesSpeedMultiplier[0] = m_afPlanesSpeedMultiplier[1] = 1.0f;
    m_V1AirExplosion = SV1AirExplosion();
    m_fMaxExploCountAtTheSameTime = 0.0f;
    m_GlobalLod = SGlobalLodSettings();
    m_Markers = SMarkersConfig();
    m_fMGTimeToLock = 15.0f;
    m_fMGLockTime = 4.0f;
    m_SphereCollision = SSphereCollisionMultiplier();
    m_ModelInertia = SModelInertia();
    m_AutoThrottle = SAutoThrottle();
    m_AutoAceMode = SAutoAceMode();
    m_AutoTargetSelect = SAutoTargetSelect();
    m_LandingAssist = SLandingAssist();
    m_Fov = SFov();
    m_bUnusedFlag = false;
    m_bDebugRendering = false;
}

// The value for the current difficulty, or -1 when either index is outside the table. The indexes
// follow the name lists in ReadXml: kind 2 with value 9 is the torpedo's max_drop_altitude.
float CPhysicsData::GetWeaponValue(int iKind, int iValue) const
{
    if (iKind < 0 || iKind >= WEAPON_KINDS_COUNT || iValue < 0 || iValue >= WEAPON_VALUES_COUNT)
        return -1.0f;
    return m_afWeapons[iKind][D()][iValue];
}

// Null for the kinds without values of their own; the three functions below then use their own
// fixed numbers. The result points into this object, so a later read of the XML changes what it
// shows.
const CPhysicsData::SObjectValues* CPhysicsData::GetObjectValues(int iObjectKind) const
{
    switch (iObjectKind)
    {
    case 1: return &m_Ships;
    case 2: return &m_GroundVehicles;
    case 3: return &m_Buildings;
    case 7: return &m_Train;
    default: return nullptr;
    }
}

// A kind without values gets 60.
float CPhysicsData::GetExplosionDuration(int iObjectKind) const
{
    const SObjectValues* pValues = GetObjectValues(iObjectKind);
    return pValues ? pValues->m_fExplosionDuration : 60.0f;
}

// Draws anew at each call, between the kind's limits or between 10 and 120 for a kind without
// values.
float CPhysicsData::GetRandomBurningDuration(int iObjectKind) const
{
    const SObjectValues* pValues = GetObjectValues(iObjectKind);
    const float fMin = pValues ? pValues->m_fBurningDurationMin : 10.0f;
    const float fMax = pValues ? pValues->m_fBurningDurationMax : 120.0f;
    return RandomBetween(fMin, fMax);
}

// Works like the burning duration, with 1 to 2 as the range for other kinds.
float CPhysicsData::GetRandomTimeBetweenExplosions(int iObjectKind) const
{
    const SObjectValues* pValues = GetObjectValues(iObjectKind);
    const float fMin = pValues ? pValues->m_fTimeBetweenExplosionsMin : 1.0f;
    const float fMax = pValues ? pValues->m_fTimeBetweenExplosionsMax : 2.0f;
    return RandomBetween(fMin, fMax);
}

// Changes the engine's time scale and adapts the physics tick count to it, so both must go
// together. Nothing happens in split screen, without an engine, or when the scale is already set;
// that last case also skips the tick count.
void CPhysicsData::SetGameTimeScale(float fScale)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    // Tests one bit, so the game type may carry other bits beside it.
    if (pGlobal && (pGlobal->m_session.m_gameType & GAME_TYPE_SPLIT_SCREEN))
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    if (!pEngine || fScale == pEngine->GetTimeScale())
        return;
    // Written as "not above 0" so that a NaN, which fails every comparison, is refused along with
    // zero and negative numbers.
    if (!(fScale > 0.0f))
    {
        ORVEX_REPORT("CPhysicsData::SetGameTimeScale", "time scale %f is not above 0; the scale is left at %f",
                     static_cast<double>(fScale), static_cast<double>(pEngine->GetTimeScale()));
        return;
    }
    pEngine->SetTimeScale(fScale);
    // The scale is read back and the ticks follow what the engine holds, which is checked again
    // because it is the divisor below.
    const float fEngineScale = pEngine->GetTimeScale();
    if (!(fEngineScale > 0.0f))
        return;
    // Slower time gives more ticks: 60 ticks at scale 0.5 become 120, at scale 2 they become 30.
    // The fraction is cut off, so 0.7 gives 85.
    const double dTicks = static_cast<double>(m_iPhysicsTicksPerSecond) / static_cast<double>(fEngineScale);
    // The limit is applied before the cast, since a double too large for an int has no defined
    // result. A scale of 0.00001 would give about 6,000,000 and is held at 1,000,000.
    const int iTicks = dTicks > 1.0e6 ? 1000000 : static_cast<int>(dTicks);
    CPhysicsModule::SetPhysicsTickCount(iTicks, 4);
}

// Flips the flag first and then passes it on, so the flag and the module change together.
void CPhysicsData::ToggleDebugRendering()
{
    m_bDebugRendering = !m_bDebugRendering;
    PhysXSetDebugRendering(m_bDebugRendering);
}

// On false nothing in the record was touched, so the defaults the report speaks of are whatever
// SetDefaults or an earlier read left.
bool CPhysicsData::LoadPhysicData(const char* szFileName)
{
    // Owns the elements pRoot leads to, so it must outlive the ReadXml call.
    TiXmlDocument document;
    const TiXmlElement* pRoot = LoadConfigDocument(szFileName, "PhysicData", document);
    if (!pRoot)
    {
        ORVEX_REPORT("CPhysicsData::LoadPhysicData",
                     "CPhysicsData::LoadPhysicData() - error loading XML config %s; using default values.\n",
                     szFileName ? szFileName : "");
        return false;
    }
    ReadXml(pRoot);
    return true;
}

// Two rules for missing attributes stand side by side: those read with ReadReal, ReadInt and
// ReadFlag keep the held value, those read with RealOr take the number written in the call.
// Choosing the other helper for a field changes what a shortened document does.
void CPhysicsData::ReadXml(const TiXmlElement* pRoot)
{
    if (!pRoot)
        return;
    ReadPerDifficulty(GetXmlChild(pRoot, "AutoHeal"), m_aAutoHeal, [](const TiXmlElement* e, SAutoHeal& s) {
        ReadReal(e, "delay", s.m_fDelay);
        ReadReal(e, "factor", s.m_fFactor);
        ReadReal(e, "treshold", s.m_fTreshold);
    });
    ReadPerDifficulty(GetXmlChild(pRoot, "CoopHeal"), m_afCoopHeal,
                      [](const TiXmlElement* e, float& f) { ReadReal(e, "healMultiplier", f); });
    ReadPerDifficulty(GetXmlChild(pRoot, "Player"), m_aPlayer, [](const TiXmlElement* e, SPlayer& s) {
        ReadReal(e, "hp_multiplier", s.m_fHPMultiplier);
        ReadReal(e, "machinegun_dmg_multiplier", s.m_fMGDamageMultiplier);
        ReadReal(e, "respawn_limit", s.m_fRespawnLimit);
        ReadReal(e, "min_time_to_skip_respawn", s.m_fMinTimeToSkipRespawn);
        ReadFlag(e, "single_player_respawn_enabled", s.m_bSinglePlayerRespawnEnabled);
    });
    ReadPerDifficulty(GetXmlChild(pRoot, "AceMode"), m_aAceMode, [](const TiXmlElement* e, SAceMode& s) {
        ReadReal(e, "duration", s.m_fDuration);
        ReadReal(e, "restore_time", s.m_fRestoreTime);
        ReadReal(e, "time_slowdown", s.m_fTimeSlowdown);
        ReadReal(e, "damage_multiplier", s.m_fDamageMultiplier);
        ReadReal(e, "Aiming_Range_multiplier", s.m_fAimingRangeMultiplier);
    });
    ReadPerDifficulty(GetXmlChild(pRoot, "FireReduction"), m_aFireReduction,
                      [](const TiXmlElement* e, SFireReduction& s) {
                          ReadReal(e, "ai_vs_ai", s.m_fAIvsAI);
                          ReadReal(e, "friendly_fire", s.m_fFriendlyFire);
                          ReadReal(e, "wingman_fire", s.m_fWingmanFire);
                      });
    ReadPerDifficulty(GetXmlChild(pRoot, "LandingConditions"), m_aLandingConditions,
                      [](const TiXmlElement* e, SLandingConditions& s) {
                          // Stored as a sine, so 30 in the document becomes 0.5; the bounce angle
                          // next to it is stored as written.
                          ReadReal(e, "maxLandingAngle", s.m_fSinMaxLandingAngle, SINE);
                          ReadReal(e, "maxBounceAngle", s.m_fMaxBounceAngle);
                      });

    const TiXmlElement* pWorld = GetXmlChild(pRoot, "World");
    ReadReal(pWorld, "gravity", m_fGravity);
    if (const TiXmlElement* pClouds = GetXmlChild(pWorld, "CloudParticles"))
    {
        ReadFlag(pClouds, "enable", m_CloudParticles.m_bEnable);
        CopyXmlTextAttribute(pClouds, "particleEmmitter", m_CloudParticles.m_sParticleEmmitter);
        ReadReal(pClouds, "distanceMultiplier", m_CloudParticles.m_fDistanceMultiplier);
        ReadReal(pClouds, "constDistanceModifier", m_CloudParticles.m_fConstDistanceModifier);
    }
    if (const TiXmlElement* pAltitude = GetXmlChild(pWorld, "AltitudeInfluence"))
    {
        ReadReal(pAltitude, "minRPMsModifier", m_AltitudeInfluence.m_fMinRPMsModifier);
        ReadReal(pAltitude, "margin", m_AltitudeInfluence.m_fMargin);
        ReadReal(pAltitude, "chokeLength", m_AltitudeInfluence.m_fChokeLength);
        ReadReal(pAltitude, "chokeMinDelay", m_AltitudeInfluence.m_fChokeMinDelay);
        ReadReal(pAltitude, "chokeMaxDelay", m_AltitudeInfluence.m_fChokeMaxDelay);
    }

    const TiXmlElement* pWeapons = GetXmlChild(pRoot, "Weapons");
    // The position in this list is the weapon kind that GetWeaponValue takes, so the order must
    // not change alone.
    const char* const aszWeapons[] = {"MachineGun", "Bomb", "Torpedo", "Rocket"};
    for (int k = 0; k < WEAPON_KINDS_COUNT; ++k)
    {
        using TValues = float[WEAPON_VALUES_COUNT];
        // ReadPerDifficulty assigns one slot to another, which a plain array does not allow;
        // wrapping the values in a struct makes them assignable.
        struct SValues
        {
            TValues m_af;
        };
        SValues aSlots[DIFFICULTIES_COUNT];
        // The held values are copied in first, so an attribute or a whole weapon missing from the
        // document comes back unchanged when the slots are copied out below.
        for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
            for (int v = 0; v < WEAPON_VALUES_COUNT; ++v)
                aSlots[d].m_af[v] = m_afWeapons[k][d][v];
        ReadPerDifficulty(GetXmlChild(pWeapons, aszWeapons[k]), aSlots, [](const TiXmlElement* e, SValues& s) {
            // The position in this list is the value index of GetWeaponValue; a new name needs its
            // place here and a matching count.
            const char* const aszValues[] = {"balistic_damage", "explosion_damage", "explosion_range",
                                             "player_range_mult", "bullet_speed", "bullet_TTL", "bullet_no_acc_time",
                                             "bullet_acceleration", "bullet_speed_water", "max_drop_altitude",
                                             "focus_distance"};
            for (int v = 0; v < WEAPON_VALUES_COUNT; ++v)
                ReadReal(e, aszValues[v], s.m_af[v]);
        });
        for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
            for (int v = 0; v < WEAPON_VALUES_COUNT; ++v)
                m_afWeapons[k][d][v] = aSlots[d].m_af[v];
    }

    if (const TiXmlElement* pCollision = GetXmlChild(pRoot, "PlaneOnCollisionDamageConfig"))
    {
        // One time serves the three difficulties. It starts from Easy's held value, so without a
        // "timeSpace" Easy's time is also given to Normal and Hard.
        float fTimeSpace = m_aCollisionDamage[DIFFICULTY_EASY].m_fTimeSpace;
        ReadReal(GetXmlChild(pCollision, "TimeBetweenNextDamage"), "timeSpace", fTimeSpace);
        const char* const aszChildren[] = {"Easy", "Normal", "Hard"};
        for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
        {
            m_aCollisionDamage[d].m_fTimeSpace = fTimeSpace;
            // No shared values here, unlike in ReadPerDifficulty: the damages are read from the
            // children only, and a difficulty without its child keeps what it had.
            const TiXmlElement* pChild = GetXmlChild(pCollision, aszChildren[d]);
            ReadReal(pChild, "withFighter", m_aCollisionDamage[d].m_fWithFighter);
            ReadReal(pChild, "withBomber", m_aCollisionDamage[d].m_fWithBomber);
        }
    }

    // Without the element the scale stays as it was, but an element that leaves out an axis sets
    // that axis to 0.
    if (const TiXmlElement* pTrain = GetXmlChild(pRoot, "TrainScale"))
    {
        m_afTrainScale[0] = RealOr(pTrain, "x", 0.0f);
        m_afTrainScale[1] = RealOr(pTrain, "y", 0.0f);
        m_afTrainScale[2] = RealOr(pTrain, "z", 0.0f);
        m_afTrainScale[3] = 1.0f;
    }
    const TiXmlElement* pObjects = GetXmlChild(pRoot, "Objects");
    ReadObjectValues(GetXmlChild(pObjects, "GroundVehicles"), m_GroundVehicles);
    ReadObjectValues(GetXmlChild(pObjects, "Buildings"), m_Buildings);
    ReadObjectValues(GetXmlChild(pObjects, "Ships"), m_Ships);
    ReadObjectValues(GetXmlChild(pObjects, "Train"), m_Train);

    const TiXmlElement* pSpeed = GetXmlChild(pRoot, "SpeedEffects");
    // For the speed effects a missing element means "off", not "as before". Here only the flag is
    // cleared and the two lengths and the multiplier stay.
    if (const TiXmlElement* pBlur = GetXmlChild(pSpeed, "RadialBlur"))
    {
        m_RadialBlur.m_bEnabled = GetXmlFlagAttribute(pBlur, "enabled", false);
        m_RadialBlur.m_fLenPass1 = RealOr(pBlur, "len_pass1", 5.0f);
        m_RadialBlur.m_fLenPass2 = RealOr(pBlur, "len_pass2", 11.0f);
        m_RadialBlur.m_fAlphaMultiplier = RealOr(pBlur, "alpha_multiplier", 1.0f);
    }
    else
        m_RadialBlur.m_bEnabled = false;
    ReadDustStreaks(GetXmlChild(pSpeed, "DustStreaks"), m_DustStreaks);
    ReadDustStreaks(GetXmlChild(pSpeed, "DustStreaks2"), m_DustStreaks2);
    if (const TiXmlElement* pDust = GetXmlChild(pSpeed, "DustParticles"))
    {
        // Presence and the "Enabled" attribute are kept apart: an element without the attribute is
        // present but not enabled.
        m_DustParticles.m_bPresent = true;
        m_DustParticles.m_bEnabled = GetXmlFlagAttribute(pDust, "Enabled", false);
        CopyXmlTextAttribute(pDust, "ParticleEmmitter", m_DustParticles.m_sParticleEmmitter);
        m_DustParticles.m_fParticlesIntensity = RealOr(pDust, "ParticlesIntensity", 1.0f);
        m_DustParticles.m_fDistanceMultiplier = RealOr(pDust, "DistanceMultiplier", 30.0f);
        m_DustParticles.m_fLinearMaxOnPlayfieldHeightPercentage =
            RealOr(pDust, "LinearMaxOnPlayfieldHeightPercentage", 1.0f);
        m_DustParticles.m_fConstDistanceModifier = RealOr(pDust, "ConstDistanceModifier", 30.0f);
        m_DustParticles.m_fMinSpeed = RealOr(pDust, "MinSpeed", 50.0f);
        m_DustParticles.m_fFullSpeed = RealOr(pDust, "FullSpeed", 200.0f);
    }
    else
        m_DustParticles.m_bPresent = false;
    // An element without start speeds gets 5 for both. With no element the starts become 10 and
    // the multipliers 0, so the shake has no strength.
    if (const TiXmlElement* pShake = GetXmlChild(pSpeed, "SpeedShake"))
    {
        m_SpeedShake.m_fStartRelativeSpeedCamera = RealOr(pShake, "start_relative_speed_camera", 5.0f);
        m_SpeedShake.m_fStartRelativeSpeedPlane = RealOr(pShake, "start_relative_speed_plane", 5.0f);
        m_SpeedShake.m_fCameraMultiplier = RealOr(pShake, "camera_multiplier", 0.0f);
        m_SpeedShake.m_fPlaneMultiplier = RealOr(pShake, "plane_multiplier", 0.0f);
    }
    else
        m_SpeedShake = SSpeedShake{10.0f, 10.0f, 0.0f, 0.0f};
    // The same pattern as SpeedShake: the multiplier is 0 both without the element and without its
    // attribute.
    if (const TiXmlElement* pSlow = GetXmlChild(pSpeed, "SlowdownShake"))
    {
        m_SlowdownShake.m_fStartRelativeSpeedPlane = RealOr(pSlow, "start_relative_speed_plane", 5.0f);
        m_SlowdownShake.m_fPlaneShakeMultiplier = RealOr(pSlow, "plane_shake_multiplier", 0.0f);
    }
    else
        m_SlowdownShake = SSlowdownShake{10.0f, 0.0f};
    // Written at each read: a document without the element or its alpha sets 1, whatever was held.
    m_fVintageFrameAlpha = RealOr(GetXmlChild(pSpeed, "VintageFrame"), "alpha", 1.0f);
    // Missing attributes count as 1, while a missing element sets time and power to 0.
    if (const TiXmlElement* pRumble = GetXmlChild(pSpeed, "Rumble"))
    {
        m_Rumble.m_fStartPlaneRelativeSpeed = RealOr(pRumble, "start_plane_relative_speed", 1.0f);
        m_Rumble.m_fRumbleTime = RealOr(pRumble, "rumble_time", 1.0f);
        m_Rumble.m_fRumblePower = RealOr(pRumble, "rumble_power", 1.0f);
    }
    else
        m_Rumble = SRumble{10.0f, 0.0f, 0.0f};
    if (const TiXmlElement* pSound = GetXmlChild(pSpeed, "Sound"))
    {
        CopyXmlTextAttribute(pSound, "sound", m_SpeedSound.m_sSound);
        m_SpeedSound.m_fMinSpeed = RealOr(pSound, "minSpeed", 100.0f);
        m_SpeedSound.m_fFullSpeed = RealOr(pSound, "fullSpeed", 200.0f);
        m_SpeedSound.m_fVolume = RealOr(pSound, "volume", 1.0f);
    }
    else
    {
        // Volume 0 switches the sound off; its name is left as it was.
        m_SpeedSound.m_fVolume = 0.0f;
        m_SpeedSound.m_fMinSpeed = 1.0f;
        m_SpeedSound.m_fFullSpeed = 2.0f;
    }
    const TiXmlElement* pPlanes = GetXmlChild(pSpeed, "Planes");
    // Place 0 is the player's multiplier and place 1 that of the AI planes; without the element
    // both go back to 1.
    m_afPlanesSpeedMultiplier[0] = RealOr(pPlanes, "player_speed_multiplier", 1.0f);
    m_afPlanesSpeedMultiplier[1] = RealOr(pPlanes, "ai_speed_multiplier", 1.0f);

    if (const TiXmlElement* pV1 = GetXmlChild(pRoot, "V1AirExplosion"))
    {
        ReadReal(pV1, "range", m_V1AirExplosion.m_fRange);
        ReadReal(pV1, "damage", m_V1AirExplosion.m_fDamage);
    }
    const TiXmlElement* pFalling = GetXmlChild(pRoot, "FallingPartsStatistics");
    const TiXmlElement* pDraw = GetXmlChild(pFalling, "DrawRandomDestroyedParts");
    // These defaults apply at each read, so a document without the block sets 2 to 6 parts even if
    // other numbers were held.
    m_FallingParts.m_iMin = GetXmlIntAttribute(pDraw, "min", 2);
    m_FallingParts.m_iMax = GetXmlIntAttribute(pDraw, "max", 6);
    const TiXmlElement* pProbability = GetXmlChild(pFalling, "DrawPartsProbability");
    const char* const aszParts[] = {"part0", "part1", "part2", "part3", "part4", "part5"};
    // The first part defaults to 0.4 and the other five to 0.2, each replaced by its own
    // attribute.
    for (int i = 0; i < 6; ++i)
        m_FallingParts.m_afPartProbability[i] = RealOr(pProbability, aszParts[i], i == 0 ? 0.4f : 0.2f);

    ReadReal(GetXmlChild(pRoot, "FragBoxConfig"), "maxExploCountAtTheSameTime", m_fMaxExploCountAtTheSameTime);
    const TiXmlElement* pLod = GetXmlChild(pRoot, "GlobalLodSettings");
    ReadInt(GetXmlChild(pLod, "Vehicle"), "distance", m_GlobalLod.m_iVehicle);
    ReadInt(GetXmlChild(pLod, "Ship"), "distance", m_GlobalLod.m_iShip);
    ReadInt(GetXmlChild(pLod, "AirVehicle"), "distance", m_GlobalLod.m_iAirVehicle);
    ReadInt(GetXmlChild(pLod, "Turret"), "distance", m_GlobalLod.m_iTurret);
    const TiXmlElement* pMarkers = GetXmlChild(pRoot, "MarkersConfig");
    ReadReal(pMarkers, "defaultMarkersMinDistance", m_Markers.m_fDefaultMinDistance);
    ReadReal(pMarkers, "defaultMarkersMaxDistance", m_Markers.m_fDefaultMaxDistance);
    ReadReal(pMarkers, "planeMarkersMinDistance", m_Markers.m_fPlaneMinDistance);
    ReadReal(pMarkers, "planeMarkersMaxDistance", m_Markers.m_fPlaneMaxDistance);
    const TiXmlElement* pOverheat = GetXmlChild(pRoot, "MachinegunOverHeating");
    ReadReal(pOverheat, "time_to_lock", m_fMGTimeToLock);
    ReadReal(pOverheat, "lock_time", m_fMGLockTime);
    const TiXmlElement* pSphere = GetXmlChild(pRoot, "SphereCollisionMultiplier");
    ReadReal(pSphere, "fromPlanes", m_SphereCollision.m_fFromPlanes);
    ReadReal(pSphere, "fromPlayer", m_SphereCollision.m_fFromPlayer);
    ReadReal(pSphere, "fromOther", m_SphereCollision.m_fFromOther);
    const TiXmlElement* pInertia = GetXmlChild(pRoot, "ModelInertia");
    ReadReal(pInertia, "max_angle", m_ModelInertia.m_fMaxAngle);
    ReadReal(pInertia, "inertia", m_ModelInertia.m_fInertia);
    const TiXmlElement* pThrottle = GetXmlChild(pRoot, "AutoThrottle");
    ReadReal(pThrottle, "min_distance", m_AutoThrottle.m_fMinDistance);
    ReadReal(pThrottle, "avg_distance", m_AutoThrottle.m_fAvgDistance);
    ReadReal(pThrottle, "max_distance", m_AutoThrottle.m_fMaxDistance);
    const TiXmlElement* pAutoAce = GetXmlChild(pRoot, "AutoAceMode");
    ReadReal(pAutoAce, "min_distance", m_AutoAceMode.m_fMinDistance);
    ReadReal(pAutoAce, "max_distance", m_AutoAceMode.m_fMaxDistance);
    ReadReal(pAutoAce, "target_deviation_angle", m_AutoAceMode.m_fTargetDeviationAngle);
    const TiXmlElement* pTarget = GetXmlChild(pRoot, "AutoTargetSelect");
    // Cosines shrink as angles grow: 30 is stored as 0.866 and 60 as 0.5. A direction therefore
    // lies within the allowed angle when its cosine is at or above the stored number, and a wider
    // limit is a smaller one.
    ReadReal(pTarget, "max_angle_to_new_target", m_AutoTargetSelect.m_fMaxAngleToNewTarget, COSINE);
    ReadReal(pTarget, "max_angle_to_keep_old_target", m_AutoTargetSelect.m_fMaxAngleToKeepOldTarget, COSINE);
    const TiXmlElement* pLanding = GetXmlChild(pRoot, "LandingAssist");
    ReadReal(pLanding, "offsetX", m_LandingAssist.m_fOffsetX);
    ReadReal(pLanding, "offsetY", m_LandingAssist.m_fOffsetY);
    ReadReal(pLanding, "offsetZ", m_LandingAssist.m_fOffsetZ);
    // The two limits run opposite ways: pitch is stored as a sine, which grows with the angle up
    // to 90 degrees, and yaw as a cosine, which falls. An angle of 30 gives 0.5 for pitch and
    // 0.866 for yaw.
    ReadReal(pLanding, "maxPitchAngle", m_LandingAssist.m_fMaxPitchAngle, SINE);
    ReadReal(pLanding, "maxYawAngle", m_LandingAssist.m_fMaxYawAngle, COSINE);
    ReadReal(pLanding, "checkInterval", m_LandingAssist.m_fCheckInterval);
    const TiXmlElement* pFov = GetXmlChild(pRoot, "Fov");
    // Given in degrees and stored in radians, 90 becoming 1.5708; the split correction is stored
    // as written.
    ReadReal(pFov, "globalFov", m_Fov.m_fGlobalFov, RADIANS);
    ReadReal(pFov, "splitCorrection", m_Fov.m_fSplitCorrection);
    // Without the element the inertia is set to 3 at each read, replacing an earlier document's
    // value.
    if (const TiXmlElement* pAceInertia = GetXmlChild(pRoot, "AceModeInertia"))
        ReadReal(pAceInertia, "inertia", m_fAceModeInertia);
    else
        m_fAceModeInertia = 3.0f;
}
