/*
 * Turns the XML configuration of one aircraft, turret, pilot skill, terrain or scene into its
 * record. The functions that take a file name go through ReadRecord, which loads the document,
 * checks its root and lets the matching reader fill a fresh record before it replaces the
 * caller's. The Element functions hand an already parsed root to the same reader, which then
 * writes straight into the caller's record. The readers go from block to block, pass the value to
 * fall back on with each attribute, and append repeated elements to lists of limited length. Bad
 * input doesn't stop a read: it is reported as resolved with a substitute, as left out, or as a
 * fault, and reading goes on.
 */
#include "Tools/GameDataBuilder/RecordSources.h"

#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/BaseTurretConfig.h"
#include "Game/GlobalData/ConfigLoader.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/GlobalData/PilotSkillDesc.h"
#include "Game/GlobalData/SceneConfig.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace
{
// the most entries of a list read from one file (clouds, trains, carriages, slots, ...)
constexpr int MAX_LIST_ENTRIES = 256;

// Callers choose what a missing attribute means through fValue. Passing the field's own value
// keeps the record's default, while passing 0.0f overwrites that default. Both forms are used
// below, so check which one a field has before changing its default in the record.
float Real(const TiXmlElement* pElement, const char* szAttribute, float fValue)
{
    // The element is often the unchecked result of GetXmlChild, so it can be null when the file
    // lacks the block.
    return GetXmlFloatAttribute(pElement, szAttribute, fValue);
}

// The aircraft files give fields of view and gunner-turret orientations in degrees; the record
// keeps radians.
constexpr float RADIANS_PER_DEGREE = 3.14159265358979f / 180.0f;
// The back camera's ace-mode angle when the aircraft file gives none.
constexpr float DEFAULT_ACE_MODE_ANGLE = 3.0f;

// An angle the file gives in degrees, in radians; fRadians (already radians) when it gives none
// or one that is no number (reported, in degrees).
float Angle(const TiXmlElement* pElement, const char* szAttribute, float fRadians)
{
    // The fallback is turned into degrees first so that one multiplication serves both cases. A
    // file value of 90 gives about 1.5708; a fallback of 0.5 goes in as about 28.65 and comes back
    // as about 0.5, give or take rounding in the last bits.
    return GetXmlFloatAttribute(pElement, szAttribute, fRadians / RADIANS_PER_DEGREE) * RADIANS_PER_DEGREE;
}

// x, y, z (or the named attributes) of an element; the vector keeps a missing component's value.
void ReadVector(const TiXmlElement* pElement, OrvexVector3f& vValue, const char* szX = "x", const char* szY = "y",
                const char* szZ = "z")
{
    // Callers pass optional child elements straight in; without the element the vector stays as it
    // was.
    if (!pElement)
        return;
    // The present components serve as fallbacks, so an element that gives only y changes only y of
    // the three. No w is passed here: callers that need a certain w set it after this call.
    vValue.Set(Real(pElement, szX, vValue.x), Real(pElement, szY, vValue.y), Real(pElement, szZ, vValue.z));
}

// A colour component 0 to 255; other values are reported and clamped.
uint8_t ColorByte(const TiXmlElement* pElement, const char* szAttribute, uint8_t uValue)
{
    // Read at full width, so that an excess value can still be seen. Cast to a byte at once, 300
    // would wrap to 44 and pass as a valid colour.
    const int32_t iValue = GetXmlIntAttribute(pElement, szAttribute, uValue);
    if (iValue < 0 || iValue > 255)
    {
        // The report shows the number as the file gave it, before it is clamped.
        REPORT_XML_BAD_INPUT(EXmlReport::RESOLVED, "RecordSources", pElement, szAttribute, "%d is not 0 to 255; clamped",
                             static_cast<int>(iValue));
        // The nearer end of the range is taken: -5 gives 0 and 300 gives 255.
        return static_cast<uint8_t>(iValue < 0 ? 0 : 255);
    }
    return static_cast<uint8_t>(iValue);
}

// Assigns only when the attribute is there, so a missing one leaves the text the record already
// had.
void ReadText(const TiXmlElement* pElement, const char* szAttribute, OrvexString& sValue)
{
    // The pointer is tested before the assignment because a missing attribute gives null, which
    // must not reach the string.
    if (const char* szText = GetXmlTextAttribute(pElement, szAttribute))
        sValue = szText;
}

// Whether another entry fits a list of that many; reported once when it does not.
template <class TList>
bool Fits(const TList& list, const TiXmlElement* pEntry)
{
    // Entries 1 to 256 pass, since the count is taken before the new entry is added; the 257th
    // finds a count of 256 and is refused. Call it right before adding, with the list that the
    // entry goes into.
    if (list.GetCount() < MAX_LIST_ENTRIES)
        return true;
    // Reported once because the callers use the result as their loop condition, so the first
    // refusal ends the loop. The entry is dereferenced for its name, which is why those conditions
    // test the pointer before calling this.
    REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "RecordSources", pEntry, nullptr,
                         "more than %d %s entries; this one and the rest are left out", MAX_LIST_ENTRIES, pEntry->Value());
    return false;
}

// Loads the document and, when it has the root, hands it to the reader with a fresh record,
// which then replaces the given one.
template <class TRecord, class TRead>
bool ReadRecord(const char* szFileName, const char* szRoot, TRecord& record, TRead read)
{
    // Must outlive the read call: the root and the elements below it belong to this document, so
    // the readers may keep texts only by copying them into the record.
    TiXmlDocument document;
    // Without a usable root the function returns before it touches the caller's record, which
    // keeps its former content.
    const TiXmlElement* pRoot = LoadConfigDocument(szFileName, szRoot, document);
    if (!pRoot)
        return false;
    // A new record brings the type's own defaults, which the readers use as fallbacks. Nothing
    // from the caller's old record can leak in, and lists start empty. It is held on the heap, so
    // the size of the record type doesn't weigh on the stack.
    std::unique_ptr<TRecord> pRecord(new TRecord);
    read(pRoot, *pRecord);
    // Assigned only after the reader is through, so the caller never sees a half-read record.
    record = *pRecord;
    return true;
}

// A motion field of the record: its group element, its attribute and where it goes.
struct SMotionField
{
    // Rows of one group stand together in the table; ReadMotion looks for the element again
    // whenever this name changes from one row to the next.
    const char* m_szGroup;
    // The attribute name is matched exactly as spelled here. Changing the spelling would make
    // files that use the present one fall back to the default.
    const char* m_szKey;
    // A pointer to member rather than an address, so the same table fills both the player's and
    // the AI's motion record.
    float SPlaneMotionConfig::*m_pField;
};

// The groups in the order the game asks for them, each group's keys in their order.
const SMotionField MOTION_FIELDS[] = {
    {"Landed", "yaw", &SPlaneMotionConfig::m_fLandedYaw},
    {"Landed", "speedInertia", &SPlaneMotionConfig::m_fLandedSpeedInertia},
    {"Landed", "horizonatalDistortion", &SPlaneMotionConfig::m_fLandedHorizontalDistortion},
    {"Landed", "verticalDistortion", &SPlaneMotionConfig::m_fLandedVerticalDistortion},
    {"Landed", "slowDownInertiaMultiplier", &SPlaneMotionConfig::m_fLandedSlowDownInertiaMultiplier},
    {"Landing", "speedInertia", &SPlaneMotionConfig::m_fLandingSpeedInertia},
    {"Landing", "maxTime", &SPlaneMotionConfig::m_fLandingMaxTime},
    {"Landing", "bumpAmplitude", &SPlaneMotionConfig::m_fLandingBumpAmplitude},
    {"Landing", "slowDownInertiaMultiplier", &SPlaneMotionConfig::m_fLandingSlowDownInertiaMultiplier},
    {"TakingOff", "speedInertia", &SPlaneMotionConfig::m_fTakingOffSpeedInertia},
    {"TakingOff", "time", &SPlaneMotionConfig::m_fTakingOffTime},
    {"TakingOff", "horizonatalDistortion", &SPlaneMotionConfig::m_fTakingOffHorizontalDistortion},
    {"TakingOff", "verticalDistortion", &SPlaneMotionConfig::m_fTakingOffVerticalDistortion},
    {"TakingOff", "slowDownInertiaMultiplier", &SPlaneMotionConfig::m_fTakingOffSlowDownInertiaMultiplier},
    {"Engine", "maxSpeed", &SPlaneMotionConfig::m_fEngineMaxSpeed},
    {"Engine", "avgSpeed", &SPlaneMotionConfig::m_fEngineAvgSpeed},
    {"Engine", "minSpeed", &SPlaneMotionConfig::m_fEngineMinSpeed},
    {"Engine", "minSpeedToStart", &SPlaneMotionConfig::m_fEngineMinSpeedToStart},
    {"Engine", "stallSpeed", &SPlaneMotionConfig::m_fEngineStallSpeed},
    {"Engine", "maxDamagedSpeed", &SPlaneMotionConfig::m_fEngineMaxDamagedSpeed},
    {"Engine", "thrust", &SPlaneMotionConfig::m_fEngineThrust},
    {"Engine", "inertia", &SPlaneMotionConfig::m_fEngineInertia},
    {"Engine", "landingGearResistance", &SPlaneMotionConfig::m_fLandingGearResistance},
    {"Boost", "maxSpeed", &SPlaneMotionConfig::m_fBoostMaxSpeed},
    {"Boost", "throttle", &SPlaneMotionConfig::m_fBoostThrottle},
    {"Boost", "cooldown", &SPlaneMotionConfig::m_fBoostCooldown},
    {"Boost", "duration", &SPlaneMotionConfig::m_fBoostDuration},
    {"Boost", "afterBoostSpeed", &SPlaneMotionConfig::m_fAfterBoostSpeed},
    {"Boost", "slowDownParam", &SPlaneMotionConfig::m_fBoostSlowDownParam},
    {"EngineBreakdown", "timeOfBreakdown", &SPlaneMotionConfig::m_fEngineBreakdownTime},
    {"EngineBreakdown", "minDamageToStart", &SPlaneMotionConfig::m_fMinDamageToStartBreakdown},
    {"EngineBreakdown", "minTimeToBreakdown", &SPlaneMotionConfig::m_fMinTimeToBreakdown},
    {"EngineBreakdown", "maxTimeToBreakdown", &SPlaneMotionConfig::m_fMaxTimeToBreakdown},
};

