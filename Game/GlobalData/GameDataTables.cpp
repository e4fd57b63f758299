/*
 * Holds the fixed tables that turn the numbers of scenes, terrains, planes, turrets and AI skill
 * levels into file names, and the lookups that go through them in either direction. An entry's
 * position in its table is its enumeration number, so the order of the entries carries meaning.
 * Scenes are tied to terrains by a further table of terrain numbers, which also settles the one
 * case a name alone cannot: the quick-play terrains that share one XML file. The tables are
 * constant and the functions keep no state, so they can be called in any order. The strings
 * returned are literals that live as long as the program and are not the caller's to free.
 */
#include "Game/GlobalData/GameDataTables.h"

#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstring>

namespace
{
// Indexed by scene number. The number in a name is not the index: there is no Britain_MS_01 or
// Britain_MS_04 here, so Britain_MS_05 is scene 4. Scenes 30 to 38 are the quick-play ones. Scenes
// 39 to 44, from Tostowa_Misja on, have a name and a terrain here but lie outside the 0..38 that
// CGameData::GetSceneConfig has records for.
const char* const SCENE_FILE_NAMES[] = {
    "Britain_MS_00.vscene", "Britain_MS_02.vscene", "Britain_MS_03.vscene", "Britain_MS_03B.vscene",
    "Britain_MS_05.vscene", "Britain_MS_06.vscene", "Britain_MS_07.vscene", "Britain_MS_08.vscene",
    "Britain_MS_09.vscene", "Africa_MS_01.vscene", "Africa_MS_02.vscene", "Africa_MS_03.vscene",
    "Africa_MS_04.vscene", "Africa_MS_06.vscene", "Africa_MS_07.vscene", "Russia_MS_02.vscene", "Russia_MS_03.vscene",
    "Russia_MS_04.vscene", "Russia_MS_05.vscene", "Russia_MS_06.vscene", "Russia_MS_07.vscene", "Russia_MS_08.vscene",
    "Pacific_MS_01.vscene", "Pacific_MS_02.vscene", "Pacific_MS_03.vscene", "Pacific_MS_04.vscene",
    "Pacific_MS_05.vscene", "Pacific_MS_06.vscene", "Pacific_MS_07.vscene", "Pacific_MS_09.vscene",
    "QP_London.vscene", "QP_Dover.vscene", "QP_France_Day.vscene", "QP_Iwo_Jima.vscene", "QP_Midway.vscene",
    "QP_Tobruk.vscene", "QP_El_Alamein.vscene", "QP_Kursk_Night.vscene", "QP_Zaporizhia.vscene",
    "Tostowa_Misja.vscene", "Free_Flight_Midway.vscene", "Test_Lotniska.vscene", "QuelbyTestTama.vscene",
    "Ultimate_Test_Scene.vscene", "Brenholt_Test.vscene",
};
// Indexed by terrain number, with the folder included, ready to be opened as a path.
// TERRAIN_XML_NAMES lists the same files in the same order without the folder, so a terrain added,
// moved or removed here must be changed there too. Entries 39 to 56 repeat one file on purpose:
// each quick-play terrain keeps its own number although the XML is shared.
const char* const TERRAIN_XML_FILE_NAMES[] = {
    "XML\\TerrainConfig\\Britain_MS_01.xml", "XML\\TerrainConfig\\Britain_MS_02.xml",
    "XML\\TerrainConfig\\Britain_MS_03.xml", "XML\\TerrainConfig\\Britain_MS_03B.xml",
    "XML\\TerrainConfig\\Britain_MS_04.xml", "XML\\TerrainConfig\\Britain_MS_05.xml",
    "XML\\TerrainConfig\\Britain_MS_06.xml", "XML\\TerrainConfig\\Britain_MS_07.xml",
    "XML\\TerrainConfig\\Britain_MS_08.xml", "XML\\TerrainConfig\\Britain_MS_09.xml",
    "XML\\TerrainConfig\\Britain_MS_10.xml", "XML\\TerrainConfig\\Africa_MS_01.xml",
    "XML\\TerrainConfig\\Africa_MS_02.xml", "XML\\TerrainConfig\\Africa_MS_03.xml",
    "XML\\TerrainConfig\\Africa_MS_04.xml", "XML\\TerrainConfig\\Africa_MS_05.xml",
    "XML\\TerrainConfig\\Africa_MS_06.xml", "XML\\TerrainConfig\\Africa_MS_07.xml",
    "XML\\TerrainConfig\\Africa_MS_08.xml", "XML\\TerrainConfig\\Africa_MS_09.xml",
    "XML\\TerrainConfig\\Africa_MS_10.xml", "XML\\TerrainConfig\\Russia_MS_01.xml",
    "XML\\TerrainConfig\\Russia_MS_02.xml", "XML\\TerrainConfig\\Russia_MS_03.xml",
    "XML\\TerrainConfig\\Russia_MS_04.xml", "XML\\TerrainConfig\\Russia_MS_05.xml",
    "XML\\TerrainConfig\\Russia_MS_06.xml", "XML\\TerrainConfig\\Russia_MS_07.xml",
    "XML\\TerrainConfig\\Russia_MS_08.xml", "XML\\TerrainConfig\\Russia_MS_09.xml",
    "XML\\TerrainConfig\\Russia_MS_10.xml", "XML\\TerrainConfig\\Pacific_MS_01.xml",
    "XML\\TerrainConfig\\Pacific_MS_02.xml", "XML\\TerrainConfig\\Pacific_MS_03.xml",
    "XML\\TerrainConfig\\Pacific_MS_04.xml", "XML\\TerrainConfig\\Pacific_MS_05.xml",
    "XML\\TerrainConfig\\Pacific_MS_06.xml", "XML\\TerrainConfig\\Pacific_MS_07.xml",
    "XML\\TerrainConfig\\Pacific_MS_09.xml", "XML\\TerrainConfig\\QP_London.xml", "XML\\TerrainConfig\\QP_London.xml",
    "XML\\TerrainConfig\\QP_London.xml", "XML\\TerrainConfig\\QP_London.xml", "XML\\TerrainConfig\\QP_London.xml",
    "XML\\TerrainConfig\\QP_London.xml", "XML\\TerrainConfig\\QP_London.xml", "XML\\TerrainConfig\\QP_London.xml",
    "XML\\TerrainConfig\\QP_London.xml", "XML\\TerrainConfig\\QP_London.xml", "XML\\TerrainConfig\\QP_London.xml",
    "XML\\TerrainConfig\\QP_London.xml", "XML\\TerrainConfig\\QP_London.xml", "XML\\TerrainConfig\\QP_London.xml",
    "XML\\TerrainConfig\\QP_London.xml", "XML\\TerrainConfig\\QP_London.xml", "XML\\TerrainConfig\\QP_London.xml",
    "XML\\TerrainConfig\\QP_London.xml", "XML\\TerrainConfig\\Extra_MS_01.xml", "XML\\TerrainConfig\\Extra_MS_02.xml",
    "XML\\TerrainConfig\\Extra_MS_03.xml", "XML\\TerrainConfig\\Extra_MS_04.xml",
    "XML\\TerrainConfig\\Extra_MS_05.xml",
};
// Indexed by plane number. These are the bare names; PLANE_XML_FILE_NAMES holds the same names in
// the same order with the folder in front and the extension behind. A new plane goes at the same
// index in both, since an entry put in the middle shifts the number of every plane after it.
const char* const PLANE_NAMES[] = {
    "ENG_Hurricane", "ENG_Spitfire", "ENG_Tornado", "GER_Bf110", "GER_HE111", "GER_Stuka", "GER_Fw190", "RUS_Jak9",
    "GER_Me109", "USA_Dauntless", "GER_V1", "ENG_Halifax", "ENG_Meteor", "USA_P38", "GER_Me262", "USA_Wildcat",
    "USA_Avenger", "JAP_Kate", "JAP_Judy", "RUS_IL2", "RUS_IL4", "USA_B17", "RUS_Pe3Bis", "JAP_Bety", "JAP_Zero",
    "ENG_MG_Halifax", "RUS_MG_IL4", "POL_Jastrzab", "ENG_SpitfireDES", "ENG_HalifaxDES", "ENG_TornadoDES",
    "ENG_TornadoSEA", "GER_Fw190DES", "GER_Fw190AUT", "GER_HE111DES", "GER_Me109DES", "GER_Me109AUT",
    "ENG_SpitfireDES_Torp", "ENG_HurricaneDES", "GER_Bf110DES", "GER_StukaDES", "GER_Bf110AUT", "GER_HE111AUT",
    "GER_StukaAUT", "USA_Wildcat_weak", "USA_F6f", "USA_Catalina", "ENG_Mustang", "USA_Mustang", "USA_Tigercat",
    "ENG_Dewoitine", "USA_AvengerSEA", "ENG_Beaufighter", "GER_Ju88", "GER_C202", "USA_F4u", "GER_Fokker",
    "GER_IAR80", "GER_Me323", "JAP_Gale", "GER_Henschel", "GER_HS_129", "POL_PZL37", "USA_CA13", "GER_Avia",
    "JAP_Shinden", "RUS_Polikarpov", "USA_TMustang", "ENG_HurricaneNIG", "GER_Ju52", "RUS_PolikarpovDES",
    "GER_HenschelAUT", "GER_Me262ACE", "GER_Me109ACE", "USA_F6fACE1", "USA_F6fACE2", "USA_DauntlessFOR",
    "ENG_MeteorDES", "ENG_MeteorNIG", "ENG_MeteorSEA", "ENG_MeteorACE", "ENG_HurricaneSEA", "ENG_HurricaneACE",
    "ENG_SpitfireNIG", "ENG_SpitfireSEA", "ENG_SpitfireACE1", "ENG_SpitfireACE2", "ENG_TornadoNIG", "ENG_TornadoACE",
    "JAP_GaleACE", "RUS_IL2FOR", "RUS_IL2ACE", "RUS_Jak9ACE", "GER_Fw190SRU", "GER_HS_129AUT", "GER_HS_129FOR",
    "GER_Ju52DES", "USA_F4uACE", "GER_Me323DES", "GER_C202FOR", "GER_C202AUT", "GER_C202ACE", "GER_Ju88AUT",
    "GER_Ju88DES", "POL_PZL37AUT", "POL_PZL37ROM", "RUS_Hurricane", "USA_P38ACE", "JAP_ShindenACE",
    "ENG_BeaufighterNAV", "GER_Me262AUT", "JAP_ZeroACE", "ENG_BeaufighterFOR", "RUS_PolikarpovACE", "USA_WildcatACE",
    "USA_CatalinaACE", "USA_TigercatACE", "GER_Bf110ACE", "GER_Bf110NIG", "RUS_Pe3BisNIG", "RUS_Mustang",
    "USA_TMustangFOR", "USA_CA13FOR", "GER_FokkerACE", "GER_IAR80ACE", "ENG_DewoitineACE", "CZE_Avia", "RUS_IL4AUT",
    "JAP_BetyFOR", "JAP_JudySEA",
};
// Plane n's file is "XML\\PlaneConfig\\" plus PLANE_NAMES[n] plus ".xml", so plane 3 is GER_Bf110
// in both tables. The full paths are written out so that a lookup can return a lasting pointer
// without building a string.
const char* const PLANE_XML_FILE_NAMES[] = {
    "XML\\PlaneConfig\\ENG_Hurricane.xml", "XML\\PlaneConfig\\ENG_Spitfire.xml", "XML\\PlaneConfig\\ENG_Tornado.xml",
    "XML\\PlaneConfig\\GER_Bf110.xml", "XML\\PlaneConfig\\GER_HE111.xml", "XML\\PlaneConfig\\GER_Stuka.xml",
    "XML\\PlaneConfig\\GER_Fw190.xml", "XML\\PlaneConfig\\RUS_Jak9.xml", "XML\\PlaneConfig\\GER_Me109.xml",
    "XML\\PlaneConfig\\USA_Dauntless.xml", "XML\\PlaneConfig\\GER_V1.xml", "XML\\PlaneConfig\\ENG_Halifax.xml",
    "XML\\PlaneConfig\\ENG_Meteor.xml", "XML\\PlaneConfig\\USA_P38.xml", "XML\\PlaneConfig\\GER_Me262.xml",
    "XML\\PlaneConfig\\USA_Wildcat.xml", "XML\\PlaneConfig\\USA_Avenger.xml", "XML\\PlaneConfig\\JAP_Kate.xml",
    "XML\\PlaneConfig\\JAP_Judy.xml", "XML\\PlaneConfig\\RUS_IL2.xml", "XML\\PlaneConfig\\RUS_IL4.xml",
    "XML\\PlaneConfig\\USA_B17.xml", "XML\\PlaneConfig\\RUS_Pe3Bis.xml", "XML\\PlaneConfig\\JAP_Bety.xml",
    "XML\\PlaneConfig\\JAP_Zero.xml", "XML\\PlaneConfig\\ENG_MG_Halifax.xml", "XML\\PlaneConfig\\RUS_MG_IL4.xml",
    "XML\\PlaneConfig\\POL_Jastrzab.xml", "XML\\PlaneConfig\\ENG_SpitfireDES.xml",
    "XML\\PlaneConfig\\ENG_HalifaxDES.xml", "XML\\PlaneConfig\\ENG_TornadoDES.xml",
    "XML\\PlaneConfig\\ENG_TornadoSEA.xml", "XML\\PlaneConfig\\GER_Fw190DES.xml",
    "XML\\PlaneConfig\\GER_Fw190AUT.xml", "XML\\PlaneConfig\\GER_HE111DES.xml", "XML\\PlaneConfig\\GER_Me109DES.xml",
    "XML\\PlaneConfig\\GER_Me109AUT.xml", "XML\\PlaneConfig\\ENG_SpitfireDES_Torp.xml",
    "XML\\PlaneConfig\\ENG_HurricaneDES.xml", "XML\\PlaneConfig\\GER_Bf110DES.xml",
    "XML\\PlaneConfig\\GER_StukaDES.xml", "XML\\PlaneConfig\\GER_Bf110AUT.xml", "XML\\PlaneConfig\\GER_HE111AUT.xml",
    "XML\\PlaneConfig\\GER_StukaAUT.xml", "XML\\PlaneConfig\\USA_Wildcat_weak.xml", "XML\\PlaneConfig\\USA_F6f.xml",
    "XML\\PlaneConfig\\USA_Catalina.xml", "XML\\PlaneConfig\\ENG_Mustang.xml", "XML\\PlaneConfig\\USA_Mustang.xml",
    "XML\\PlaneConfig\\USA_Tigercat.xml", "XML\\PlaneConfig\\ENG_Dewoitine.xml",
    "XML\\PlaneConfig\\USA_AvengerSEA.xml", "XML\\PlaneConfig\\ENG_Beaufighter.xml", "XML\\PlaneConfig\\GER_Ju88.xml",
    "XML\\PlaneConfig\\GER_C202.xml", "XML\\PlaneConfig\\USA_F4u.xml", "XML\\PlaneConfig\\GER_Fokker.xml",
    "XML\\PlaneConfig\\GER_IAR80.xml", "XML\\PlaneConfig\\GER_Me323.xml", "XML\\PlaneConfig\\JAP_Gale.xml",
    "XML\\PlaneConfig\\GER_Henschel.xml", "XML\\PlaneConfig\\GER_HS_129.xml", "XML\\PlaneConfig\\POL_PZL37.xml",
    "XML\\PlaneConfig\\USA_CA13.xml", "XML\\PlaneConfig\\GER_Avia.xml", "XML\\PlaneConfig\\JAP_Shinden.xml",
    "XML\\PlaneConfig\\RUS_Polikarpov.xml", "XML\\PlaneConfig\\USA_TMustang.xml",
    "XML\\PlaneConfig\\ENG_HurricaneNIG.xml", "XML\\PlaneConfig\\GER_Ju52.xml",
    "XML\\PlaneConfig\\RUS_PolikarpovDES.xml", "XML\\PlaneConfig\\GER_HenschelAUT.xml",
    "XML\\PlaneConfig\\GER_Me262ACE.xml", "XML\\PlaneConfig\\GER_Me109ACE.xml", "XML\\PlaneConfig\\USA_F6fACE1.xml",
    "XML\\PlaneConfig\\USA_F6fACE2.xml", "XML\\PlaneConfig\\USA_DauntlessFOR.xml",
    "XML\\PlaneConfig\\ENG_MeteorDES.xml", "XML\\PlaneConfig\\ENG_MeteorNIG.xml",
    "XML\\PlaneConfig\\ENG_MeteorSEA.xml", "XML\\PlaneConfig\\ENG_MeteorACE.xml",
    "XML\\PlaneConfig\\ENG_HurricaneSEA.xml", "XML\\PlaneConfig\\ENG_HurricaneACE.xml",
    "XML\\PlaneConfig\\ENG_SpitfireNIG.xml", "XML\\PlaneConfig\\ENG_SpitfireSEA.xml",
    "XML\\PlaneConfig\\ENG_SpitfireACE1.xml", "XML\\PlaneConfig\\ENG_SpitfireACE2.xml",
    "XML\\PlaneConfig\\ENG_TornadoNIG.xml", "XML\\PlaneConfig\\ENG_TornadoACE.xml",
    "XML\\PlaneConfig\\JAP_GaleACE.xml", "XML\\PlaneConfig\\RUS_IL2FOR.xml", "XML\\PlaneConfig\\RUS_IL2ACE.xml",
    "XML\\PlaneConfig\\RUS_Jak9ACE.xml", "XML\\PlaneConfig\\GER_Fw190SRU.xml", "XML\\PlaneConfig\\GER_HS_129AUT.xml",
    "XML\\PlaneConfig\\GER_HS_129FOR.xml", "XML\\PlaneConfig\\GER_Ju52DES.xml", "XML\\PlaneConfig\\USA_F4uACE.xml",
    "XML\\PlaneConfig\\GER_Me323DES.xml", "XML\\PlaneConfig\\GER_C202FOR.xml", "XML\\PlaneConfig\\GER_C202AUT.xml",
    "XML\\PlaneConfig\\GER_C202ACE.xml", "XML\\PlaneConfig\\GER_Ju88AUT.xml", "XML\\PlaneConfig\\GER_Ju88DES.xml",
    "XML\\PlaneConfig\\POL_PZL37AUT.xml", "XML\\PlaneConfig\\POL_PZL37ROM.xml", "XML\\PlaneConfig\\RUS_Hurricane.xml",
    "XML\\PlaneConfig\\USA_P38ACE.xml", "XML\\PlaneConfig\\JAP_ShindenACE.xml",
    "XML\\PlaneConfig\\ENG_BeaufighterNAV.xml", "XML\\PlaneConfig\\GER_Me262AUT.xml",
    "XML\\PlaneConfig\\JAP_ZeroACE.xml", "XML\\PlaneConfig\\ENG_BeaufighterFOR.xml",
    "XML\\PlaneConfig\\RUS_PolikarpovACE.xml", "XML\\PlaneConfig\\USA_WildcatACE.xml",
    "XML\\PlaneConfig\\USA_CatalinaACE.xml", "XML\\PlaneConfig\\USA_TigercatACE.xml",
    "XML\\PlaneConfig\\GER_Bf110ACE.xml", "XML\\PlaneConfig\\GER_Bf110NIG.xml", "XML\\PlaneConfig\\RUS_Pe3BisNIG.xml",
    "XML\\PlaneConfig\\RUS_Mustang.xml", "XML\\PlaneConfig\\USA_TMustangFOR.xml", "XML\\PlaneConfig\\USA_CA13FOR.xml",
    "XML\\PlaneConfig\\GER_FokkerACE.xml", "XML\\PlaneConfig\\GER_IAR80ACE.xml",
    "XML\\PlaneConfig\\ENG_DewoitineACE.xml", "XML\\PlaneConfig\\CZE_Avia.xml", "XML\\PlaneConfig\\RUS_IL4AUT.xml",
    "XML\\PlaneConfig\\JAP_BetyFOR.xml", "XML\\PlaneConfig\\JAP_JudySEA.xml",
};
// Indexed by turret number. The file names follow no single pattern (compare
// JAP_Cruiser01_Turret01, Moffet_Turret_B and USA_Washington_T_HI), so the path cannot be worked
// out from a ship or plane name and has to be looked up here.
const char* const TURRET_XML_FILE_NAMES[] = {
    "XML\\TurretConfig\\ENG_HE111_Top.xml", "XML\\TurretConfig\\ENG_HE111_Bottom.xml",
    "XML\\TurretConfig\\ENG_HE111Des_Top.xml", "XML\\TurretConfig\\ENG_HE111Des_Bottom.xml",
    "XML\\TurretConfig\\JAP_Yamato_Turret02.xml", "XML\\TurretConfig\\JAP_Yamato_Turret03.xml",
    "XML\\TurretConfig\\ENG_Halifax_Nose_Turret.xml", "XML\\TurretConfig\\ENG_Halifax_Tail_Turret.xml",
    "XML\\TurretConfig\\ENG_HalifaxDes_Nose_Turret.xml", "XML\\TurretConfig\\ENG_HalifaxDes_Tail_Turret.xml",
    "XML\\TurretConfig\\RUS_IL4_Top_Turret.xml", "XML\\TurretConfig\\RUS_IL4_Nose_Turret.xml",
    "XML\\TurretConfig\\JAP_Betty_Top_Turret.xml", "XML\\TurretConfig\\JAP_Betty_Nose_Turret.xml",
    "XML\\TurretConfig\\USA_B17_Top.xml", "XML\\TurretConfig\\USA_B17_Bottom.xml",
    "XML\\TurretConfig\\USA_B17_Tail.xml", "XML\\TurretConfig\\USA_B17_Nose.xml",
    "XML\\TurretConfig\\GER_SBoot_Turret01.xml", "XML\\TurretConfig\\JAP_Akagi_Turret01.xml",
    "XML\\TurretConfig\\JAP_Akagi_Turret02.xml", "XML\\TurretConfig\\JAP_Hosho_Turret01.xml",
    "XML\\TurretConfig\\JAP_Hosho_Turret02.xml", "XML\\TurretConfig\\USA_LST_Turret01.xml",
    "XML\\TurretConfig\\USA_Princeton_Turret01.xml", "XML\\TurretConfig\\USA_Princeton_Turret02.xml",
    "XML\\TurretConfig\\USA_T2_Turret01.xml", "XML\\TurretConfig\\USA_T2_Turret02.xml",
    "XML\\TurretConfig\\USA_Washington_Turret01.xml", "XML\\TurretConfig\\USA_Washington_Turret02.xml",
    "XML\\TurretConfig\\USA_YorkTown_Turret01.xml", "XML\\TurretConfig\\USA_YorkTown_Turret02.xml",
    "XML\\TurretConfig\\ENG_Bofors_Turret.xml", "XML\\TurretConfig\\GER_Wirbelwind_Turret.xml",
    "XML\\TurretConfig\\GER_WirbelwindD_Turret.xml", "XML\\TurretConfig\\GER_Flak38_Turret.xml",
    "XML\\TurretConfig\\GER_Flak38D_Turret.xml", "XML\\TurretConfig\\JAP_Type4_Turret.xml",
    "XML\\TurretConfig\\RUS_wz1940_Turret.xml", "XML\\TurretConfig\\ENG_Crusader3AA_Turret.xml",
    "XML\\TurretConfig\\ENG_Crusader3AAD_Turret.xml", "XML\\TurretConfig\\GER_PanzerFlak_Turret.xml",
    "XML\\TurretConfig\\ITA_Cavour_Turret03.xml", "XML\\TurretConfig\\ITA_Cavour_Turret04.xml",
    "XML\\TurretConfig\\ITA_Cavour_Turret05.xml", "XML\\TurretConfig\\JAP_Cruiser01_Turret01.xml",
    "XML\\TurretConfig\\JAP_Cruiser01_Turret02.xml", "XML\\TurretConfig\\JAP_Cruiser01_Turret03.xml",
    "XML\\TurretConfig\\JAP_Cruiser02_Turret01.xml", "XML\\TurretConfig\\JAP_Cruiser02_Turret02.xml",
    "XML\\TurretConfig\\JAP_Cruiser02_Turret03.xml", "XML\\TurretConfig\\JAP_PT109_Turret.xml",
    "XML\\TurretConfig\\GER_Minigame_Flak38_Turret.xml", "XML\\TurretConfig\\USA_Minigame_M45_Turret.xml",
    "XML\\TurretConfig\\ENG_Minigame_Halifax_Turret.xml", "XML\\TurretConfig\\RUS_Minigame_IL4_Turret.xml",
    "XML\\TurretConfig\\ENG_Minigame_Bofors_Turret.xml", "XML\\TurretConfig\\USA_Princeton_Turret_Hi.xml",
    "XML\\TurretConfig\\USA_YorkTown_Turret01_Hi.xml", "XML\\TurretConfig\\USA_YorkTown_Turret02_Hi.xml",
    "XML\\TurretConfig\\USA_Washington_T_HI.xml", "XML\\TurretConfig\\JAP_Akagi_Turret03.xml",
    "XML\\TurretConfig\\Moffet_Turret_B.xml", "XML\\TurretConfig\\Moffet_Turret_C.xml",
    "XML\\TurretConfig\\JAP_Tone_TurretA.xml", "XML\\TurretConfig\\JAP_Tone_TurretB.xml",
    "XML\\TurretConfig\\JAP_Kaga_Turret01.xml", "XML\\TurretConfig\\JAP_Kaga_Turret02.xml",
    "XML\\TurretConfig\\JAP_Kaga_Turret03.xml", "XML\\TurretConfig\\Soldati_Turret_B.xml",
    "XML\\TurretConfig\\Soldati_Turret_C.xml", "XML\\TurretConfig\\Fubuki_Turret_B.xml",
    "XML\\TurretConfig\\Fubuki_Turret_C.xml", "XML\\TurretConfig\\Tribal_Turret_B.xml",
    "XML\\TurretConfig\\Tribal_Turret_C.xml", "XML\\TurretConfig\\GEN_T2_Turret01.xml",
    "XML\\TurretConfig\\GEN_T2_Turret02.xml", "XML\\TurretConfig\\JAP_Hiryu_Turret01.xml",
    "XML\\TurretConfig\\JAP_Hiryu_Turret02.xml", "XML\\TurretConfig\\JAP_Soryu_Turret01.xml",
    "XML\\TurretConfig\\JAP_Soryu_Turret02.xml",
};
// Ordered from the weakest level to the strongest, so level 0 is Very_Easy, 2 is Normal and 4 is
// Ace. Changing the order would change the difficulty that a level number stands for.
const char* const AI_SKILL_XML_FILE_NAMES[] = {
    "XML\\AISkillConfig\\Very_Easy.xml", "XML\\AISkillConfig\\Easy.xml", "XML\\AISkillConfig\\Normal.xml",
    "XML\\AISkillConfig\\Hard.xml", "XML\\AISkillConfig\\Ace.xml",
};
// The same files as TERRAIN_XML_FILE_NAMES without the folder, which is the form the name searches
// compare with. The index must agree between the two tables, because a number found here is used
// as the terrain number everywhere else. Index 3 is Britain_MS_03B, so from there on the index and
// the number in the name drift apart: Britain_MS_04 is 4 and Africa_MS_01 is 11.
const char* const TERRAIN_XML_NAMES[] = {
    "Britain_MS_01.xml", "Britain_MS_02.xml", "Britain_MS_03.xml", "Britain_MS_03B.xml", "Britain_MS_04.xml",
    "Britain_MS_05.xml", "Britain_MS_06.xml", "Britain_MS_07.xml", "Britain_MS_08.xml", "Britain_MS_09.xml",
    "Britain_MS_10.xml", "Africa_MS_01.xml", "Africa_MS_02.xml", "Africa_MS_03.xml", "Africa_MS_04.xml",
    "Africa_MS_05.xml", "Africa_MS_06.xml", "Africa_MS_07.xml", "Africa_MS_08.xml", "Africa_MS_09.xml",
    "Africa_MS_10.xml", "Russia_MS_01.xml", "Russia_MS_02.xml", "Russia_MS_03.xml", "Russia_MS_04.xml",
    "Russia_MS_05.xml", "Russia_MS_06.xml", "Russia_MS_07.xml", "Russia_MS_08.xml", "Russia_MS_09.xml",
    "Russia_MS_10.xml", "Pacific_MS_01.xml", "Pacific_MS_02.xml", "Pacific_MS_03.xml", "Pacific_MS_04.xml",
    "Pacific_MS_05.xml", "Pacific_MS_06.xml", "Pacific_MS_07.xml", "Pacific_MS_09.xml", "QP_London.xml",
    "QP_London.xml", "QP_London.xml", "QP_London.xml", "QP_London.xml", "QP_London.xml", "QP_London.xml",
    "QP_London.xml", "QP_London.xml", "QP_London.xml", "QP_London.xml", "QP_London.xml", "QP_London.xml",
    "QP_London.xml", "QP_London.xml", "QP_London.xml", "QP_London.xml", "QP_London.xml", "Extra_MS_01.xml",
    "Extra_MS_02.xml", "Extra_MS_03.xml", "Extra_MS_04.xml", "Extra_MS_05.xml",
};
// The terrain number of each scene, by scene number. Scene 4 (Britain_MS_05) uses terrain 5, and
// scene 9 (Africa_MS_01) uses terrain 11. Terrains can be shared: scenes 1, 39 and 41 all use
// terrain 1. The quick-play scenes 30 to 38 use numbers between 39 and 55, not in rising order.
// Scene 40 has 62, one past the last terrain, which means it has none. The values are plain
// numbers, so renumbering the terrains means changing them by hand.
const int32_t SCENE_TERRAINS[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 22, 23, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 47, 45, 50, 52, 55, 53, 1, 62, 1, 22, 57, 12};

// The arrays take their length from their entries, so these checks stop the build when a table and
// its enumeration differ in size. They also catch a lost comma, which would silently join two
// neighbouring strings into one entry. They compare counts only: two swapped entries still pass.
static_assert(sizeof(SCENE_FILE_NAMES) / sizeof(SCENE_FILE_NAMES[0]) == SCENE_COUNT, "one name per scene");
// With 62 files, this also fixes the valid terrain numbers at 0..61.
static_assert(sizeof(TERRAIN_XML_FILE_NAMES) / sizeof(TERRAIN_XML_FILE_NAMES[0]) == TERRAIN_COUNT, "one file per terrain");
// Counts PLANE_NAMES; the table of XML paths has to be kept at the same length by whoever adds a
// plane.
static_assert(sizeof(PLANE_NAMES) / sizeof(PLANE_NAMES[0]) == PLANE_COUNT, "one name per plane");
static_assert(sizeof(TURRET_XML_FILE_NAMES) / sizeof(TURRET_XML_FILE_NAMES[0]) == TURRET_COUNT, "one file per turret");
// A scene added to SCENE_FILE_NAMES needs its terrain number at the same index, or 62 when it has
// no terrain.
static_assert(sizeof(SCENE_TERRAINS) / sizeof(SCENE_TERRAINS[0]) == SCENE_COUNT, "one terrain per scene");

// terrains 39..56 are the quick-play terrains, which all name one file
constexpr int32_t FIRST_QUICK_PLAY_TERRAIN = 39;
// Inclusive, so the range holds 56 - 39 + 1 = 18 terrains; 57 is Extra_MS_01, which has a file of
// its own. Both bounds must move when a terrain is inserted before or among the quick-play ones.
constexpr int32_t LAST_QUICK_PLAY_TERRAIN = 56;
} // namespace

