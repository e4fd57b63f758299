// The plane class and plane model of the plane types.
#include "Game/Controllers/AI/AIPlaneTypes.h"

#include "Game/Objects/Planes/BasePlane.h"

#include <gtest/gtest.h>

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

// The models are the airframe families the planes know by their names.
TEST(CAIPlaneTypesTest, ModelsAreThePlanesAirframeFamilies)
{
    for (int32_t iType = 0; iType < 131; ++iType)
        EXPECT_EQ(GetAIPlaneModel(iType), CBasePlane::GetPlaneFamily(iType)) << "type " << iType;
}
