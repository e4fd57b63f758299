// The shared XML readers of the configuration: attribute readers, the particle list and the
// document loader, on the fixtures under Tests/Fixtures/GlobalData.
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/GlobalData/XmlAttributes.h"

#include "Tests/Game/GlobalData/FixtureData.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Checks how the shared readers turn configuration XML into values: number texts, single
// attributes, whole particle lists and the loading of a document. ReadParticlesXml writes its
// list-wide settings into global floats, so the fixture copies those three globals before a test
// and puts them back afterwards, which keeps the order of the tests from mattering. Number parsing
// touches no global and runs from a table of its own, one test per text. The other tests take a
// root element from a fixture file and compare what the readers store and return, down to the
// reports for skipped entries and refused files.
class XmlReaders : public CGlobalDataFixtureTest
{
protected:
    void SetUp() override
    {
        CGlobalDataFixtureTest::SetUp();
        m_fAlphaRange = g_fParticleAlphaRange;
        m_fFadeOutStart = g_fParticleFadeOutStart;
        m_fFadeOutEnd = g_fParticleFadeOutEnd;
    }
    // GoogleTest runs this after a failed ASSERT as well, so a test that stops halfway still hands
    // the old globals on to the next one.
    void TearDown() override
    {
        g_fParticleAlphaRange = m_fAlphaRange;
        g_fParticleFadeOutStart = m_fFadeOutStart;
        g_fParticleFadeOutEnd = m_fFadeOutEnd;
    }

private:
    float m_fAlphaRange = 0.0f;
    float m_fFadeOutStart = 0.0f;
    float m_fFadeOutEnd = 0.0f;
};

struct SNumberCase
{
    const char* m_szName;
    const char* m_szText;
    bool m_bNumber;
    // Compared only when m_bNumber is true; a refused text is checked against the starting value
    // of the output instead.
    double m_dValue;
};

// GoogleTest finds this through the namespace of the argument's type and prints the case's name in
// a failure rather than the bytes of the struct.
void PrintTo(const SNumberCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

class XmlNumber : public ::testing::TestWithParam<SNumberCase>
{
};
} // namespace

TEST_P(XmlNumber, ParsesInTheCNotation)
{
    const SNumberCase& c = GetParam();
    // A value that no case yields, so a refused text shows whether the output was touched: for
    // "12px" the result must stay -99 and not become 12.
    double dValue = -99.0;
    EXPECT_EQ(ParseXmlNumber(c.m_szText, dValue), c.m_bNumber);
    EXPECT_EQ(dValue, c.m_bNumber ? c.m_dValue : -99.0);
}

// "inf", "nan" and "0x10" are here because the C library's strtod takes them while this reader
// must not. The names become part of the test names, so they have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlNumber,
    ::testing::Values(SNumberCase{"Integer", "42", true, 42.0}, SNumberCase{"Decimal", "-0.25", true, -0.25},
                      SNumberCase{"PlusSign", "+3", true, 3.0}, SNumberCase{"Exponent", "1.5e3", true, 1500.0},
                      SNumberCase{"SpacesAround", "  7 \t", true, 7.0}, SNumberCase{"Empty", "", false, 0.0},
                      SNumberCase{"DecimalComma", "1,5", false, 0.0}, SNumberCase{"TrailingText", "12px", false, 0.0},
                      SNumberCase{"Word", "fast", false, 0.0}, SNumberCase{"TwoSigns", "+-1", false, 0.0},
                      SNumberCase{"NotFinite", "inf", false, 0.0}, SNumberCase{"NotANumber", "nan", false, 0.0},
                      SNumberCase{"Hexadecimal", "0x10", false, 0.0}),
    [](const ::testing::TestParamInfo<SNumberCase>& info) { return std::string(info.param.m_szName); });

