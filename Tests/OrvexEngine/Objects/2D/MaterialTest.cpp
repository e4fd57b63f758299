// Materials: a new one, and which changes call the listeners.
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

#include <gtest/gtest.h>

namespace
{
// Counts the calls, so a test can tell one notification from several or from none.
struct SListener
{
    void OnChanged() { ++m_iCalls; }
    int m_iCalls = 0;
};
} // namespace

TEST(CMaterialTest, ANewMaterialIsWhiteOpaqueUntexturedAndAlphaBlended)
{
    CMaterial material;
    EXPECT_EQ(material.GetColor(), OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(material.GetTexture(), nullptr);
    EXPECT_EQ(material.GetSecondTexture(), nullptr);
    EXPECT_EQ(material.GetMaterialValue(), 0);
    const SMaterialBlending blending = material.GetBlending();
    EXPECT_TRUE(blending.m_bEnabled);
    EXPECT_EQ(blending.m_iSourceFactor, 2);
    EXPECT_EQ(blending.m_iDestinationFactor, 3);
}

// Colour, two textures and the value make four calls. The setter does not compare old and new, so
// setting white on a white material counts as well.
TEST(CMaterialTest, ColourTexturesAndValueCallTheListenersBlendingDoesNot)
{
    CMaterial material;
    SListener listener;
    material.GetChangeListeners().Add(&listener, &SListener::OnChanged);
    material.SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(listener.m_iCalls, 1) << "also when the colour is the same";
    CTexture texture;
    material.SetTexture(&texture);
    material.SetSecondTexture(&texture);
    material.SetMaterialValue(7);
    EXPECT_EQ(listener.m_iCalls, 4);
    // Just the destination factor differs from a default record. The count stays at 4, yet the new
    // record can be read back.
    SMaterialBlending additive;
    additive.m_iDestinationFactor = BLEND_FACTOR_ONE;
    material.SetBlending(additive);
    EXPECT_EQ(listener.m_iCalls, 4);
    EXPECT_EQ(material.GetBlending().m_iDestinationFactor, BLEND_FACTOR_ONE);
    EXPECT_EQ(material.GetTexture(), &texture);
    EXPECT_EQ(material.GetMaterialValue(), 7);
    // The listener was declared after the material and is destroyed before it, so it is taken off
    // first, named by the same object and method as when added.
    material.GetChangeListeners().Remove(&listener, &SListener::OnChanged);
}
