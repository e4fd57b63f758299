// Config.xml ending inside a multi-byte UTF-8 character. TinyXML steps over a character by
// the length its first byte announces; with only the one terminator after the text it walked
// past the end of its buffer (found by ConfigXmlFuzz under AddressSanitizer). The file must
// be reported as unreadable and the settings kept, with no read outside the buffer.
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"

#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
const char* const GOOD_XML = R"(<Config><Display><Resolution x="1024" y="768" windowed="true"/></Display>
<Language lang="English"/></Config>)";

class CConfigDataTruncatedUtf8Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Write(GOOD_XML);
    }
    void Write(const std::string& sBytes)
    {
        std::ofstream(m_Folder / CConfigData::CONFIG_FILE_NAME, std::ios::binary | std::ios::trunc) << sBytes;
    }
    std::string Path() const { return (m_Folder / CConfigData::CONFIG_FILE_NAME).string(); }

    TestSupport::CTemporaryFolder m_Folder{"config-utf8"};
};

struct STruncatedCase
{
    const char* m_szName;
    std::string m_sBytes;
};

// Each ends with the first byte of a 2-, 3- or 4-byte character, where TinyXML is reading a
// name, an attribute value, a text or a comment.
const STruncatedCase TRUNCATED_CASES[] = {
    {"ElementName2", "<Config><Lang\xd1"},
    {"ElementName4", "<\xf0"},
    {"AttributeName3", "<Config><Language la\xe6"},
    {"AttributeValue2", "<Config><Language lang=\"Fran\xc3"},
    {"AttributeValue4", "<Config><Controls><Player1><Bindings OrderAttackMyTarget=\"\xff\xff\xf0"},
    {"Text3", "<Config><Language>Fran\xe2"},
    {"Comment2", "<Config><!-- launcher \xd1"},
};
} // namespace

TEST_F(CConfigDataTruncatedUtf8Test, FileEndingInsideACharacterIsReportedAndChangesNothing)
{
    CConfigData config(m_Folder.String());
    ASSERT_TRUE(config.IsInitialized());
    for (const STruncatedCase& c : TRUNCATED_CASES)
    {
        SCOPED_TRACE(c.m_szName);
        Write(c.m_sBytes);
        CReportCapture reports;
        EXPECT_TRUE(config.LoadXml(Path().c_str()));
        EXPECT_TRUE(reports.Contains("could not be read"));
        EXPECT_EQ(config.GetWidth(), 1024);
        EXPECT_EQ(config.GetHeight(), 768);
        EXPECT_TRUE(config.IsWindowed());
        EXPECT_EQ(config.GetLanguage(), "English");
    }
}

TEST_F(CConfigDataTruncatedUtf8Test, CompleteCharactersAndWindowsLineEndsStillRead)
{
    // Read from a buffer of its own, the file keeps what TinyXML's own loading gave it:
    // UTF-8 texts and CR LF line ends.
    Write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Config>\r\n<Display><Resolution x=\"800\" y=\"600\"/>"
          "</Display>\r<Language lang=\"Fran\xc3\xa7\x61is\"/>\r\n</Config>\r\n");
    CReportCapture reports;
    CConfigData config(m_Folder.String());
    ASSERT_TRUE(config.IsInitialized());
    EXPECT_EQ(config.GetWidth(), 800);
    EXPECT_EQ(config.GetHeight(), 600);
    EXPECT_EQ(config.GetLanguage(), "Fran\xc3\xa7" "ais");
}