// Gives the bare .vscene name, without a folder. Null is a normal answer here, so callers have to
// test for it before using the string.
const char* GetSceneFileName(int32_t iScene)
{
    // Both ways of saying "no scene" are answered quietly. This test must stay ahead of the range
    // check, which would otherwise report -1 as a mistake; -2, for example, is still reported.
    if (iScene == SCENE_NONE || iScene == -1)
        return nullptr;
    if (iScene < 0 || iScene >= SCENE_COUNT)
    {
        ORVEX_REPORT("GetSceneFileName", "GetSceneFileName - %d scene not found \n", iScene);
        return nullptr;
    }
    return SCENE_FILE_NAMES[iScene];
}

// The reverse of GetSceneFileName. No name occurs twice in the table, so a valid scene number
// turned into a name and back gives the same number.
int32_t GetSceneEnumFromSceneFileName(const char* szFileName)
{
    // strcmp must not be given null, so a missing name is answered before the search.
    if (!szFileName)
        return SCENE_NONE;
    // The whole name must match, including case and extension: "Britain_MS_03.vscene" gives 2,
    // while "britain_ms_03.vscene" or a name with a folder in front finds nothing.
    for (int32_t i = 0; i < SCENE_COUNT; ++i)
        if (std::strcmp(SCENE_FILE_NAMES[i], szFileName) == 0)
            return i;
    // An unknown name is not reported, so the caller decides whether SCENE_NONE is an error.
    return SCENE_NONE;
}

