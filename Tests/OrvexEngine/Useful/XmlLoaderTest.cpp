#include "OrvexEngine/Interface/Useful/XmlLoader.h"

#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
// The deepest element nesting in a parsed document, walked without recursion. The parser
// links every element it entered, also when it failed further on, so this is how deep it went.
int TreeDepth(const TiXmlNode& root)
{
    int iDeepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> vStack{{&root, 0}};
    while (!vStack.empty())
    {
        const auto [pNode, iDepth] = vStack.back();
        vStack.pop_back();
        iDeepest = std::max(iDeepest, iDepth);
        for (const TiXmlNode* pChild = pNode->FirstChild(); pChild; pChild = pChild->NextSibling())
            vStack.push_back({pChild, pChild->ToElement() ? iDepth + 1 : iDepth});
    }
    return iDeepest;
}

// The text as the loader hands it to the parser: followed by the padding.
int Measure(const std::string& sText, int iStopAbove = 1000)
{
    std::string sPadded = sText;
    sPadded.append(CXmlLoader::PARSE_PADDING, '\0');
    return CXmlLoader::MeasureNesting(sPadded.data(), sText.size(), iStopAbove);
}

// How deep the parser itself nests elements for the text (for small depths only).
int ParserDepth(const std::string& sText)
{
    std::string sPadded = sText;
    sPadded.append(CXmlLoader::PARSE_PADDING, '\0');
    TiXmlDocument document;
    document.Parse(sPadded.data());
    return TreeDepth(document);
}

std::string Repeat(const std::string& sPart, int iCount)
{
    std::string s;
    for (int i = 0; i < iCount; ++i)
        s += sPart;
    return s;
}

struct SNestingCase
{
    const char* m_szName;
    std::string m_sText;
    // True when the measure must equal the parser's depth, not only reach it.
    bool m_bExact;
};

void PrintTo(const SNestingCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

std::vector<SNestingCase> NestingCases()
{
    return {
        {"Flat", "<a/>", true},
        {"Nested", "<?xml version=\"1.0\"?><a><b x=\"1\"><c/></b><d>text</d></a>", true},
        {"EndTagWithSpace", "<a><b></b ><c><d/></c></a >", true},
        {"CommentsCdataAndDoctypeHoldNoElements",
         "<!DOCTYPE a SYSTEM \"a.dtd\"><a><!-- <b><b><b> --><![CDATA[<c><c></c>]]><e/></a>", true},
        {"AttributeValuesHoldNoElements", "<a x='<b><b>' y=\"</a></a>\"><c/></a>", true},
        {"UnquotedValues", "<a x=1 y=two><b z=3/></a>", true},
        {"EntitiesInText", "<a>&lt;b&gt; &amp; &#65; &#x42; &#;<b/></a>", true},
        // A character reference reaches to the next ';' whatever stands between: here it
        // swallows a closing quote and an end tag, so each <a> stays open.
        {"ReferenceSwallowsAQuoteAndAnEndTag", Repeat("<a x=\"&#x\"></a>x1;\">", 40), true},
        {"ReferenceSwallowsElementsInText", "<a>&#x<b><b><b>x41;<c/></a>", true},
        {"DecimalReferenceSwallowsAnEndTag", Repeat("<a>&#</a>#1;", 30), true},
        // Once the document is UTF-8, a lead byte carries the parser over the bytes after it.
        {"Utf8LeadByteSwallowsAnEndTag", "<?xml version=\"1.0\"?>" + Repeat("<a>\xE0</a>x", 30), true},
        {"Utf8LeadByteInAValueSwallowsTheQuote",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Repeat("<a x=\"\xE0\"></a>\">", 30), true},
        {"LegacyEncodingStepsOneByte", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Repeat("<a>\xE0</a>", 30),
         true},
        {"NoDeclarationStepsOneByte", Repeat("<a>\xE0</a>", 30), true},
        {"ByteOrderMarkMeansUtf8", "\xEF\xBB\xBF" + Repeat("<a>\xE0</a>x", 30), true},
        {"ByteOrderMarkIsWhiteSpaceInUtf8", "\xEF\xBB\xBF<a \xEF\xBB\xBF x='1'\xEF\xBB\xBF><b/></a>", true},
        {"QuotedGreaterThanInTheDeclaration", "<?xml version=\"<a><a>\" ?><r><s/></r>", true},
        {"DeclarationInsideAnElementChangesNoEncoding",
         "<r><?xml encoding=\"UTF-8\"?>" + Repeat("<a>\xE0</a>", 20) + "</r>", true},
        {"EndTagAtDocumentLevelIsSkipped", "</x><a><b/></a>", true},
        // An internal subset ends the document type at its first '>'; the parser then stops.
        {"DocumentTypeWithInternalSubset", "<!DOCTYPE a [<!ELEMENT a ANY>]><a><b/></a>", false},
        // Where the parser fails the measure may count more than it reached, never less.
        {"MismatchedEndTag", "<a><b></c><d><e><f>", false},
        {"TrailingTextAfterTheRoot", "<a/> text <b><c><d>", false},
        {"UnterminatedComment", "<a><!-- <b><c>", false},
        {"AttributeWithoutValue", "<a x><b><c/></b></a>", false},
        {"Empty", "", true},
    };
}

class CXmlNestingTest : public testing::TestWithParam<SNestingCase>
{
};
} // namespace

