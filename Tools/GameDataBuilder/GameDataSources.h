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
//   "XML\\GlobalSettings\\KillCamConfig.xml"       the kill cameras and how often they play
//   "XML\\GlobalSettings\\PostProcessSettings.xml"   the post-processing settings of every scene
//                                      (with the tuning's tone offsets), over which a scene's
//                                      own file, named in its configuration, is read
// Every one of these files must be there (and every file a scene names); a folder without
// XML/GameDataSources.xml is no data folder. The findings (a file that is missing or cannot be
// read, a name that is none of the game's, a record listed twice, an element or attribute no
// loader reads, a file in XML/ that nothing reads) go to the diagnostics (SourceDiagnostics.h)
// with their file and line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGlobalData;
class CSourceDiagnostics;

namespace GameDataSources
{
constexpr const char* SOURCES_FILE_NAME = "XML/GameDataSources.xml";
constexpr const char* PHYSICS_FILE_NAME = "XML/PhysicData.xml";

// Fills the data from the sources found in the engine's data roots, each finding told to the
// diagnostics; false when one of them is a fault.
bool Read(CGlobalData& data, CSourceDiagnostics& diagnostics);
// Adds a fault for each ".xml" file under sFolder/XML that no reader loaded, and that the game
// does not read by itself while it runs (subtitles).
void CheckUnlistedFiles(const std::string& sFolder, CSourceDiagnostics& diagnostics);
// Everything the builder checks: Read, then the parts of the documents no loader reads, then
// the files nothing reads under sFolder (the data root the sources are found in). False when
// there is a fault.
bool ReadAndCheck(const std::string& sFolder, CGlobalData& data, CSourceDiagnostics& diagnostics);
// The game-data file's bytes; false when a record cannot be stored as the reader would take it.
bool Encode(const CGlobalData& data, std::vector<uint8_t>& vBytes);
} // namespace GameDataSources
