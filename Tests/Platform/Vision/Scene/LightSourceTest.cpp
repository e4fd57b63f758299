#include "Platform/Vision/Scene/VisLightSource.h"

#include <gtest/gtest.h>

// A light given its shadow map again keeps the cascades it has; taken off and given back, the
// map starts anew. Indices outside the cascades change nothing.
TEST(VisLightSourceTest, AShadowMapGivenAgainKeepsItsCascadesAndOneTakenOffStartsAnew)
{
    const float afDown[3] = {0.0f, 0.0f, -1.0f};
    VisLightSource_cl light(VisLightSource_cl::LIGHT_TYPE_DIRECTIONAL, afDown);
    EXPECT_EQ(light.GetShadowMapComponent(), nullptr);
    light.SetShadowComponent(true);
    VShadowMapComponentSpotDirectional* pShadow = light.GetShadowMapComponent();
    ASSERT_NE(pShadow, nullptr);
    EXPECT_TRUE(pShadow->SetCascadeBias(3, 0.5f));
    EXPECT_TRUE(pShadow->SetCascadeRange(0, 200.0f));
    EXPECT_FALSE(pShadow->SetCascadeBias(VShadowMapComponentSpotDirectional::MAX_CASCADES, 1.0f));
    EXPECT_FALSE(pShadow->SetCascadeRange(-1, 1.0f));

    light.SetShadowComponent(true);
    ASSERT_TRUE(light.HasShadowComponent());
    EXPECT_FLOAT_EQ(light.GetShadowMapComponent()->GetCascadeBias(3), 0.5f);
    EXPECT_FLOAT_EQ(light.GetShadowMapComponent()->GetCascadeRange(0), 200.0f);

    light.SetShadowComponent(false);
    EXPECT_FALSE(light.HasShadowComponent());
    light.SetShadowComponent(true);
    ASSERT_TRUE(light.HasShadowComponent());
    EXPECT_FLOAT_EQ(light.GetShadowMapComponent()->GetCascadeBias(3), 0.0f);
}