// Gives the path with its folder, as the plane's configuration is named in the data. For a number
// outside the table it reports and returns null, unlike GetPlaneName, which returns null without a
// word.
const char* GetPlaneXMLConfigFileName(int32_t iPlane)
{
    if (iPlane < 0 || iPlane >= PLANE_COUNT)
    {
        ORVEX_REPORT("GetPlaneXMLConfigFileName", "GetPlaneXMLConfigFileName - %d plane not implemented \n", iPlane);
        return nullptr;
    }
    return PLANE_XML_FILE_NAMES[iPlane];
}

// The quiet lookup, for callers that may hold a number that is no plane: it can be used to test a
// number without filling the log.
const char* GetPlaneName(int32_t iPlane)
{
    return iPlane >= 0 && iPlane < PLANE_COUNT ? PLANE_NAMES[iPlane] : nullptr;
}

// All of the quick-play numbers 39 to 56 give the same path, so the result cannot be turned back
// into the terrain number it came from.
const char* GetTerrainXMLConfigFileName(int32_t iTerrain)
{
    // "No terrain" (62) has no quiet path here as it has for scenes in GetSceneFileName: it is
    // reported like any other number outside 0..61, so callers should rule it out first.
    if (iTerrain < 0 || iTerrain >= TERRAIN_COUNT)
    {
        ORVEX_REPORT("GetTerrainXMLConfigFileName", "GetTerrainXMLConfigFileName - %d terrain not implemented \n",
                     iTerrain);
        return nullptr;
    }
    return TERRAIN_XML_FILE_NAMES[iTerrain];
}