TEST_F(XmlReaders, SharedAttributeReadersTellMissingFromPresent)
{
    const TiXmlElement* pRoot = LoadRoot("GlobalData/Ship_Full.xml");
    ASSERT_NE(pRoot, nullptr);

    // The readers return true when the attribute was missing and the default was used, false when
    // the file had a value. Each call's default differs from the value in the file, so the result
    // shows which of the two was stored.
    float fValue = -1.0f;
    EXPECT_FALSE(ReadXmlFloatAttribute(pRoot, "Draft", "value", fValue, 9.0f));
    EXPECT_EQ(fValue, 2.5f);
    EXPECT_TRUE(ReadXmlFloatAttribute(pRoot, "Draft", "missing", fValue, 9.0f));
    EXPECT_EQ(fValue, 9.0f);
    EXPECT_TRUE(ReadXmlFloatAttribute(pRoot, "NoSuchElement", "value", fValue, 3.0f));
    EXPECT_EQ(fValue, 3.0f);
    // The index-th child of the name.
    EXPECT_FALSE(ReadXmlFloatAttribute(pRoot, "Chimney", "x", fValue, 0.0f, 8));
    EXPECT_EQ(fValue, 9.0f);
    // The chimney at index 8 was found above, so index 7 exists as well: what is missing here is
    // the attribute z, not the element.
    EXPECT_TRUE(ReadXmlFloatAttribute(pRoot, "Chimney", "z", fValue, 4.0f, 7));
    EXPECT_EQ(fValue, 4.0f);

    int iValue = -1;
    EXPECT_FALSE(ReadXmlIntAttribute(pRoot, "DeckDimensions", "smallExplosions", iValue, 0));
    EXPECT_EQ(iValue, 6) << "the real truncated";
    EXPECT_TRUE(ReadXmlIntAttribute(pRoot, "DeckDimensions", "bigExplosions", iValue, 11));
    EXPECT_EQ(iValue, 11);

    // The string reader puts the last argument in front of the text it finds. On a missing
    // attribute it keeps the old string, unlike the number readers, which store their default.
    TGDString<256> sValue("old");
    EXPECT_FALSE(ReadXmlStringAttribute(pRoot, "Model", "file", sValue, 0, "Data\\"));
    EXPECT_TRUE(sValue == "Data\\Models\\Ships\\USA_LST.model");
    EXPECT_TRUE(ReadXmlStringAttribute(pRoot, "Model", "missing", sValue));
    EXPECT_TRUE(sValue == "Data\\Models\\Ships\\USA_LST.model") << "unchanged";
    EXPECT_FALSE(ReadXmlStringAttribute(pRoot, "SIObjectDesc", "ObjectName", sValue));
    EXPECT_TRUE(sValue == "LST");

    EXPECT_STREQ(GetXmlDocumentName(pRoot), "GlobalData/Ship_Full.xml");
}

