// Readers of the configuration records that the game takes only from the game-data file: the
// aircraft, turrets, AI pilot skills, terrains and scenes. Only the data builder reads their XML
// sources; each reads the fields a small configuration needs and leaves the rest at the
// record's defaults. Every file goes through the game's configuration document loader (size
// limit, padding, nesting measured, root element required). A reader starts from a fresh
// record and, when the document can be read, replaces the given one and marks it loaded; an
// unreadable document (reported) leaves it alone and gives false.
//
// The forms (every element optional unless named; numbers in "C" notation):
//   aircraft "PlaneConfig": "SIObjectDesc"; "KillScore" value; "MotionData" with "Player" and
//     "AI", each holding "Landed" (yaw, speedInertia, horizonatalDistortion, verticalDistortion,
//     slowDownInertiaMultiplier), "Landing" (speedInertia, maxTime, bumpAmplitude,
//     slowDownInertiaMultiplier), "TakingOff" (speedInertia, time, horizonatalDistortion,
//     verticalDistortion, slowDownInertiaMultiplier), "Engine" (maxSpeed, avgSpeed, minSpeed,
//     minSpeedToStart, stallSpeed, maxDamagedSpeed, thrust, inertia, landingGearResistance),
//     "Boost" (maxSpeed, throttle, cooldown, duration, afterBoostSpeed, slowDownParam) and
//     "EngineBreakdown" (timeOfBreakdown, minDamageToStart, minTimeToBreakdown,
//     maxTimeToBreakdown); "AI" also holds "AngularVelocity", "Player" "AngularVelocityArcade",
//     "AngularVelocitySimulation", "AngularVelocityPointer" (yaw, pitch, roll, damagedRoll,
//     maxRollAngle, inertia: the rate response, 1/s); "LandingGear" (enabled, open_progress); a speed, boost time,
//     breakdown time or turn rate that is not above 0 is a fault (SBasePlaneConfig::ClampDivisors);
//     "Weapon" with "Machinegun" (damage, ShootPeriod, StreakInterval), "Bomb", "Rocket",
//     "Torpedo" (fAISpawnDelay, fPlayerSpawnDelay) and "Slot" entries (align, hidden, bone,
//     gun, bomb, rocket, torpedo, x, y, z, iVisualPartIdx); "PhysicalModelData" with
//     "PhysicalElement" entries (index, healthPercentage, shieldPercentage, bIsLethal);
//     "SoundEngine" / "SoundMachineGun" (event, gain), "SoundExplode" (file, gain); "Turret"
//     entries, the gunner positions (name, file "XML\TurretConfig\<turret>.xml", cameraslot;
//     children "position" x, y, z and "orientation" yaw, pitch, roll in radians; a second
//     camera slot is reported and not taken); the cameras: "BackCamera" (minDistance,
//     rightFraction, maxDistance, angle, aceModeAngle, vertAlign, vertAlignMin, vertAlignMax,
//     rightSlope), "SteeringCameraFar" and "SteeringCameraClose" (minDistance, avgDistance,
//     maxDistance, heightOverPlane, horizCorrection, vertCorrection, distanceInfluence),
//     "NoseCamera" (posOffsetX, posOffsetY, posOffsetZ, fov, aceModeFov), "LandedCamera"
//     (posOffsetX .. Z, orientX .. W, fov, shake) and "AceModeCamera" entries (orientX .. W,
//     posOffsetX .. Z, fov, switchDelayTime, activateLerpTime, deactivateLerpTime,
//     shakeStrength, frequencyWeight, isOldAceCam); "VisualModel" (lowModel) with up to two
//     "HighLOD" blocks (level 0 the very high model, 1 the high one; model) holding
//     "VisualPart" entries (iParentPhysicalPartIdx, iParentVisualPartIdx, model, x, y, z), one
//     "Propellers" (blurred, disc) with "Propeller" entries (x, y, z, iVisualPartIdx) and
//     "RudderBone", "LeftAileronBone", "RightAileronBone", "ElevatorBone" entries (name,
//     iVisualPartIdx, angleMin, angleMax); "VaporTrail" entries (iVisualPartIdx,
//     iPhysicalPartIdx, x, y, z); "ParticleGroup" entries (type: HITLAND .. AFTERBOOST_SMOKE)
//     with "Point" entries (fxType, fxTypeStatic, iVisualPartIdx, x, y, z, surfaceIndex,
//     physicalElementIdx, minHP, maxHP, minLodLevel, maxLodLevel)
//   turret "TurretConfig": "Models" (middle, third, first); up to 3 "Mount" and 4 "Muzzle"
//     (x, y, z); "Names" (short, name); "Gun" (damage, bulletSpeed, range, weaponKind,
//     aimScale, aiAimScale); "ReloadTime" (value, random_delay); "BulletsInRound" value;
//     "FireRateInRound" value; "Limits" (pitchMin, pitchMax, yawMin, yawMax); "SIObjectDesc";
//     one "Effect" (the shared effect form; its EmitterType is the shot's sound event); up to
//     4 "Vector" (x, y, z; the x of each names a gun-model surface that shows the muzzle flash)
//   pilot skill "AISkillConfig": "Evade" (ReactionTimeMin, ReactionTimeMax, Propability,
//     MinBias, MaxBias); "Attack" (ReactionTimeMin, ReactionTimeMax, Propability, MinDistance,
//     MaxTime); "Evade_Back", "Evade_Front", "Evade_Other" (Immelmann, ReverseImmelmann,
//     InnerLoop, OuterLoop, HZigzag, VZigzag, BarrelRoll, Tilt, Basic)
//   terrain "TerrainConfig": "SmokeTrail" (SmokeTrail_R, _G, _B, SmokeTrailAlpha,
//     iSegmentsToFadeIn, iSegmentsToFadeOut); "SkyBox" (file, scale, farClip); "AI"
//     (LowestAltitude, ReferenceAltitude); "LightDir" (x, y, z); "LensFlare" (BlindMaxAlpha,
//     FlaresMaxAlpha); "Fog" (start, end, r, g, b, a); "Moon" enabled; "FogColors" with
//     "Sample" entries (angle in radians, r, g, b, a: the fog's colour by the horizontal angle
//     between the view and the light); "Clouds" with "Cloud"
//     entries (Type, MaskFileName, Count, Density, MinAltitude, MaxAltitude, Lod1Distance,
//     Lod2Distance, ParticleCloudScale, CloudScale, CloudsAlphaAdd, CloudsPOW, DiffuseColorR/G/B,
//     TopLightColorR/G/B, P0_X .. P3_Y, LightDir_X/Y/Z, CloudHeight, CloudsInGroupMin/Max,
//     GroupScale, PositionSeed, ShapeSeed, and "AdditionalCloud" children x, y, z);
//     "Precipitation" (Enabled, activeAtStart, Intensity, Altitude, ColorR/G/B,
//     FallVelocityX/Y/Z, TextureSlideSpeed, Texture); "DasZugKonfiguration" with "Zug" entries
//     (zug_name, erst_wagen_gesundheit, erst_wagen_typ, and "Wagen" children wagen_name,
//     gesundheit, wagen_typ); "GlobalWind" (x, y, z); "Particles_Override" with "Particle"
//     entries in the particle list's form (name, the flags and distances, "Variant" children
//     file, WindMult)
//   scene "SceneConfig": "TreeDensityMap" (Enable, ArraySize); "LightDir" (x, y, z; its
//     presence makes the scene's lighting apply); "AmbientColor", "LightColor",
//     "ObjectAmbientColor", "ObjectLightColor", "PlaneBackLightColor" (r, g, b, 0 to 1);
//     "EnvMap" file; "ExternalPostprocessConfig" file; up to 4 "Compressor" (enabled,
//     channelGroup, threshold, attack, release, makeUpGain, debugModify)
// Lists over their room, trains or carriages of an unknown type and counts out of range are
// reported and left out.
#pragma once

class TiXmlElement;
struct SBasePlaneConfig;
struct SBaseTurretConfig;
struct SPilotSkillDesc;
struct STerrainDesc;
struct SSceneConfig;

namespace RecordSources
{
bool ReadPlane(const char* szFileName, SBasePlaneConfig& record);
bool ReadTurret(const char* szFileName, SBaseTurretConfig& record);
bool ReadPilotSkill(const char* szFileName, SPilotSkillDesc& record);
bool ReadTerrain(const char* szFileName, STerrainDesc& record);
bool ReadScene(const char* szFileName, SSceneConfig& record);

// The same on a document's root element (whatever its name), into the given record as it is.
void ReadPlaneElement(const TiXmlElement* pRoot, SBasePlaneConfig& record);
void ReadTurretElement(const TiXmlElement* pRoot, SBaseTurretConfig& record);
void ReadPilotSkillElement(const TiXmlElement* pRoot, SPilotSkillDesc& record);
void ReadTerrainElement(const TiXmlElement* pRoot, STerrainDesc& record);
void ReadSceneElement(const TiXmlElement* pRoot, SSceneConfig& record);
} // namespace RecordSources