// Walks the table once and fills the given motion record, for either the "Player" or the "AI"
// block. To read a further field, add a row next to the others of its group; this function needs
// no change.
void ReadMotion(const TiXmlElement* pKind, SPlaneMotionConfig& motion)
{
    const char* szGroup = nullptr;
    const TiXmlElement* pGroup = nullptr;
    for (const SMotionField& field : MOTION_FIELDS)
    {
        // The first row has no previous group, so the null test must come before the comparison.
        // With the 33 rows sorted into six groups, the child element is looked up six times
        // instead of 33.
        if (!szGroup || std::strcmp(szGroup, field.m_szGroup) != 0)
        {
            szGroup = field.m_szGroup;
            pGroup = GetXmlChild(pKind, szGroup);
        }
        // When the file lacks the group, its fields are skipped and keep their defaults. When only
        // one attribute is missing, the field's own value is the fallback.
        if (pGroup)
            motion.*field.m_pField = Real(pGroup, field.m_szKey, motion.*field.m_pField);
    }
}

// Used for the AI's block and for the player's three. A block the file doesn't have leaves the
// whole velocity record at its defaults.
void ReadAngularVelocity(const TiXmlElement* pElement, SAngularVelocityConfig& velocity)
{
    if (!pElement)
        return;
    // The rates go into the vector in the order of the names: yaw in x, pitch in y and roll in z.
    ReadVector(pElement, velocity.m_vRates, "yaw", "pitch", "roll");
    velocity.m_fDamagedRoll = Real(pElement, "damagedRoll", velocity.m_fDamagedRoll);
    velocity.m_fMaxRollAngle = Real(pElement, "maxRollAngle", velocity.m_fMaxRollAngle);
    velocity.m_fInertia = Real(pElement, "inertia", velocity.m_fInertia);
}

// Reads the two delays that bombs, rockets and torpedoes share in form. The fields come in by
// reference, and their present values are the fallbacks.
void ReadSpawnDelays(const TiXmlElement* pWeapon, const char* szElement, float& fAI, float& fPlayer)
{
    const TiXmlElement* pElement = GetXmlChild(pWeapon, szElement);
    fAI = Real(pElement, "fAISpawnDelay", fAI);
    fPlayer = Real(pElement, "fPlayerSpawnDelay", fPlayer);
}

// Accepts the word "yes" in upper, lower or mixed case and nothing else: "y", "true", "1" and "yes
// " are all no, as is a missing attribute. This differs from the flags read with
// GetXmlFlagAttribute.
bool IsYes(const TiXmlElement* pElement, const char* szAttribute)
{
    const char* szText = GetXmlTextAttribute(pElement, szAttribute);
    // The tests run from left to right and stop at the first mismatch, so a short text is never
    // read past its end: for "y" the second character is the terminator and the test fails there.
    return szText && (szText[0] == 'y' || szText[0] == 'Y') && (szText[1] == 'e' || szText[1] == 'E') &&
           (szText[2] == 's' || szText[2] == 'S') && szText[3] == '\0';
}

// Fills the release delays, the machine gun and the list of weapon slots. Without a "Weapon"
// element the defaults stay and no slot is added.
void ReadWeapons(const TiXmlElement* pWeapon, SPlaneWeaponsConfig& weapons)
{
    if (!pWeapon)
        return;
    ReadSpawnDelays(pWeapon, "Bomb", weapons.m_fBombAISpawnDelay, weapons.m_fBombPlayerSpawnDelay);
    ReadSpawnDelays(pWeapon, "Rocket", weapons.m_fRocketAISpawnDelay, weapons.m_fRocketPlayerSpawnDelay);
    ReadSpawnDelays(pWeapon, "Torpedo", weapons.m_fTorpedoAISpawnDelay, weapons.m_fTorpedoPlayerSpawnDelay);
    const TiXmlElement* pGun = GetXmlChild(pWeapon, "Machinegun");
    weapons.m_fMachinegunDamage = Real(pGun, "damage", weapons.m_fMachinegunDamage);
    weapons.m_fMachinegunShootPeriod = Real(pGun, "ShootPeriod", weapons.m_fMachinegunShootPeriod);
    weapons.m_iMachinegunStreakInterval = GetXmlIntAttribute(pGun, "StreakInterval", weapons.m_iMachinegunStreakInterval);
    // Slots are added in file order, so a slot's place in the list is its place among the file's
    // "Slot" elements, up to the limit.
    for (const TiXmlElement* pSlot = GetXmlChild(pWeapon, "Slot"); pSlot && Fits(weapons.m_Slots, pSlot);
         pSlot = GetXmlNextSibling(pSlot, "Slot"))
    {
        SWeaponSlotConfig slot;
        // A slot without the attribute counts as central and isn't reported.
        slot.m_iAlign = GetXmlIntAttribute(pSlot, "align", SWeaponSlotConfig::ALIGN_CENTRAL);
        // The constants are used as the lowest and highest valid value, so their order matters:
        // central must stay the smallest and right the largest. A value of 3 or -1 is reported and
        // stored as central.
        if (slot.m_iAlign < SWeaponSlotConfig::ALIGN_CENTRAL || slot.m_iAlign > SWeaponSlotConfig::ALIGN_RIGHT)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::RESOLVED, "RecordSources", pSlot, "align", "%d is not 0, 1 or 2; central",
                                 static_cast<int>(slot.m_iAlign));
            slot.m_iAlign = SWeaponSlotConfig::ALIGN_CENTRAL;
        }
        slot.m_bHidden = GetXmlFlagAttribute(pSlot, "hidden", false);
        ReadText(pSlot, "bone", slot.m_sBone);
        // The four kinds are independent of each other; one slot may carry several of them, or
        // none.
        slot.m_bGun = IsYes(pSlot, "gun");
        slot.m_bBomb = IsYes(pSlot, "bomb");
        slot.m_bRocket = IsYes(pSlot, "rocket");
        slot.m_bTorpedo = IsYes(pSlot, "torpedo");
        ReadVector(pSlot, slot.m_vPosition);
        // The fallback is -1 rather than 0, so a slot that names no visual part can be told from
        // one that names part 0.
        slot.m_iVisualPartIdx = GetXmlIntAttribute(pSlot, "iVisualPartIdx", -1);
        weapons.m_Slots.PushBack(slot);
    }
}

// The gunner positions: "Turret" entries (name, file, cameraslot, and the child elements
// "position" x, y, z and "orientation" yaw, pitch, roll in degrees, kept in radians). Only the
// first entry that names a camera slot may have one; a later one is reported and gets none.
void ReadGunnerTurrets(const TiXmlElement* pRoot, SBasePlaneConfig& record)
{
    // Tells whether an earlier turret already had the attribute. It is local, so the count starts
    // anew with each aircraft.
    bool bCameraSlotSeen = false;
    for (const TiXmlElement* pTurret = GetXmlChild(pRoot, "Turret"); pTurret && Fits(record.m_Turrets, pTurret);
         pTurret = GetXmlNextSibling(pTurret, "Turret"))
    {
        STurretSlotConfig slot;
        CopyXmlTextAttribute(pTurret, "name", slot.m_sName);
        CopyXmlTextAttribute(pTurret, "file", slot.m_sFile);
        ReadVector(GetXmlChild(pTurret, "position"), slot.m_vPosition);
        // Set after ReadVector, which passes only x, y and z.
        slot.m_vPosition.w = 1.0f;
        const TiXmlElement* pOrientation = GetXmlChild(pTurret, "orientation");
        // The angles go through Angle, so 180 in the file is stored as about 3.14159. Without the
        // attribute the angle is 0.
        slot.m_fYaw = Angle(pOrientation, "yaw", 0.0f);
        slot.m_fPitch = Angle(pOrientation, "pitch", 0.0f);
        slot.m_fRoll = Angle(pOrientation, "roll", 0.0f);
        // The presence of the attribute is what counts, not its value. A first turret with the
        // flag switched off still uses up the one place, and a later turret with it switched on is
        // reported and gets none.
        if (GetXmlTextAttribute(pTurret, "cameraslot"))
        {
            if (bCameraSlotSeen)
                REPORT_XML_BAD_INPUT(EXmlReport::RESOLVED, "RecordSources", pTurret, "cameraslot",
                                     "a second camera-enabled turret; this one has no camera slot");
            else
                slot.m_bCameraSlot = GetXmlFlagAttribute(pTurret, "cameraslot", false);
            // Set for the first and for later turrets alike, which keeps each one after the first
            // on the reporting branch.
            bCameraSlotSeen = true;
        }
        record.m_Turrets.PushBack(slot);
    }
}