TEST_F(XmlReaders, AParticleListTakesItsEntriesVariantsAndDefaults)
{
    // Has to exist before the list is read, as the two messages checked at the end are reported
    // during the reading.
    CReportCapture reports;
    ParticlesVector particles;
    ReadParticlesXml(LoadRoot("GlobalData/ParticleConfig.xml"), particles);

    EXPECT_EQ(g_fParticleAlphaRange, 7.5f);
    ASSERT_EQ(particles.GetCount(), 2) << "the particle without a name is skipped";
    const SParticleConfig& smoke = particles[0];
    EXPECT_EQ(smoke.m_sName, "Smoke_Black");
    EXPECT_TRUE(smoke.m_bDisableInterpolation) << "TRUE";
    EXPECT_TRUE(smoke.m_bKeepDirection) << "yes";
    EXPECT_EQ(smoke.m_iNearClipDisplacement, 20) << "the real truncated";
    EXPECT_EQ(smoke.m_fSimulationDistance, 1500.0f);
    EXPECT_EQ(smoke.m_fFadeOutStart, 1000.0f) << "0 takes the list's default";
    EXPECT_EQ(smoke.m_fFadeOutEnd, 1800.0f);
    EXPECT_TRUE(smoke.m_bImmediatelyDieInCache) << "1";
    ASSERT_EQ(smoke.m_Variants.GetCount(), 2) << "the variant without a file is skipped";
    EXPECT_EQ(smoke.m_Variants[0].m_sFileName, "Particles\\Smoke_Black_01.xml");
    EXPECT_EQ(smoke.m_Variants[0].m_fWindMult, 0.5f);
    // The stored key must equal one made from the file name, so name and key have to be set from
    // the same text.
    EXPECT_TRUE(smoke.m_Variants[0].m_Key.Equals(CStringHashtableKey("Particles\\Smoke_Black_01.xml")));
    EXPECT_EQ(smoke.m_Variants[1].m_fWindMult, 0.0f);

    const SParticleConfig& spark = particles[1];
    EXPECT_FALSE(spark.m_bKeepDirection) << "no";
    EXPECT_EQ(spark.m_iNearClipDisplacement, 50);
    EXPECT_EQ(spark.m_fFadeOutStart, 1000.0f);
    EXPECT_EQ(spark.m_fFadeOutEnd, 1200.0f);
    EXPECT_TRUE(spark.m_Variants.IsEmpty());
    EXPECT_TRUE(reports.Contains("Particle: no name; skipped"));
    EXPECT_TRUE(reports.Contains("Variant: no file (particle \"Smoke_Black\"); skipped"));
}

TEST_F(XmlReaders, AParticleListWithItsOwnFadeOutSetsTheGlobals)
{
    // Start values that differ from the 500 and 700 of the fixture, so the checks below prove that
    // the reader wrote the globals.
    g_fParticleFadeOutStart = 1000.0f;
    g_fParticleFadeOutEnd = 1100.0f;
    const float fAlphaRange = g_fParticleAlphaRange;
    ParticlesVector particles;
    // An entry already in the vector: the one read from the file must land at index 1 and leave
    // this one in place.
    particles.PushBack(SParticleConfig());
    ReadParticlesXml(LoadRoot("GlobalData/ParticleConfig_FadeOut.xml"), particles);
    EXPECT_EQ(g_fParticleFadeOutStart, 500.0f);
    EXPECT_EQ(g_fParticleFadeOutEnd, 700.0f);
    EXPECT_EQ(g_fParticleAlphaRange, fAlphaRange) << "no alphaRange: unchanged";
    ASSERT_EQ(particles.GetCount(), 2) << "entries are appended";
    EXPECT_EQ(particles[1].m_fFadeOutStart, 500.0f);
    EXPECT_EQ(particles[1].m_fFadeOutEnd, 700.0f);

    // No element: nothing changes.
    ReadParticlesXml(nullptr, particles);
    EXPECT_EQ(particles.GetCount(), 2);
}

TEST_F(XmlReaders, TheDocumentLoaderRefusesWhatItCannotRead)
{
    struct SCase
    {
        const char* m_szFile;
        size_t m_uLimit;
        const char* m_szReported;
    };
    // The third case fails on its limit of 100 alone. The fourth would lead back to an existing
    // fixture, so it is the path climbing out with ".." that gets it refused.
    for (const SCase& c : {SCase{"GlobalData/Missing.xml", MAX_XML_CONFIG_SIZE, "not found"},
                           SCase{"GlobalData/Vehicle_Broken.xml", MAX_XML_CONFIG_SIZE, "not well-formed"},
                           SCase{"GlobalData/Vehicle_Full.xml", 100, "more than the 100"},
                           SCase{"../Fixtures/GlobalData/Vehicle_Full.xml", MAX_XML_CONFIG_SIZE, ""}})
    {
        // Made anew for each case, so a message from an earlier file cannot satisfy the check of a
        // later one.
        CReportCapture reports;
        TiXmlDocument document;
        EXPECT_FALSE(LoadXmlConfigDocument(c.m_szFile, document, c.m_uLimit)) << c.m_szFile;
        EXPECT_TRUE(reports.Contains(c.m_szReported)) << c.m_szFile;
    }
}
