// The plane class and plane model of the plane types.
#include "Game/Controllers/AI/AIPlaneTypes.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/GlobalData/GameDataTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(CAIPlaneTypesTest, ClassesAndModelsOfTheTypes)
{
    struct SCase
    {
        int32_t m_iType, m_iClass, m_iModel;
    };
    const SCase aCases[] = {
        {0, 0, 46},  {1, 0, 0},   {4, 1, 4},    {5, 1, 5},    {7, 0, 6},    {10, 2, 9},   {12, 0, 47},
        {22, 0, 20}, {119, 3, 20}, {40, 1, 5},  {115, 1, 27}, {129, 1, 16}, {128, 1, 21}, {130, 3, 48},
        {500, 3, 48}, {-1, 0, 48},
    };
    for (const SCase& c : aCases)
    {
        EXPECT_EQ(GetAIPlaneClass(c.m_iType), c.m_iClass) << "type " << c.m_iType;
        EXPECT_EQ(GetAIPlaneModel(c.m_iType), c.m_iModel) << "type " << c.m_iType;
    }
}

// The bomber class is the bomber airframes' variants (the He 111, Ju 87, Dauntless, Halifax,
// Avenger, Kate, Judy, Il-4, B-17, Betty, Catalina, Ju 88, Me 323, PZL.37 and Ju 52 models);
// the bombers steer with the bomber direction action except the dive bombers (the Ju 87 model).
TEST(CAIPlaneTypesTest, BomberClassIsTheBomberAirframes)
{
    const std::set<int32_t> bomberModels = {4, 5, 8, 10, 14, 15, 16, 18, 19, 21, 27, 31, 36, 40, 45};
    for (int32_t iType = 0; iType < 130; ++iType)
    {
        const int32_t iModel = GetAIPlaneModel(iType);
        int32_t iClass = bomberModels.count(iModel) ? EAIPC_BOMBER : EAIPC_FIGHTER;
        if (iType == 10)
            iClass = EAIPC_FLYING_BOMB;
        if (iType == 119)
            iClass = EAIPC_OTHER;
        EXPECT_EQ(GetAIPlaneClass(iType), iClass) << "type " << iType;
        EXPECT_EQ(CActionSet::UsesBomberDirection(iType), iClass == EAIPC_BOMBER && iModel != 5) << "type " << iType;
    }
}

// Every plane type's name carries its model's airframe ("ENG_SpitfireDES" is a Spitfire).
TEST(CAIPlaneTypesTest, EveryTypesNameCarriesItsModelsAirframe)
{
    const char* const aszAirframes[] = {
        "Spitfire", "Tornado",  "Fw190",    "Bf110",   "HE111",       "Stuka",   "Jak9",      "Me109",
        "Dauntless", "V1",      "Halifax",  "P38",     "Me262",       "Wildcat", "Avenger",   "Kate",
        "Judy",     "IL2",      "IL4",      "B17",     "Pe3Bis",      "Bety",    "Zero",      "Jastrzab",
        "Mustang",  "TMustang", "F6f",      "Catalina", "Tigercat",   "Dewoitine", "Beaufighter", "Ju88",
        "C202",     "F4u",      "Fokker",   "IAR80",   "Me323",       "Gale",    "Henschel",  "HS_129",
        "PZL37",    "CA13",     "Avia",     "Shinden", "Polikarpov",  "Ju52",    "Hurricane", "Meteor"};
    for (int32_t iType = 0; iType < PLANE_COUNT; ++iType)
    {
        const int32_t iModel = GetAIPlaneModel(iType);
        ASSERT_GE(iModel, 0);
        ASSERT_LT(iModel, 48);
        const std::string sName = GetPlaneName(iType);
        EXPECT_NE(sName.find(std::string("_") + aszAirframes[iModel]), std::string::npos)
            << "type " << iType << " " << sName << " is no " << aszAirframes[iModel];
    }
}