// The camera blocks of an aircraft: the back, steering, nose and landed cameras and the
// ace-mode camera points.
void ReadPlaneCameras(const TiXmlElement* pRoot, SBasePlaneConfig& record)
{
    // Set before the block is looked for, so the default holds both when the file has no
    // "BackCamera" and when the block lacks "aceModeAngle"; the read below falls back on this
    // value.
    record.m_BackCamera.m_fAceModeAngle = DEFAULT_ACE_MODE_ANGLE;
    if (const TiXmlElement* pBack = GetXmlChild(pRoot, "BackCamera"))
    {
        SBackCameraConfig& back = record.m_BackCamera;
        back.m_fMinDistance = Real(pBack, "minDistance", back.m_fMinDistance);
        back.m_fRightFraction = Real(pBack, "rightFraction", back.m_fRightFraction);
        back.m_fMaxDistance = Real(pBack, "maxDistance", back.m_fMaxDistance);
        // The back camera's angles are read with Real and stored in the unit the file uses. Only
        // values read with Angle, such as the fields of view below, are turned into radians.
        back.m_fAngle = Real(pBack, "angle", back.m_fAngle);
        back.m_fAceModeAngle = Real(pBack, "aceModeAngle", back.m_fAceModeAngle);
        back.m_fVertAlign = Real(pBack, "vertAlign", back.m_fVertAlign);
        back.m_fVertAlignMin = Real(pBack, "vertAlignMin", back.m_fVertAlignMin);
        back.m_fVertAlignMax = Real(pBack, "vertAlignMax", back.m_fVertAlignMax);
        back.m_fRightSlope = Real(pBack, "rightSlope", back.m_fRightSlope);
    }
    // Pairs each element name with the record part it fills, so that both steering cameras go
    // through one loop body. The pointers lead into the record, so the values land there directly.
    const std::pair<const char*, SSteeringCameraConfig*> steering[] = {{"SteeringCameraFar", &record.m_SteeringCameraFar},
                                                                       {"SteeringCameraClose", &record.m_SteeringCameraClose}};
    for (const auto& block : steering)
    {
        const TiXmlElement* pBlock = GetXmlChild(pRoot, block.first);
        // One camera may be missing without the other: the loop goes on, and the missing one keeps
        // its defaults.
        if (!pBlock)
            continue;
        SSteeringCameraConfig& camera = *block.second;
        camera.m_fMinDistance = Real(pBlock, "minDistance", camera.m_fMinDistance);
        camera.m_fAvgDistance = Real(pBlock, "avgDistance", camera.m_fAvgDistance);
        camera.m_fMaxDistance = Real(pBlock, "maxDistance", camera.m_fMaxDistance);
        camera.m_fHeightOverPlane = Real(pBlock, "heightOverPlane", camera.m_fHeightOverPlane);
        camera.m_fHorizCorrection = Real(pBlock, "horizCorrection", camera.m_fHorizCorrection);
        camera.m_fVertCorrection = Real(pBlock, "vertCorrection", camera.m_fVertCorrection);
        camera.m_fDistanceInfluence = Real(pBlock, "distanceInfluence", camera.m_fDistanceInfluence);
    }
    if (const TiXmlElement* pNose = GetXmlChild(pRoot, "NoseCamera"))
    {
        ReadVector(pNose, record.m_NoseCamera.m_vPosOffset, "posOffsetX", "posOffsetY", "posOffsetZ");
        // The field's default is in radians already, as Angle expects of its fallback, while the
        // file's value is in degrees.
        record.m_NoseCamera.m_fFov = Angle(pNose, "fov", record.m_NoseCamera.m_fFov);
        record.m_NoseCamera.m_fAceModeFov = Angle(pNose, "aceModeFov", record.m_NoseCamera.m_fAceModeFov);
    }
    if (const TiXmlElement* pLanded = GetXmlChild(pRoot, "LandedCamera"))
    {
        SLandedCameraConfig& landed = record.m_LandedCamera;
        ReadVector(pLanded, landed.m_vPosOffset, "posOffsetX", "posOffsetY", "posOffsetZ");
        // The names stand in the order of the array, so index 3 is the W component. Each component
        // falls back by itself; a file that gives only some of them gets the defaults for the
        // others, and no scaling follows here.
        const char* const aszOrient[4] = {"orientX", "orientY", "orientZ", "orientW"};
        for (int i = 0; i < 4; ++i)
            landed.m_afOrient[i] = Real(pLanded, aszOrient[i], landed.m_afOrient[i]);
        landed.m_fFov = Angle(pLanded, "fov", landed.m_fFov);
        landed.m_fShake = Real(pLanded, "shake", landed.m_fShake);
    }
    // Starts from zero so that the sum covers exactly the cameras read by this call. The list
    // isn't cleared along with it, so sum and list agree only when the record comes in with an
    // empty list.
    record.m_fAceModeCamerasWeightSum = 0.0f;
    for (const TiXmlElement* pPoint = GetXmlChild(pRoot, "AceModeCamera"); pPoint && Fits(record.m_AceModeCameras, pPoint);
         pPoint = GetXmlNextSibling(pPoint, "AceModeCamera"))
    {
        SAceModeCameraConfig point;
        const char* const aszOrient[4] = {"orientX", "orientY", "orientZ", "orientW"};
        for (int i = 0; i < 4; ++i)
            point.m_afOrient[i] = Real(pPoint, aszOrient[i], point.m_afOrient[i]);
        ReadVector(pPoint, point.m_vPosOffset, "posOffsetX", "posOffsetY", "posOffsetZ");
        // As with the turret positions, w is set to 1 once the three components are read.
        point.m_vPosOffset.w = 1.0f;
        point.m_fFov = Angle(pPoint, "fov", point.m_fFov);
        point.m_fSwitchDelayTime = Real(pPoint, "switchDelayTime", point.m_fSwitchDelayTime);
        point.m_fActivateLerpTime = Real(pPoint, "activateLerpTime", point.m_fActivateLerpTime);
        point.m_fDeactivateLerpTime = Real(pPoint, "deactivateLerpTime", point.m_fDeactivateLerpTime);
        point.m_fShakeStrength = Real(pPoint, "shakeStrength", point.m_fShakeStrength);
        // An absent weight takes the default of the point's type, and that default enters the sum
        // below like a given one.
        point.m_fFrequencyWeight = Real(pPoint, "frequencyWeight", point.m_fFrequencyWeight);
        point.m_bIsOldAceCam = GetXmlFlagAttribute(pPoint, "isOldAceCam", point.m_bIsOldAceCam);
        // The sum is built up with the list: weights of 1, 2 and 1 give 4. Code that later adds or
        // removes a camera, or changes a weight, has to bring the sum along. A camera refused by
        // Fits never reaches this line, so it doesn't count.
        record.m_fAceModeCamerasWeightSum += point.m_fFrequencyWeight;
        record.m_AceModeCameras.PushBack(point);
    }
}

// The control-surface bones of one kind ("RudderBone" ...) of a high level of detail.
template <class TBone>
void ReadBones(const TiXmlElement* pLod, const char* szElement, CVectorSimple<TBone>& bones)
{
    // One loop serves the four bone kinds, whose types must all have the four members set below.
    // The 256-entry limit applies to each list by itself.
    for (const TiXmlElement* pBone = GetXmlChild(pLod, szElement); pBone && Fits(bones, pBone);
         pBone = GetXmlNextSibling(pBone, szElement))
    {
        TBone bone;
        ReadText(pBone, "name", bone.m_sBoneName);
        bone.m_iVisualPartIdx = GetXmlIntAttribute(pBone, "iVisualPartIdx", 0);
        // The angles are stored in the file's unit and fall back on 0, not on the defaults of the
        // bone type.
        bone.m_fAngleMin = Real(pBone, "angleMin", 0.0f);
        bone.m_fAngleMax = Real(pBone, "angleMax", 0.0f);
        bones.PushBack(bone);
    }
}

