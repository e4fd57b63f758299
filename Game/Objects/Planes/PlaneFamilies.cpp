// The airframe families: one code for every variant of one aircraft (desert, night, sea, ace
// and other liveries share their airframe's handling). The table names the types as the game's
// plane table does and is turned into numbers once, on first use.
#include "Game/Objects/Planes/BasePlane.h"

#include "Game/GlobalData/GameDataTables.h"

#include <array>
#include <cstring>

namespace
{
// One row of the table: a family code and the type names that receive it. The code is stored
// rather than taken from the row's position, so rows can be moved without changing a type's
// family.
struct SPlaneFamilyEntry
{
    int32_t m_iFamily;
    // Names left out of a row become null through aggregate initialisation, which is why the
    // search tests each pointer before comparing. An eighth name in a row would not compile.
    const char* m_aszTypes[7]; // up to seven variants, the rest null
};

// Each name has to match GetPlaneName letter for letter, case included; one that matches no type
// has no effect. Membership follows the rows, not the spelling: ENG_Mustang, USA_Mustang and
// RUS_Mustang share code 24, while USA_TMustang has 25.
const SPlaneFamilyEntry PLANE_FAMILY_ENTRIES[] = {
    {0, {"ENG_Spitfire", "ENG_SpitfireDES", "ENG_SpitfireDES_Torp", "ENG_SpitfireNIG", "ENG_SpitfireSEA",
         "ENG_SpitfireACE1", "ENG_SpitfireACE2"}},
    {1, {"ENG_Tornado", "ENG_TornadoDES", "ENG_TornadoSEA", "ENG_TornadoNIG", "ENG_TornadoACE"}},
    {2, {"GER_Fw190", "GER_Fw190DES", "GER_Fw190AUT", "GER_Fw190SRU"}},
    {3, {"GER_Bf110", "GER_Bf110DES", "GER_Bf110AUT", "GER_Bf110ACE", "GER_Bf110NIG"}},
    {4, {"GER_HE111", "GER_HE111DES", "GER_HE111AUT"}},
    {5, {"GER_Stuka", "GER_StukaDES", "GER_StukaAUT"}},
    {6, {"RUS_Jak9", "RUS_Jak9ACE"}},
    {7, {"GER_Me109", "GER_Me109DES", "GER_Me109AUT", "GER_Me109ACE"}},
    {8, {"USA_Dauntless", "USA_DauntlessFOR"}},
    {9, {"GER_V1"}},
    {10, {"ENG_Halifax", "ENG_MG_Halifax", "ENG_HalifaxDES"}},
    {11, {"USA_P38", "USA_P38ACE"}},
    {12, {"GER_Me262", "GER_Me262ACE", "GER_Me262AUT"}},
    {13, {"USA_Wildcat", "USA_Wildcat_weak", "USA_WildcatACE"}},
    {14, {"USA_Avenger", "USA_AvengerSEA"}},
    {15, {"JAP_Kate"}},
    {16, {"JAP_Judy", "JAP_JudySEA"}},
    {17, {"RUS_IL2", "RUS_IL2FOR", "RUS_IL2ACE"}},
    {18, {"RUS_IL4", "RUS_MG_IL4", "RUS_IL4AUT"}},
    {19, {"USA_B17"}},
    {20, {"RUS_Pe3Bis", "RUS_Pe3BisNIG"}},
    {21, {"JAP_Bety", "JAP_BetyFOR"}},
    {22, {"JAP_Zero", "JAP_ZeroACE"}},
    {23, {"POL_Jastrzab"}},
    {24, {"ENG_Mustang", "USA_Mustang", "RUS_Mustang"}},
    {25, {"USA_TMustang", "USA_TMustangFOR"}},
    {26, {"USA_F6f", "USA_F6fACE1", "USA_F6fACE2"}},
    {27, {"USA_Catalina", "USA_CatalinaACE"}},
    {28, {"USA_Tigercat", "USA_TigercatACE"}},
    {29, {"ENG_Dewoitine", "ENG_DewoitineACE"}},
    {30, {"ENG_Beaufighter", "ENG_BeaufighterNAV", "ENG_BeaufighterFOR"}},
    {31, {"GER_Ju88", "GER_Ju88AUT", "GER_Ju88DES"}},
    {32, {"GER_C202", "GER_C202FOR", "GER_C202AUT", "GER_C202ACE"}},
    {33, {"USA_F4u", "USA_F4uACE"}},
    {34, {"GER_Fokker", "GER_FokkerACE"}},
    {35, {"GER_IAR80", "GER_IAR80ACE"}},
    {36, {"GER_Me323", "GER_Me323DES"}},
    {37, {"JAP_Gale", "JAP_GaleACE"}},
    {38, {"GER_Henschel", "GER_HenschelAUT"}},
    {39, {"GER_HS_129", "GER_HS_129AUT", "GER_HS_129FOR"}},
    {40, {"POL_PZL37", "POL_PZL37AUT", "POL_PZL37ROM"}},
    {41, {"USA_CA13", "USA_CA13FOR"}},
    {42, {"GER_Avia", "CZE_Avia"}},
    {43, {"JAP_Shinden", "JAP_ShindenACE"}},
    {44, {"RUS_Polikarpov", "RUS_PolikarpovDES", "RUS_PolikarpovACE"}},
    {45, {"GER_Ju52", "GER_Ju52DES"}},
    {46, {"ENG_Hurricane", "ENG_HurricaneDES", "ENG_HurricaneNIG", "ENG_HurricaneSEA", "ENG_HurricaneACE",
          "RUS_Hurricane"}},
    {47, {"ENG_Meteor", "ENG_MeteorDES", "ENG_MeteorNIG", "ENG_MeteorSEA", "ENG_MeteorACE"}},
};

// The family of every plane type; a type the table does not name keeps the code of a value
// outside the table.
std::array<int32_t, PLANE_COUNT> MakePlaneFamilies()
{
    std::array<int32_t, PLANE_COUNT> aiFamilies;
    // A local std::array of integers starts with indeterminate values, so the fill has to precede
    // the search, which writes only the types it finds.
    aiFamilies.fill(CBasePlane::UNKNOWN_PLANE_FAMILY);
    // The search does not stop at a match, so if a name stood in two rows, the later row would
    // win. A type named GER_Bf110NIG matches the fifth name of the fourth row and gets code 3.
    for (int32_t iType = 0; iType < PLANE_COUNT; ++iType)
        for (const SPlaneFamilyEntry& entry : PLANE_FAMILY_ENTRIES)
            for (const char* szType : entry.m_aszTypes)
                if (szType && std::strcmp(szType, GetPlaneName(iType)) == 0)
                    aiFamilies[static_cast<size_t>(iType)] = entry.m_iFamily;
    return aiFamilies;
}
} // namespace

int32_t CBasePlane::GetPlaneFamily(int32_t iPlaneType)
{
    // Built once, on the first call, whatever its argument; later calls only read it. GetPlaneName
    // must give its final names by then, because the codes are not worked out again.
    static const std::array<int32_t, PLANE_COUNT> s_aiFamilies = MakePlaneFamilies();
    // Tested before the cast below, which would turn -1 into a huge index.
    if (iPlaneType < 0 || iPlaneType >= PLANE_COUNT)
        return UNKNOWN_PLANE_FAMILY;
    return s_aiFamilies[static_cast<size_t>(iPlaneType)];
}