TEST_P(CXmlNestingTest, MeasureReachesTheParsersDepth)
{
    const SNestingCase& c = GetParam();
    const int iParser = ParserDepth(c.m_sText);
    const int iMeasured = Measure(c.m_sText);
    EXPECT_GE(iMeasured, iParser);
    if (c.m_bExact)
    {
        EXPECT_EQ(iMeasured, iParser);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, CXmlNestingTest, testing::ValuesIn(NestingCases()),
                         [](const testing::TestParamInfo<SNestingCase>& info) { return std::string(info.param.m_szName); });

TEST(CXmlLoaderTest, MeasureStopsCountingOnceAboveTheLimit)
{
    EXPECT_EQ(Measure(Repeat("<a>", 100000), 256), 257);
    EXPECT_EQ(Measure(Repeat("<a>", 256) + Repeat("</a>", 256), 256), 256);
}

TEST(CXmlLoaderTest, DeepNestingIsRefusedBeforeTheParserSeesIt)
{
    // Far deeper than the parser's recursion survives on any thread's stack.
    const std::string sDeep = Repeat("<a>", 1000000);
    CReportCapture reports;
    TiXmlDocument document;
    EXPECT_FALSE(CXmlLoader::Parse(sDeep.data(), sDeep.size(), sDeep.size(), document, "Deep.xml"));
    EXPECT_TRUE(reports.Contains("Deep.xml: elements nest deeper than 256"));
    EXPECT_EQ(document.FirstChild(), nullptr);

    // The same trick hidden from a scan that only counts tags.
    const std::string sHidden = Repeat("<a x=\"&#x\"></a>x1;\">", 100000);
    EXPECT_FALSE(CXmlLoader::Parse(sHidden.data(), sHidden.size(), sHidden.size(), document, "Hidden.xml"));
    EXPECT_TRUE(reports.Contains("Hidden.xml: elements nest deeper than 256"));
}

TEST(CXmlLoaderTest, ADocumentWithoutRootElementIsRefused)
{
    struct SCase
    {
        const char* m_szName;
        const char* m_szText;
        const char* m_szReport;
    };
    const SCase aCases[] = {
        {"DeclarationOnly", "<?xml version=\"1.0\"?>\n", "no root element"},
        {"DeclarationAndComment", "<?xml version=\"1.0\"?>\n<!-- written by the launcher -->\n", "no root element"},
        {"Nothing", "", "not well-formed"},
        {"WhiteSpace", "  \r\n ", "not well-formed"},
        {"CutInsideTheRoot", "<?xml version=\"1.0\"?>\n<Config><Display>", "not well-formed"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CReportCapture reports;
        TiXmlDocument document;
        EXPECT_FALSE(CXmlLoader::Parse(c.m_szText, std::strlen(c.m_szText), 4096, document, "Cut.xml"));
        EXPECT_TRUE(reports.Contains(std::string("Cut.xml: ") + c.m_szReport));
    }
}

TEST(CXmlLoaderTest, AWellFormedDocumentLoadsWithItsLineEndsMadeLf)
{
    const std::string sText = "<?xml version=\"1.0\"?>\r\n<r a=\"1\">\r\n<s>x\ry</s></r>";
    CReportCapture reports;
    TiXmlDocument document;
    ASSERT_TRUE(CXmlLoader::Parse(sText.data(), sText.size(), sText.size(), document, "Good.xml"));
    EXPECT_STREQ(document.RootElement()->Value(), "r");
    EXPECT_STREQ(document.RootElement()->FirstChildElement("s")->GetText(), "x y");
    EXPECT_EQ(reports.Count(), 0u);
    // Bytes after a zero byte are not part of the text.
    const std::string sWithZero = std::string("<r/>") + '\0' + "<<<";
    EXPECT_TRUE(CXmlLoader::Parse(sWithZero.data(), sWithZero.size(), 64, document, "Zero.xml"));
}

TEST(CXmlLoaderTest, FilesLargerThanTheLimitAreRefusedUnread)
{
    TestSupport::CTemporaryFolder folder("xml-loader");
    const fs::path path = folder.Path() / "Big.xml";
    TestSupport::WriteText(path, "<r/>");
    // A sparse file of 4 GiB: reading it whole would take gigabytes.
    fs::resize_file(path, uint64_t(4) << 30);
    CReportCapture reports;
    TiXmlDocument document;
    EXPECT_FALSE(CXmlLoader::LoadFile(path.c_str(), 64 * 1024, document, "Big.xml"));
    EXPECT_TRUE(reports.Contains("Big.xml: 4294967296 bytes are more than the 65536 this file may hold"));

    fs::resize_file(path, 64 * 1024);
    EXPECT_TRUE(CXmlLoader::LoadFile(path.c_str(), 64 * 1024, document, "Big.xml"));
    EXPECT_FALSE(CXmlLoader::Parse("<r/> ", 5, 4, document, "Memory.xml"));
    EXPECT_TRUE(reports.Contains("Memory.xml: 5 bytes are more than the 4"));
}

TEST(CXmlLoaderTest, MissingFilesFoldersAndPipesAreRefusedWithoutWaiting)
{
    TestSupport::CTemporaryFolder folder("xml-loader");
    const fs::path pipe = folder.Path() / "Pipe.xml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    CReportCapture reports;
    TiXmlDocument document;
    EXPECT_FALSE(CXmlLoader::LoadFile(pipe.c_str(), 1024, document));
    EXPECT_FALSE(CXmlLoader::LoadFile(folder.Path().c_str(), 1024, document));
    EXPECT_FALSE(CXmlLoader::LoadFile((folder.Path() / "Missing.xml").c_str(), 1024, document, "Missing.xml"));
    EXPECT_FALSE(CXmlLoader::LoadFile(nullptr, 1024, document));
    EXPECT_TRUE(reports.Contains("is not a plain file"));
    EXPECT_TRUE(reports.Contains("Missing.xml: cannot be opened"));
}
