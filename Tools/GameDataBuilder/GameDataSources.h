// Builds the game data from its readable sources with the game's own XML loaders, so that the
// game-data file the program reads and the tests' data are made by the same code. The sources
// are found in the engine's data roots:
//   "XML/GameDataSources.xml"          root "GameDataSources": which files to read, and the
//                                      type names and order of the buildings, ships, ground and
//                                      air vehicles and train carriages ("Building", "Ship",
//                                      "Vehicle", "AirVehicle", "TrainCarriage" children with
//                                      "file" and "type"); the aircraft, turrets, AI skill
//                                      levels, terrains and scenes by the names the game's
//                                      tables give them ("Plane" with "name" and the menu's
//                                      "menuName" and "listName", "Turret", "AISkill",
//                                      "Terrain", "Scene" with "name"), read from
//                                      "XML\\PlaneConfig\\<name>.xml", "XML\\TurretConfig\\",
//                                      "XML\\AISkillConfig\\", "XML\\TerrainConfig\\" and
//                                      "XML\\SceneConfig\\" (RecordSources.h); the named pilot
//                                      skills ("NamedSkill" with "file" and "name")
//   "XML\\ParticleConfig.xml"          particle effects
//   "XML/PhysicData.xml"               physics and gameplay tuning (root "PhysicData")
//   "XML/PlayerKillScoreInfo.xml", "XML/MedalData.xml", "XML/MissionRatingConfig.xml",
//   "XML/QuickPlaySurvivalWaves.xml", "XML/MenuConfig/PlaneGalleryView.xml"
//   "XML\\GlobalSettings\\PostProcessSettings.xml"   the post-processing settings of every scene
//                                      (with the tuning's tone offsets), over which a scene's
//                                      own file, named in its configuration, is read
// A source that is missing leaves its records at their defaults (reported); the other records
// keep their defaults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGlobalData;

namespace GameDataSources
{
constexpr const char* SOURCES_FILE_NAME = "XML/GameDataSources.xml";
constexpr const char* PHYSICS_FILE_NAME = "XML/PhysicData.xml";

// Fills the data from the sources; false (reported, with the reasons in *pvProblems when
// given) when a source named in the sources file cannot be read, a name is none of the game's
// or a list is over its room.
bool Read(CGlobalData& data, std::vector<std::string>* pvProblems = nullptr);
// The game-data file's bytes; false when a record cannot be stored as the reader would take it.
bool Encode(const CGlobalData& data, std::vector<uint8_t>& vBytes);
} // namespace GameDataSources