// One high level of detail: its models and damage maps, surface damage entries, visual parts,
// propellers, control-surface bones and landing-gear legs.
void ReadHighLOD(const TiXmlElement* pLod, SHighLODConfig& lod)
{
    // Set first and without condition. ReadVisualModel tests this flag to refuse a second block of
    // the same level, so it must be set even when the block turns out to be empty.
    lod.m_bPresent = true;
    ReadText(pLod, "model", lod.m_sModelFileName);
    ReadText(pLod, "colorMapIntact", lod.m_TextureInfo.m_sColorMapTextureIntactFileName);
    ReadText(pLod, "normalMapIntact", lod.m_TextureInfo.m_sNormalMapTextureIntactFileName);
    ReadText(pLod, "colorMapDamaged", lod.m_TextureInfo.m_sColorMapTextureDamagedFileName);
    ReadText(pLod, "normalMapDamaged", lod.m_TextureInfo.m_sNormalMapTextureDamagedFileName);
    for (const TiXmlElement* pDamage = GetXmlChild(pLod, "SurfaceDamage"); pDamage && Fits(lod.m_SurfaceDamage, pDamage);
         pDamage = GetXmlNextSibling(pDamage, "SurfaceDamage"))
    {
        SSurfaceDamageInfo damage;
        // Without an index the entry takes its own place in the list: the third entry gets 2.
        // Given and implied indexes are not compared; if the first entry says 5 and the second
        // says nothing, they get 5 and 1.
        damage.m_iSurfaceIndex = GetXmlIntAttribute(pDamage, "iSurfaceIndex", lod.m_SurfaceDamage.GetCount());
        ReadText(pDamage, "wholeModelMaterial", damage.m_sWholeModelMaterialName);
        // The limit counts for this damage entry alone; the next entry starts with empty lists of
        // its own.
        for (const TiXmlElement* pPart = GetXmlChild(pDamage, "DependingPhysicalPart");
             pPart && Fits(damage.m_DependingPhysicalParts, pPart); pPart = GetXmlNextSibling(pPart, "DependingPhysicalPart"))
            damage.m_DependingPhysicalParts.PushBack(GetXmlIntAttribute(pPart, "iPartIndex", 0));
        for (const TiXmlElement* pSurface = GetXmlChild(pDamage, "DividedModelSurface");
             pSurface && Fits(damage.m_DividedModelSurfaces, pSurface);
             pSurface = GetXmlNextSibling(pSurface, "DividedModelSurface"))
        {
            SDividedModelSurfaceDamage surface;
            surface.m_iVisualPartIdx = GetXmlIntAttribute(pSurface, "iVisualPartIdx", 0);
            ReadText(pSurface, "materialName", surface.m_sMaterialName);
            damage.m_DividedModelSurfaces.PushBack(surface);
        }
        // Added last, when both nested lists are filled.
        lod.m_SurfaceDamage.PushBack(damage);
    }
    for (const TiXmlElement* pPart = GetXmlChild(pLod, "VisualPart"); pPart && Fits(lod.m_VisualParts, pPart);
         pPart = GetXmlNextSibling(pPart, "VisualPart"))
    {
        SVisualPartsInfo part;
        // The two parents fall back differently: the physical one on part 0, the visual one on -1,
        // which can't be mistaken for the index of a real visual part.
        part.m_iParentPhysicalPartIdx = GetXmlIntAttribute(pPart, "iParentPhysicalPartIdx", 0);
        part.m_iParentVisualPartIdx = GetXmlIntAttribute(pPart, "iParentVisualPartIdx", -1);
        ReadText(pPart, "model", part.m_sModelFileName);
        ReadVector(pPart, part.m_vPosition);
        lod.m_VisualParts.PushBack(part);
    }
    // The blurred and disc models are given once for the whole set, while each propeller adds only
    // its position and visual part. Without the element the propeller data stays as it was.
    if (const TiXmlElement* pPropellers = GetXmlChild(pLod, "Propellers"))
    {
        ReadText(pPropellers, "blurred", lod.m_PropellersInfo.m_sBlurredModelFileName);
        ReadText(pPropellers, "disc", lod.m_PropellersInfo.m_sDiscModelFileName);
        for (const TiXmlElement* pPropeller = GetXmlChild(pPropellers, "Propeller");
             pPropeller && Fits(lod.m_PropellersInfo.m_Propellers, pPropeller);
             pPropeller = GetXmlNextSibling(pPropeller, "Propeller"))
        {
            SPropeller propeller;
            ReadVector(pPropeller, propeller.m_vPosition);
            propeller.m_iVisualPartIdx = GetXmlIntAttribute(pPropeller, "iVisualPartIdx", 0);
            lod.m_PropellersInfo.m_Propellers.PushBack(propeller);
        }
    }
    // Each kind has its own element name and its own list; bones stay in file order within their
    // list.
    ReadBones(pLod, "RudderBone", lod.m_Steering.m_RudderBones);
    ReadBones(pLod, "LeftAileronBone", lod.m_Steering.m_LeftAileronBones);
    ReadBones(pLod, "RightAileronBone", lod.m_Steering.m_RightAileronBones);
    ReadBones(pLod, "ElevatorBone", lod.m_Steering.m_ElevatorBones);
    // These have a loop of their own instead of using ReadBones because they carry a start time
    // and a duration on top of the shared four members.
    for (const TiXmlElement* pBone = GetXmlChild(pLod, "SuspensionBone"); pBone && Fits(lod.m_SuspensionBonesAnim, pBone);
         pBone = GetXmlNextSibling(pBone, "SuspensionBone"))
    {
        SSuspensionBonesAnim bone;
        ReadText(pBone, "name", bone.m_sBoneName);
        bone.m_iVisualPartIdx = GetXmlIntAttribute(pBone, "iVisualPartIdx", 0);
        bone.m_fAngleMin = Real(pBone, "angleMin", 0.0f);
        bone.m_fAngleMax = Real(pBone, "angleMax", 0.0f);
        bone.m_fStartAnimTime = Real(pBone, "startAnimTime", 0.0f);
        bone.m_fAnimDuration = Real(pBone, "animDuration", 0.0f);
        // Negative times would put a leg's slice before the gear starts moving.
        if (bone.m_fStartAnimTime < 0.0f || bone.m_fAnimDuration < 0.0f)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::RESOLVED, "RecordSources", pBone, "startAnimTime",
                                 "a negative start or duration; 0 is used");
            // Each value is clamped by itself, so the good one is kept: a start of -1 with a
            // duration of 2 becomes 0 and 2.
            bone.m_fStartAnimTime = std::max(bone.m_fStartAnimTime, 0.0f);
            bone.m_fAnimDuration = std::max(bone.m_fAnimDuration, 0.0f);
        }
        lod.m_SuspensionBonesAnim.PushBack(bone);
    }
}

// "VisualModel": the low model, up to two "HighLOD" blocks (level 0 the very high, 1 the high),
// the vapour trails and the particle groups' points.
void ReadVisualModel(const TiXmlElement* pVisual, SVisualModelConfig& visual)
{
    ReadText(pVisual, "lowModel", visual.m_LowLOD.m_sModelFileName);
    // No length check is needed: the array has a fixed number of levels, and a block is taken only
    // for a level that is still free.
    for (const TiXmlElement* pLod = GetXmlChild(pVisual, "HighLOD"); pLod; pLod = GetXmlNextSibling(pLod, "HighLOD"))
    {
        // A missing level becomes -1, so the range test below turns the block away instead of
        // guessing a level.
        const int iLevel = GetXmlIntAttribute(pLod, "level", -1);
        // The range tests must stand before the presence test, which uses the level as an array
        // index. Of two blocks with the same level the first one stays, and the later one is
        // reported and skipped.
        if (iLevel < 0 || iLevel >= SVisualModelConfig::HIGH_LODS_COUNT || visual.m_aHighLODs[iLevel].m_bPresent)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "RecordSources", pLod, "level",
                                 "%d is not 0 or 1, or that level was given before; the block is left out", iLevel);
            // Goes on with the next block, so one bad block doesn't cost the good ones after it.
            continue;
        }
        ReadHighLOD(pLod, visual.m_aHighLODs[iLevel]);
    }
    for (const TiXmlElement* pTrail = GetXmlChild(pVisual, "VaporTrail"); pTrail && Fits(visual.m_VaporTrails, pTrail);
         pTrail = GetXmlNextSibling(pTrail, "VaporTrail"))
    {
        SVaporTrailData trail;
        trail.m_iVisualPartIdx = GetXmlIntAttribute(pTrail, "iVisualPartIdx", 0);
        trail.m_iPhysicalPartIdx = GetXmlIntAttribute(pTrail, "iPhysicalPartIdx", 0);
        ReadVector(pTrail, trail.m_vPosition);
        visual.m_VaporTrails.PushBack(trail);
    }
    for (const TiXmlElement* pGroup = GetXmlChild(pVisual, "ParticleGroup"); pGroup;
         pGroup = GetXmlNextSibling(pGroup, "ParticleGroup"))
    {
        const char* szType = GetXmlTextAttribute(pGroup, "type");
        // A missing type is looked up as an empty text, so the lookup never gets null.
        const int32_t iGroup = GetPlaneParticleGroup(szType ? szType : "");
        // EPPG_COUNT is the answer for an unknown name. Past this test the number is used as an
        // array index, so the test has to stay ahead of it.
        if (iGroup == EPPG_COUNT)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "RecordSources", pGroup, "type", "\"%s\" is no particle group; left out",
                                 szType ? szType : "");
            continue;
        }
        // A reference to the group's list, not a list per element: two "ParticleGroup" elements of
        // the same type add to the same points and share one limit of 256.
        CVectorSimple<SParticlePointConfig>& points = visual.m_aParticlePoints[iGroup];
        for (const TiXmlElement* pPoint = GetXmlChild(pGroup, "Point"); pPoint && Fits(points, pPoint);
             pPoint = GetXmlNextSibling(pPoint, "Point"))
        {
            SParticlePointConfig point;
            ReadText(pPoint, "fxType", point.m_sFxType);
            ReadText(pPoint, "fxTypeStatic", point.m_sFxTypeStatic);
            point.m_iVisualPartIdx = GetXmlIntAttribute(pPoint, "iVisualPartIdx", 0);
            ReadVector(pPoint, point.m_vPosition);
            point.m_iSurfaceIndex = GetXmlIntAttribute(pPoint, "surfaceIndex", 0);
            point.m_iPhysicalElementIdx = GetXmlIntAttribute(pPoint, "physicalElementIdx", 0);
            point.m_fMinHP = Real(pPoint, "minHP", 0.0f);
            point.m_fMaxHP = Real(pPoint, "maxHP", 0.0f);
            // A point that gives neither level gets the range 0 to 2.
            point.m_iMinLodLevel = GetXmlIntAttribute(pPoint, "minLodLevel", 0);
            point.m_iMaxLodLevel = GetXmlIntAttribute(pPoint, "maxLodLevel", 2);
            points.PushBack(point);
        }
    }
}