// Finds a terrain by its bare file name; a path with the folder in front does not match.
// "Africa_MS_01.xml" gives 11. The quick-play name gives TERRAIN_NONE, because on its own it fits
// eighteen terrains; a caller that knows the scene should use GetSceneTerrainEnum.
int32_t GetTerrainEnumFromXMLName(const char* szXmlName)
{
    if (!szXmlName)
        return TERRAIN_NONE;
    for (int32_t i = 0; i < TERRAIN_COUNT; ++i)
    {
        // Skips the shared entries instead of ending the loop, since the Extra_MS terrains 57 to
        // 61 come after them and must still be found. Without the skip, "QP_London.xml" would
        // always give 39, whichever quick-play terrain was meant.
        if (i >= FIRST_QUICK_PLAY_TERRAIN && i <= LAST_QUICK_PLAY_TERRAIN)
            continue;
        if (std::strcmp(TERRAIN_XML_NAMES[i], szXmlName) == 0)
            return i;
    }
    return TERRAIN_NONE;
}

// Finds the terrain for a scene and an XML name together. The scene's own terrain wins when its
// file has that name, which is how a quick-play terrain gets its right number: scene 33
// (QP_Iwo_Jima) with "QP_London.xml" gives 47. In all other cases the name alone decides.
int32_t GetSceneTerrainEnum(int32_t iScene, const char* szXmlName)
{
    if (szXmlName && iScene >= 0 && iScene < SCENE_COUNT)
    {
        // The scene number was checked just above, so the index is within the table. A bad scene
        // number is not reported, as the name may still be enough.
        const int32_t iSceneTerrain = SCENE_TERRAINS[iScene];
        // The range check comes before the name is read because scene 40 holds 62, which would
        // index past the end of TERRAIN_XML_NAMES. The name is compared as well, so that a scene
        // paired with another terrain's file does not force its own terrain on it.
        if (iSceneTerrain >= 0 && iSceneTerrain < TERRAIN_COUNT && std::strcmp(TERRAIN_XML_NAMES[iSceneTerrain], szXmlName) == 0)
            return iSceneTerrain;
    }
    // Reached when the name is null, the scene is unknown or has no terrain, or the names differ.
    // Scene 0 with "Africa_MS_01.xml" gives 11 here. "QP_London.xml" without a quick-play scene
    // gives TERRAIN_NONE.
    return GetTerrainEnumFromXMLName(szXmlName);
}

