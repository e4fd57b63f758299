// The one XML loader's measure of nesting, against TinyXML itself: for any text, the measure
// must reach at least the depth the parser reaches, or a text could slip past the loader's
// bound and overflow the parser's stack. Texts the measure finds shallow enough are parsed,
// and the deepest element the parser linked (it links every element it entered, also when it
// fails further on) is compared with the measure; then the loader's own checks run.
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
// Texts up to a megabyte: deep enough for nesting many times the loader's bound.
constexpr size_t MAX_INPUT_SIZE = 1024 * 1024;
// Deeper than the loader's bound, yet far from what would overflow the parser's stack.
constexpr int COMPARE_UP_TO = 4 * CXmlLoader::MAX_NESTING;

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
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > MAX_INPUT_SIZE)
        return -1;
    // The text as the loader hands it over: up to the first zero byte, then the padding.
    const char* pBytes = reinterpret_cast<const char*>(pData);
    const size_t uLength = std::find(pBytes, pBytes + uSize, '\0') - pBytes;
    std::vector<char> vText(pBytes, pBytes + uLength);
    vText.insert(vText.end(), CXmlLoader::PARSE_PADDING, '\0');

    const int iMeasured = CXmlLoader::MeasureNesting(vText.data(), uLength, COMPARE_UP_TO);
    SKARROW_FUZZ_CHECK(iMeasured >= 0 && iMeasured <= COMPARE_UP_TO + 1);
    if (iMeasured <= COMPARE_UP_TO)
    {
        TiXmlDocument document;
        document.Parse(vText.data());
        SKARROW_FUZZ_CHECK(TreeDepth(document) <= iMeasured);
    }

    // The loader: a document it accepts has a root element and nests within the bound.
    TiXmlDocument document;
    if (CXmlLoader::Parse(pBytes, uSize, MAX_INPUT_SIZE, document, "fuzz.xml"))
    {
        SKARROW_FUZZ_CHECK(document.RootElement() != nullptr);
        SKARROW_FUZZ_CHECK(TreeDepth(document) <= CXmlLoader::MAX_NESTING);
    }
    return 0;
}