// Fills the record block by block. The blocks are optional here: a missing one leaves its part at
// the defaults and isn't reported by this function. Lists are appended to, so the record should
// come in fresh, as ReadRecord provides it.
void ReadPlaneRecord(const TiXmlElement* pRoot, SBasePlaneConfig& record)
{
    ReadObjectDescXml(GetXmlChild(pRoot, "SIObjectDesc"), record.m_ObjectDesc);
    record.m_fKillScore = Real(GetXmlChild(pRoot, "KillScore"), "value", record.m_fKillScore);
    if (const TiXmlElement* pMotion = GetXmlChild(pRoot, "MotionData"))
    {
        // The player's and the AI's blocks use the same motion groups, but each fills its own
        // motion record; a value given only for one doesn't carry over to the other.
        const TiXmlElement* pPlayer = GetXmlChild(pMotion, "Player");
        ReadMotion(pPlayer, record.m_PlayerMotion);
        const TiXmlElement* pAI = GetXmlChild(pMotion, "AI");
        ReadMotion(pAI, record.m_AIMotion);
        // The AI's turn rates and how fast its plane answers the stick: the AI's own block.
        ReadAngularVelocity(GetXmlChild(pAI, "AngularVelocity"), record.m_AngularVelocity);
        // These three come from the player's block, each under its own element name.
        ReadAngularVelocity(GetXmlChild(pPlayer, "AngularVelocityArcade"), record.m_AngularVelocityArcade);
        ReadAngularVelocity(GetXmlChild(pPlayer, "AngularVelocitySimulation"), record.m_AngularVelocitySimulation);
        ReadAngularVelocity(GetXmlChild(pPlayer, "AngularVelocityPointer"), record.m_AngularVelocityPointer);
    }
    if (const TiXmlElement* pGear = GetXmlChild(pRoot, "LandingGear"))
    {
        record.m_bLandingGearEnabled = GetXmlFlagAttribute(pGear, "enabled", record.m_bLandingGearEnabled);
        record.m_fLandingGearOpenProgress = Real(pGear, "open_progress", record.m_fLandingGearOpenProgress);
    }
    ReadWeapons(GetXmlChild(pRoot, "Weapon"), record.m_Weapons);
    ReadGunnerTurrets(pRoot, record);
    ReadPlaneCameras(pRoot, record);
    if (const TiXmlElement* pVisual = GetXmlChild(pRoot, "VisualModel"))
    {
        // Records that the element was there, even if it was empty, so that later code can tell
        // this from an aircraft without a visual model.
        record.m_bVisualModelDataPresent = true;
        ReadVisualModel(pVisual, record.m_VisualModel);
    }
    if (const TiXmlElement* pPhysical = GetXmlChild(pRoot, "PhysicalModelData"))
    {
        record.m_bPhysicalModelDataPresent = true;
        for (const TiXmlElement* pElement = GetXmlChild(pPhysical, "PhysicalElement");
             pElement && Fits(record.m_PhysicalElements, pElement);
             pElement = GetXmlNextSibling(pElement, "PhysicalElement"))
        {
            SPhysicalElementConfig element;
            // An element without an index gets -1, which sets it apart from index 0. Indexes are
            // stored as given and not compared with each other.
            element.m_iIndex = GetXmlIntAttribute(pElement, "index", -1);
            element.m_fHealthPercentage = Real(pElement, "healthPercentage", 0.0f);
            element.m_fShieldPercentage = Real(pElement, "shieldPercentage", 0.0f);
            element.m_bLethal = GetXmlFlagAttribute(pElement, "bIsLethal", false);
            record.m_PhysicalElements.PushBack(element);
        }
    }
    if (const TiXmlElement* pSound = GetXmlChild(pRoot, "SoundEngine"))
    {
        ReadText(pSound, "event", record.m_sSoundEngineEvent);
        record.m_fSoundEngineGain = Real(pSound, "gain", record.m_fSoundEngineGain);
    }
    if (const TiXmlElement* pSound = GetXmlChild(pRoot, "SoundMachineGun"))
    {
        ReadText(pSound, "event", record.m_sSoundMachineGunEvent);
        record.m_fSoundMachineGunGain = Real(pSound, "gain", record.m_fSoundMachineGunGain);
    }
    if (const TiXmlElement* pSound = GetXmlChild(pRoot, "SoundExplode"))
    {
        // The folder is put in front only when a file is named, so a missing attribute keeps the
        // default and never leaves a bare folder name. For "a.wav" the record holds "Sound\a.wav".
        // The joined text is a temporary that lives until the end of the assignment, long enough
        // for its characters to be taken over.
        if (const char* szFile = GetXmlTextAttribute(pSound, "file"))
            record.m_sSoundExplodeFile = (std::string("Sound\\") + szFile).c_str();
        record.m_fSoundExplodeGain = Real(pSound, "gain", record.m_fSoundExplodeGain);
    }
    // Set once the whole root has been worked through. Reported entries along the way don't
    // prevent it.
    record.m_bLoaded = true;
}

// The root's "szElement" entries (x, y, z; w 0) into the array, up to iCapacity of them; the
// rest are reported and left out. Gives the number read.
int32_t ReadOffsets(const TiXmlElement* pRoot, const char* szElement, OrvexVector3f* pOffsets, int32_t iCapacity)
{
    // Counts the filled places and serves as the next free index; the places beyond it are not
    // touched.
    int32_t iCount = 0;
    for (const TiXmlElement* pEntry = GetXmlChild(pRoot, szElement); pEntry;
         pEntry = GetXmlNextSibling(pEntry, szElement))
    {
        // The array has a fixed size, so this must come before the write. With a capacity of 2,
        // the third element is reported, the loop ends and the result is 2.
        if (iCount >= iCapacity)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "RecordSources", pEntry, nullptr,
                                 "more than %d %s entries; this one and the rest are left out", static_cast<int>(iCapacity),
                                 szElement);
            break;
        }
        // Takes the place and moves the count on in one step. A coordinate the file leaves out
        // keeps what the place held before.
        OrvexVector3f& vOffset = pOffsets[iCount++];
        ReadVector(pEntry, vOffset);
        // Written for each entry, since ReadVector passes no w. These vectors get 0 here, unlike
        // the turret and camera positions of an aircraft, which get 1.
        vOffset.w = 0.0f;
    }
    return iCount;
}