// Gives the path with its folder. A number outside the table is reported and gives null, so the
// caller must check before opening the file.
const char* GetTurretXMLConfigFileName(int32_t iTurret)
{
    if (iTurret < 0 || iTurret >= TURRET_COUNT)
    {
        ORVEX_REPORT("GetTurretXMLConfigFileName", "GetTurretXMLConfigFileName - %d turret not implemented \n", iTurret);
        return nullptr;
    }
    return TURRET_XML_FILE_NAMES[iTurret];
}

// Takes a level from 0 (Very_Easy) to 4 (Ace). A level outside the range is not moved to the
// nearest one: it is reported and gives null.
const char* GetAISkillXMLConfigFileName(int32_t iLevel)
{
    if (iLevel < 0 || iLevel >= AI_SKILL_COUNT)
    {
        ORVEX_REPORT("GetAISkillXMLConfigFileName", "GetAISkillXMLConfigFileName - %d AI skill not implemented \n",
                     iLevel);
        return nullptr;
    }
    return AI_SKILL_XML_FILE_NAMES[iLevel];
}

// Gives the scene's terrain by number alone, without comparing any file name as
// GetSceneTerrainEnum does. For quick-play scenes the result is already the exact terrain, such as
// 45 for scene 34 (QP_Midway).
int32_t CSceneDataHelpers::GetTerrainEnumFromSceneEnum(int32_t iScene)
{
    if (iScene < 0 || iScene >= SCENE_COUNT)
    {
        ORVEX_REPORT("CSceneDataHelpers::GetTerrainEnumFromSceneEnum",
                     "GetTerrainXMLConfigFileName - %d scene to terrain not implemented \n", iScene);
        return TERRAIN_NONE;
    }
    // A valid scene can still have no terrain: scene 40 gives 62 without a report. Callers must
    // test the result before using it as a terrain index, even when they know that the scene
    // number is good.
    return SCENE_TERRAINS[iScene];
}