// Fills the turret record from its blocks. The child elements are handed on without a test, and
// for the gun, reload and limit values the record's own value is the fallback.
void ReadTurretRecord(const TiXmlElement* pRoot, SBaseTurretConfig& record)
{
    const TiXmlElement* pModels = GetXmlChild(pRoot, "Models");
    CopyXmlTextAttribute(pModels, "middle", record.m_sMiddleModelFile);
    CopyXmlTextAttribute(pModels, "third", record.m_sThirdPartModelFile);
    CopyXmlTextAttribute(pModels, "first", record.m_sFirstPartModelFile);
    // Only an index, which isn't stored in the record. If the file gives fewer mounts than the
    // array holds, the later ones keep their defaults and can't be told apart by a count, unlike
    // the muzzles below.
    int32_t iMount = 0;
    for (const TiXmlElement* pMount = GetXmlChild(pRoot, "Mount"); pMount; pMount = GetXmlNextSibling(pMount, "Mount"))
    {
        if (iMount >= SBaseTurretConfig::MOUNTS_COUNT)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "RecordSources", pMount, nullptr,
                                 "more than %d Mount entries; this one and the rest are left out",
                                 static_cast<int>(SBaseTurretConfig::MOUNTS_COUNT));
            break;
        }
        // The mounts fill the array in file order, so the order of the "Mount" elements carries
        // meaning for whoever reads the array by index.
        ReadVector(pMount, record.m_avMounts[iMount++]);
    }
    // The count is stored beside the array; only that many muzzles from the start come from the
    // file.
    record.m_iMuzzlesCount = ReadOffsets(pRoot, "Muzzle", record.m_avMuzzles, SBaseTurretConfig::MUZZLES_CAPACITY);
    const TiXmlElement* pNames = GetXmlChild(pRoot, "Names");
    CopyXmlTextAttribute(pNames, "short", record.m_sShortName);
    CopyXmlTextAttribute(pNames, "name", record.m_sName);
    const TiXmlElement* pGun = GetXmlChild(pRoot, "Gun");
    record.m_fDamage = Real(pGun, "damage", record.m_fDamage);
    record.m_fBulletSpeed = Real(pGun, "bulletSpeed", record.m_fBulletSpeed);
    record.m_fRange = Real(pGun, "range", record.m_fRange);
    record.m_iWeaponKind = GetXmlIntAttribute(pGun, "weaponKind", record.m_iWeaponKind);
    record.m_fAimScale = Real(pGun, "aimScale", record.m_fAimScale);
    record.m_fAIAimScale = Real(pGun, "aiAimScale", record.m_fAIAimScale);
    const TiXmlElement* pReload = GetXmlChild(pRoot, "ReloadTime");
    record.m_fReloadTime = Real(pReload, "value", record.m_fReloadTime);
    record.m_fReloadRandomDelay = Real(pReload, "random_delay", record.m_fReloadRandomDelay);
    record.m_iBulletsInRound = GetXmlIntAttribute(GetXmlChild(pRoot, "BulletsInRound"), "value", record.m_iBulletsInRound);
    record.m_fFireRateInRound = Real(GetXmlChild(pRoot, "FireRateInRound"), "value", record.m_fFireRateInRound);
    const TiXmlElement* pLimits = GetXmlChild(pRoot, "Limits");
    // The limits are stored in the unit the file uses, with no conversion to radians, and the
    // minimum isn't compared with the maximum here.
    record.m_fPitchLimitMin = Real(pLimits, "pitchMin", record.m_fPitchLimitMin);
    record.m_fPitchLimitMax = Real(pLimits, "pitchMax", record.m_fPitchLimitMax);
    record.m_fYawLimitMin = Real(pLimits, "yawMin", record.m_fYawLimitMin);
    record.m_fYawLimitMax = Real(pLimits, "yawMax", record.m_fYawLimitMax);
    ReadObjectDescXml(GetXmlChild(pRoot, "SIObjectDesc"), record.m_ObjectDesc);
    // The effect's emitter type is the shot's sound event; the vectors' x name the gun model's
    // muzzle-flash surfaces.
    record.m_iEffectsCount = ReadEffectList(pRoot, record.m_aEffects, SBaseTurretConfig::EFFECTS_CAPACITY);
    // Reads the "Vector" elements in the same way as the muzzles, with their own array, capacity
    // and count.
    record.m_iVectorsCount = ReadOffsets(pRoot, "Vector", record.m_avVectors, SBaseTurretConfig::VECTORS_CAPACITY);
    record.m_bLoaded = true;
}

// The array comes in by reference with its length in the type, so passing one of another length
// won't compile.
void ReadWeights(const TiXmlElement* pElement, int32_t (&aiWeights)[SPilotSkillDesc::MANOEUVRES_COUNT])
{
    // The order of the names is the order of the weights in the record: "Immelmann" fills index 0
    // and "Basic" index 8. If the count grows, add a name here too, because an entry without a
    // text would be a null pointer handed on as an attribute name; with more names than the count
    // the code won't compile.
    static const char* const NAMES[SPilotSkillDesc::MANOEUVRES_COUNT] = {
        "Immelmann", "ReverseImmelmann", "InnerLoop", "OuterLoop", "HZigzag", "VZigzag", "BarrelRoll", "Tilt", "Basic"};
    for (int i = 0; i < SPilotSkillDesc::MANOEUVRES_COUNT; ++i)
        aiWeights[i] = GetXmlIntAttribute(pElement, NAMES[i], aiWeights[i]);
}

// The evade and attack numbers fall back on 0, whatever the record's type has as default, whereas
// the weights fall back on the record's own values.
void ReadPilotSkillRecord(const TiXmlElement* pRoot, SPilotSkillDesc& record)
{
    const TiXmlElement* pEvade = GetXmlChild(pRoot, "Evade");
    record.m_Evade.m_fReactionTimeMin = Real(pEvade, "ReactionTimeMin", 0.0f);
    record.m_Evade.m_fReactionTimeMax = Real(pEvade, "ReactionTimeMax", 0.0f);
    // The attribute name has to stay as it is spelled here, as in the attack block below; a file
    // using this key would otherwise get 0.
    record.m_Evade.m_fPropability = Real(pEvade, "Propability", 0.0f);
    record.m_Evade.m_fMinBias = Real(pEvade, "MinBias", 0.0f);
    record.m_Evade.m_fMaxBias = Real(pEvade, "MaxBias", 0.0f);
    const TiXmlElement* pAttack = GetXmlChild(pRoot, "Attack");
    record.m_Attack.m_fReactionTimeMin = Real(pAttack, "ReactionTimeMin", 0.0f);
    record.m_Attack.m_fReactionTimeMax = Real(pAttack, "ReactionTimeMax", 0.0f);
    record.m_Attack.m_fPropability = Real(pAttack, "Propability", 0.0f);
    record.m_Attack.m_fMinDistance = Real(pAttack, "MinDistance", 0.0f);
    record.m_Attack.m_fMaxTime = Real(pAttack, "MaxTime", 0.0f);
    // Three separate weight tables with the same manoeuvre names; a weight given in one has no
    // effect on the others.
    ReadWeights(GetXmlChild(pRoot, "Evade_Back"), record.m_aiEvadeBack);
    ReadWeights(GetXmlChild(pRoot, "Evade_Front"), record.m_aiEvadeFront);
    ReadWeights(GetXmlChild(pRoot, "Evade_Other"), record.m_aiEvadeOther);
    record.m_bValid = true;
}

// Fills one cloud layer and then lets the finished layer check itself. A layer with a fault is
// reported but not dropped here, so the caller still adds it.
void ReadCloud(const TiXmlElement* pCloud, STerrainCloudConfig& cloud)
{
    ReadText(pCloud, "Type", cloud.m_sType);
    ReadText(pCloud, "MaskFileName", cloud.m_sMaskFileName);
    // A missing channel counts as 255, so a layer without any diffuse colour gets white. Alpha
    // isn't read from the file and is fixed at 0.
    cloud.m_DiffuseColor = OrvexColorRGBA(ColorByte(pCloud, "DiffuseColorR", 255), ColorByte(pCloud, "DiffuseColorG", 255),
                                          ColorByte(pCloud, "DiffuseColorB", 255), 0);
    cloud.m_TopLightColor = OrvexColorRGBA(ColorByte(pCloud, "TopLightColorR", 255),
                                           ColorByte(pCloud, "TopLightColorG", 255),
                                           ColorByte(pCloud, "TopLightColorB", 255), 0);
    cloud.m_iCount = GetXmlIntAttribute(pCloud, "Count", 0);
    cloud.m_fDensity = Real(pCloud, "Density", 0.0f);
    cloud.m_fMinAltitude = Real(pCloud, "MinAltitude", 0.0f);
    cloud.m_fMaxAltitude = Real(pCloud, "MaxAltitude", 0.0f);
    cloud.m_fLod1Distance = Real(pCloud, "Lod1Distance", 0.0f);
    cloud.m_fLod2Distance = Real(pCloud, "Lod2Distance", 0.0f);
    cloud.m_fParticleCloudScale = Real(pCloud, "ParticleCloudScale", 0.0f);
    cloud.m_fCloudScale = Real(pCloud, "CloudScale", 0.0f);
    cloud.m_fCloudsAlphaAdd = Real(pCloud, "CloudsAlphaAdd", 0.0f);
    cloud.m_fCloudsPOW = Real(pCloud, "CloudsPOW", 0.0f);
    // The coordinates are stored in pairs: point n has its X at 2n and its Y at 2n + 1, so P2_Y
    // lands at index 5. Names and array must keep the same order.
    static const char* const POINTS[8] = {"P0_X", "P0_Y", "P1_X", "P1_Y", "P2_X", "P2_Y", "P3_X", "P3_Y"};
    for (int i = 0; i < 8; ++i)
        cloud.m_afPoints[i] = Real(pCloud, POINTS[i], 0.0f);
    ReadVector(pCloud, cloud.m_vLightDir, "LightDir_X", "LightDir_Y", "LightDir_Z");
    cloud.m_fCloudHeight = Real(pCloud, "CloudHeight", 0.0f);
    cloud.m_iCloudsInGroupMin = GetXmlIntAttribute(pCloud, "CloudsInGroupMin", 0);
    cloud.m_iCloudsInGroupMax = GetXmlIntAttribute(pCloud, "CloudsInGroupMax", 0);
    cloud.m_fGroupScale = Real(pCloud, "GroupScale", 0.0f);
    cloud.m_iPositionSeed = GetXmlIntAttribute(pCloud, "PositionSeed", 0);
    cloud.m_iShapeSeed = GetXmlIntAttribute(pCloud, "ShapeSeed", 0);
    for (const TiXmlElement* pExtra = GetXmlChild(pCloud, "AdditionalCloud");
         pExtra && Fits(cloud.m_AdditionalClouds, pExtra); pExtra = GetXmlNextSibling(pExtra, "AdditionalCloud"))
    {
        // Declared inside the loop, so a coordinate one entry leaves out is not filled with that
        // of the entry before.
        OrvexVector3f vPosition;
        ReadVector(pExtra, vPosition);
        cloud.m_AdditionalClouds.PushBack(vPosition);
    }
    // What the cloud system would refuse; an additional cloud's fault is the layer element's.
    SCloudLayerFault fault;
    // Done last, because the check works on the whole layer, additional clouds included.
    if (!cloud.Check(fault))
    {
        // The report takes the name of an attribute, but "AdditionalCloud" is a child element. In
        // that case no attribute is passed and the word goes in front of the message instead; for
        // a key that is an attribute, the two extra texts stay empty and the key is reported as
        // the attribute.
        const bool bElement = std::strcmp(fault.m_szKey, "AdditionalCloud") == 0;
        REPORT_XML_BAD_INPUT(EXmlReport::FAULT, "RecordSources", pCloud, bElement ? nullptr : fault.m_szKey,
                             "%s%s%s; the game leaves this cloud layer empty", bElement ? fault.m_szKey : "",
                             bElement ? " " : "", fault.m_sWhat.c_str());
    }
}

// A train part's type name, or a report naming it when it is none of the train part types.
bool KnownTrainPart(const TiXmlElement* pElement, const char* szAttribute, OrvexString& sType)
{
    // The output text is written only on success, so after a false result the caller's part still
    // has its former type.
    const char* szType = GetXmlTextAttribute(pElement, szAttribute);
    // A missing attribute is looked up as an empty text; a negative number means that the type is
    // unknown.
    if (GetTrainPartTypeID(szType ? szType : "") < 0)
    {
        std::string sTypes;
        // Counts up from 0 until a number has no name, which relies on the type numbers having no
        // gaps. The comma goes before every name but the first, giving for example "A, B, C".
        for (int32_t iType = 0; GetTrainPartTypeName(iType); ++iType)
            sTypes += std::string(iType ? ", " : "") + GetTrainPartTypeName(iType);
        REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "RecordSources", pElement, szAttribute,
                             "\"%s\" is no train part type (%s); this %s is left out", szType ? szType : "",
                             sTypes.c_str(), pElement->Value());
        return false;
    }
    sType = szType;
    return true;
}

// Adds one train for each "Zug" element, with its "Wagen" children in file order.
void ReadTrains(const TiXmlElement* pTrains, STerrainDesc& record)
{
    for (const TiXmlElement* pTrain = GetXmlChild(pTrains, "Zug"); pTrain && Fits(record.m_Trains, pTrain);
         pTrain = GetXmlNextSibling(pTrain, "Zug"))
    {
        STerrainTrainConfig train;
        // The first carriage's type decides about the whole train: if it is unknown, the train is
        // left out together with its "Wagen" entries. A train left out this way takes no place in
        // the list and doesn't count towards the limit.
        if (!KnownTrainPart(pTrain, "erst_wagen_typ", train.m_sErstWagenTyp))
            continue;
        ReadText(pTrain, "zug_name", train.m_sZugName);
        // The first carriage falls back on RECORD_HEALTH, while the carriages after it fall back
        // on 0.
        train.m_fErstWagenGesundheit = Real(pTrain, "erst_wagen_gesundheit", STerrainTrainConfig::RECORD_HEALTH);
        for (const TiXmlElement* pCarriage = GetXmlChild(pTrain, "Wagen"); pCarriage && Fits(train.m_Wagen, pCarriage);
             pCarriage = GetXmlNextSibling(pCarriage, "Wagen"))
        {
            STerrainCarriageConfig carriage;
            // Here only the one carriage is left out; the train keeps the others, which move up in
            // the list.
            if (!KnownTrainPart(pCarriage, "wagen_typ", carriage.m_sWagenTyp))
                continue;
            ReadText(pCarriage, "wagen_name", carriage.m_sWagenName);
            carriage.m_fGesundheit = Real(pCarriage, "gesundheit", 0.0f);
            train.m_Wagen.PushBack(carriage);
        }
        // Added after the inner loop, so the stored train has all its carriages. A train without
        // any "Wagen" is added as well.
        record.m_Trains.PushBack(train);
    }
}

// Fills the terrain record. Where a block is tested first, a missing block keeps the record's
// defaults; where it isn't, as with "AI" and "LensFlare", the fallback written here is what
// counts.
void ReadTerrainRecord(const TiXmlElement* pRoot, STerrainDesc& record)
{
    if (const TiXmlElement* pTrail = GetXmlChild(pRoot, "SmokeTrail"))
    {
        // The record's present colour is the fallback and is cast to a byte on the way, so the
        // defaults must lie between 0 and 255 to come through unchanged.
        record.m_aiSmokeTrail[0] = ColorByte(pTrail, "SmokeTrail_R", static_cast<uint8_t>(record.m_aiSmokeTrail[0]));
        record.m_aiSmokeTrail[1] = ColorByte(pTrail, "SmokeTrail_G", static_cast<uint8_t>(record.m_aiSmokeTrail[1]));
        record.m_aiSmokeTrail[2] = ColorByte(pTrail, "SmokeTrail_B", static_cast<uint8_t>(record.m_aiSmokeTrail[2]));
        record.m_fSmokeTrailAlpha = Real(pTrail, "SmokeTrailAlpha", record.m_fSmokeTrailAlpha);
        record.m_iSegmentsToFadeIn = GetXmlIntAttribute(pTrail, "iSegmentsToFadeIn", record.m_iSegmentsToFadeIn);
        record.m_iSegmentsToFadeOut = GetXmlIntAttribute(pTrail, "iSegmentsToFadeOut", record.m_iSegmentsToFadeOut);
    }
    if (const TiXmlElement* pSkyBox = GetXmlChild(pRoot, "SkyBox"))
    {
        ReadText(pSkyBox, "file", record.m_sSkyBoxModel);
        // With the block present, a missing scale becomes 0 and not the record's default, which
        // stays only when the whole block is missing.
        record.m_fSkyBoxScale = Real(pSkyBox, "scale", 0.0f);
        record.m_fSkyBoxFarClip = Real(pSkyBox, "farClip", 0.0f);
    }
    const TiXmlElement* pAI = GetXmlChild(pRoot, "AI");
    record.m_fLowestAIAltitude = Real(pAI, "LowestAltitude", 0.0f);
    record.m_fAIReferenceAltitude = Real(pAI, "ReferenceAltitude", 0.0f);
    ReadVector(GetXmlChild(pRoot, "LightDir"), record.m_vLightDir);
    const TiXmlElement* pFlare = GetXmlChild(pRoot, "LensFlare");
    record.m_fBlindMaxAlpha = Real(pFlare, "BlindMaxAlpha", 0.0f);
    record.m_fFlaresMaxAlpha = Real(pFlare, "FlaresMaxAlpha", 0.0f);
    if (const TiXmlElement* pFog = GetXmlChild(pRoot, "Fog"))
    {
        record.m_fFogStart = Real(pFog, "start", 0.0f);
        record.m_fFogEnd = Real(pFog, "end", 0.0f);
        // Unlike the cloud colours, a missing fog channel counts as 0 and alpha is read, with 255
        // when it is missing: a block without colours gives opaque black.
        record.m_FogColor = OrvexColorRGBA(ColorByte(pFog, "r", 0), ColorByte(pFog, "g", 0), ColorByte(pFog, "b", 0),
                                           ColorByte(pFog, "a", 255));
    }
    record.m_bMoonEnabled = GetXmlFlagAttribute(GetXmlChild(pRoot, "Moon"), "enabled", false);
    // The inner lookup may find no "FogColors", in which case the outer one gets null as its
    // parent. Samples are stored in file order and not sorted by angle here, so code that needs
    // them in order must rely on the file or sort them.
    for (const TiXmlElement* pSample = GetXmlChild(GetXmlChild(pRoot, "FogColors"), "Sample");
         pSample && Fits(record.m_FogColors, pSample); pSample = GetXmlNextSibling(pSample, "Sample"))
    {
        STerrainFogColorSample sample;
        sample.m_Color = OrvexColorRGBA(ColorByte(pSample, "r", 0), ColorByte(pSample, "g", 0), ColorByte(pSample, "b", 0),
                                        ColorByte(pSample, "a", 255));
        sample.m_fAngle = Real(pSample, "angle", 0.0f);
        record.m_FogColors.PushBack(sample);
    }
    for (const TiXmlElement* pCloud = GetXmlChild(GetXmlChild(pRoot, "Clouds"), "Cloud");
         pCloud && Fits(record.m_Clouds, pCloud); pCloud = GetXmlNextSibling(pCloud, "Cloud"))
    {
        STerrainCloudConfig cloud;
        ReadCloud(pCloud, cloud);
        // Added even when ReadCloud has reported a fault, so a layer keeps its position among the
        // file's "Cloud" elements.
        record.m_Clouds.PushBack(cloud);
    }
    if (const TiXmlElement* pRain = GetXmlChild(pRoot, "Precipitation"))
    {
        STerrainPrecipitationConfig& rain = record.m_Precipitation;
        // Both flags are off unless the file switches them on, and they are read separately: one
        // doesn't imply the other.
        rain.m_bEnabled = GetXmlFlagAttribute(pRain, "Enabled", false);
        rain.m_bActiveAtStart = GetXmlFlagAttribute(pRain, "activeAtStart", false);
        rain.m_fIntensity = Real(pRain, "Intensity", 0.0f);
        rain.m_fAltitude = Real(pRain, "Altitude", 0.0f);
        // As with the clouds, alpha is fixed at 0; missing channels count as 0 here.
        rain.m_Color = OrvexColorRGBA(ColorByte(pRain, "ColorR", 0), ColorByte(pRain, "ColorG", 0),
                                      ColorByte(pRain, "ColorB", 0), 0);
        ReadVector(pRain, rain.m_vFallVelocity, "FallVelocityX", "FallVelocityY", "FallVelocityZ");
        rain.m_fTextureSlideSpeed = Real(pRain, "TextureSlideSpeed", 0.0f);
        ReadText(pRain, "Texture", rain.m_sTexture);
    }
    // The trains are wrapped in an element of their own, which is passed on without a test.
    ReadTrains(GetXmlChild(pRoot, "DasZugKonfiguration"), record);
    ReadVector(GetXmlChild(pRoot, "GlobalWind"), record.m_vGlobalWind);
    // The terrain's own particle effects, in the particle list's form: each replaces the
    // default effect of its name in missions on the terrain when its variants differ.
    ReadParticlesXml(GetXmlChild(pRoot, "Particles_Override"), record.m_ParticlesOverride);
    record.m_bLoaded = true;
}

// These are floating-point channels, stored as the file gives them: unlike ColorByte, nothing is
// clamped or scaled to a range. A missing channel keeps its own default.
void ReadColor(const TiXmlElement* pRoot, const char* szElement, SColorRGBf& color)
{
    const TiXmlElement* pColor = GetXmlChild(pRoot, szElement);
    color.r = Real(pColor, "r", color.r);
    color.g = Real(pColor, "g", color.g);
    color.b = Real(pColor, "b", color.b);
}

// Fills the scene record: tree density, lighting, file names and sound compressors. The colours
// keep the record's defaults when missing, while the tree density numbers fall back on 0.
void ReadSceneRecord(const TiXmlElement* pRoot, SSceneConfig& record)
{
    const TiXmlElement* pTrees = GetXmlChild(pRoot, "TreeDensityMap");
    record.m_iTreeDensityMapEnable = GetXmlIntAttribute(pTrees, "Enable", 0);
    record.m_iTreeDensityMapArraySize = GetXmlIntAttribute(pTrees, "ArraySize", 0);
    if (const TiXmlElement* pLight = GetXmlChild(pRoot, "LightDir"))
    {
        ReadVector(pLight, record.m_vLightDir);
        // Depends only on the "LightDir" element being there. A scene that gives colours but no
        // direction has those colours read below, yet this flag stays as it was.
        record.m_bSceneLightingApplied = true;
    }
    ReadColor(pRoot, "AmbientColor", record.m_AmbientColor);
    ReadColor(pRoot, "LightColor", record.m_LightColor);
    ReadColor(pRoot, "ObjectAmbientColor", record.m_ObjectAmbientColor);
    ReadColor(pRoot, "ObjectLightColor", record.m_ObjectLightColor);
    ReadColor(pRoot, "PlaneBackLightColor", record.m_PlaneBackLightColor);
    ReadText(GetXmlChild(pRoot, "EnvMap"), "file", record.m_sEnvMap);
    // Only the file's name is kept here; the file itself isn't opened by this reader.
    ReadText(GetXmlChild(pRoot, "ExternalPostprocessConfig"), "file", record.m_sExternalPostprocessConfig);
    // Place in the fixed array, given out in file order. The number isn't stored, so places
    // without an element can be known only by their default values.
    int iCompressor = 0;
    for (const TiXmlElement* pCompressor = GetXmlChild(pRoot, "Compressor"); pCompressor;
         pCompressor = GetXmlNextSibling(pCompressor, "Compressor"))
    {
        // Must come before the place is taken below, since the array doesn't grow.
        if (iCompressor >= SSceneConfig::COMPRESSORS_COUNT)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "RecordSources", pCompressor, nullptr,
                                 "more than %d Compressor entries; this one and the rest are left out",
                                 SSceneConfig::COMPRESSORS_COUNT);
            break;
        }
        SSceneCompressorConfig& compressor = record.m_aCompressors[iCompressor++];
        // Off unless the file says otherwise, so an element that gives only levels fills its place
        // without enabling it. The levels below keep the defaults of that place when missing.
        compressor.m_bEnabled = GetXmlFlagAttribute(pCompressor, "enabled", false);
        ReadText(pCompressor, "channelGroup", compressor.m_sChannelGroup);
        compressor.m_fThreshold = Real(pCompressor, "threshold", compressor.m_fThreshold);
        compressor.m_fAttack = Real(pCompressor, "attack", compressor.m_fAttack);
        compressor.m_fRelease = Real(pCompressor, "release", compressor.m_fRelease);
        compressor.m_fMakeUpGain = Real(pCompressor, "makeUpGain", compressor.m_fMakeUpGain);
        compressor.m_bDebugModify = GetXmlFlagAttribute(pCompressor, "debugModify", false);
    }
}
} // namespace

// Reads an aircraft file into the record. False means that the document or its root couldn't be
// had, and the record is then unchanged.
bool RecordSources::ReadPlane(const char* szFileName, SBasePlaneConfig& record)
{
    if (!ReadRecord(szFileName, "PlaneConfig", record, ReadPlaneRecord))
        return false;
    // Runs on the finished record, since it works on the values just read, and only after a
    // successful read. The file name is passed along with it. ReadPlaneElement doesn't include
    // this step, so its caller has to call it where it is needed.
    record.ClampDivisors(szFileName, nullptr);
    return true;
}

// Gives false and leaves the record alone when the document has no "TurretConfig" root. Entries
// left out within the document don't make it false.
bool RecordSources::ReadTurret(const char* szFileName, SBaseTurretConfig& record)
{
    return ReadRecord(szFileName, "TurretConfig", record, ReadTurretRecord);
}

// A successful read replaces the whole record, so weights missing from the file come from the
// type's defaults and not from what the caller had.
bool RecordSources::ReadPilotSkill(const char* szFileName, SPilotSkillDesc& record)
{
    return ReadRecord(szFileName, "AISkillConfig", record, ReadPilotSkillRecord);
}

// True says only that the document was read; a cloud layer with a fault, for instance, is told
// through the reports and not through this result.
bool RecordSources::ReadTerrain(const char* szFileName, STerrainDesc& record)
{
    return ReadRecord(szFileName, "TerrainConfig", record, ReadTerrainRecord);
}

// Follows the same path as the other file readers: the caller's scene record changes only once the
// new one is complete.
bool RecordSources::ReadScene(const char* szFileName, SSceneConfig& record)
{
    return ReadRecord(szFileName, "SceneConfig", record, ReadSceneRecord);
}

// Writes into the given record directly, without a fresh one in between. Attributes that are
// missing keep what the record holds, and turrets, slots and cameras are added to those already
// there, so pass a newly made record for a full read.
void RecordSources::ReadPlaneElement(const TiXmlElement* pRoot, SBasePlaneConfig& record) { ReadPlaneRecord(pRoot, record); }

// The root's name isn't checked here; the caller must have found the right element. Muzzle, effect
// and vector counts are set anew, but array places beyond them keep their old content.
void RecordSources::ReadTurretElement(const TiXmlElement* pRoot, SBaseTurretConfig& record)
{
    ReadTurretRecord(pRoot, record);
}

// Weights not given by the element keep the record's values, while the evade and attack numbers
// are overwritten in any case, with 0 when missing.
void RecordSources::ReadPilotSkillElement(const TiXmlElement* pRoot, SPilotSkillDesc& record)
{
    ReadPilotSkillRecord(pRoot, record);
}

// Clouds, fog samples and trains are appended, so reading twice into one record would hold both
// sets.
void RecordSources::ReadTerrainElement(const TiXmlElement* pRoot, STerrainDesc& record)
{
    ReadTerrainRecord(pRoot, record);
}

// Compressors are written from the first place on, so a second read into the same record replaces
// the earlier ones place by place, and places the new root doesn't reach keep their old settings.
void RecordSources::ReadSceneElement(const TiXmlElement* pRoot, SSceneConfig& record) { ReadSceneRecord(pRoot, record); }
