#include "OrvexEngine/Interface/Useful/XmlLoader.h"

#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The measure of nesting follows TinyXML's parser step by step: where the parser recurses,
// how far each kind of node reaches, how it steps over characters (a UTF-8 character by the
// length its first byte announces once the document is UTF-8, a character reference up to
// the next ';' wherever it stands), and when the encoding changes. Where the parser would
// fail, it parses nothing more; there the measure stops following it and counts every
// element that could still open in the rest of the text instead, which is never less.
enum class EEncoding
{
    UNKNOWN,
    UTF8,
    LEGACY
};

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
// A letter as the parser judges it: ASCII letters, and every byte from 127 up.
bool IsAlpha(unsigned char c) { return c >= 127 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAlphaNum(unsigned char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); }
bool IsHexDigit(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool BeginsWithNoCase(const std::string& sText, const char* szStart)
{
    size_t i = 0;
    for (; szStart[i]; ++i)
        if (i >= sText.size() || LowerAscii(sText[i]) != LowerAscii(szStart[i]))
            return false;
    return true;
}

// Bytes the parser steps over for a UTF-8 character, by its first byte.
int Utf8Length(unsigned char c)
{
    if (c < 0xC2)
        return 1;
    if (c < 0xE0)
        return 2;
    if (c < 0xF0)
        return 3;
    if (c < 0xF5)
        return 4;
    return 1;
}

enum class ENode
{
    DECLARATION,
    COMMENT,
    CDATA,
    UNKNOWN,
    ELEMENT
};

class CNestingMeasure
{
public:
    CNestingMeasure(const char* szText, size_t uLength, int iStopAbove)
        : m_pBegin(szText), m_pEnd(szText + uLength), m_iStopAbove(iStopAbove < 0 ? 0 : iStopAbove)
    {
    }

    int Run()
    {
        const char* p = m_pBegin;
        if (At(p) == 0xEF && At(p + 1) == 0xBB && At(p + 2) == 0xBF)
            m_eEncoding = EEncoding::UTF8;
        p = SkipWhiteSpace(p);
        while (At(p))
        {
            if (m_iDepth == 0)
                p = DocumentStep(p);
            else
                p = ContentStep(p);
            if (!p)
                return m_iMax;
            p = SkipWhiteSpace(p);
        }
        return m_iMax;
    }

private:
    // Past the text there are only zero bytes, as in the padding.
    unsigned char At(const char* p) const { return p < m_pEnd ? static_cast<unsigned char>(*p) : 0; }

    bool StartsWith(const char* p, const char* szTag, bool bIgnoreCase) const
    {
        for (; *szTag; ++p, ++szTag)
        {
            const char c = static_cast<char>(At(p));
            if (c == 0 || (bIgnoreCase ? LowerAscii(c) != LowerAscii(*szTag) : c != *szTag))
                return false;
        }
        return true;
    }

    const char* SkipWhiteSpace(const char* p) const
    {
        for (;;)
        {
            if (m_eEncoding == EEncoding::UTF8 && At(p) == 0xEF &&
                ((At(p + 1) == 0xBB && At(p + 2) == 0xBF) || (At(p + 1) == 0xBF && (At(p + 2) == 0xBE || At(p + 2) == 0xBF))))
            {
                p += 3;
                continue;
            }
            if (!IsSpace(At(p)))
                return p;
            ++p;
        }
    }

    // A name: a letter or '_', then letters, digits and "_-.:". Null when none starts here.
    const char* ReadName(const char* p) const
    {
        if (!IsAlpha(At(p)) && At(p) != '_')
            return nullptr;
        while (IsAlphaNum(At(p)) || At(p) == '_' || At(p) == '-' || At(p) == '.' || At(p) == ':')
            ++p;
        return p;
    }

    // After an entity or character reference that starts at p ('&'); null where the parser fails.
    const char* StepEntity(const char* p) const
    {
        if (At(p + 1) == '#' && At(p + 2))
        {
            const bool bHex = At(p + 2) == 'x';
            const char* pDigits = p + (bHex ? 3 : 2);
            if (!At(pDigits))
                return nullptr;
            const void* pSemicolon = std::memchr(pDigits, ';', static_cast<size_t>(m_pEnd - pDigits));
            if (!pSemicolon)
                return nullptr;
            const char* pEnd = static_cast<const char*>(pSemicolon);
            // The parser reads the digits backwards from the ';' to the 'x' or '#'.
            for (const char* q = pEnd - 1; *q != (bHex ? 'x' : '#'); --q)
                if (bHex ? !IsHexDigit(static_cast<unsigned char>(*q)) : !(*q >= '0' && *q <= '9'))
                    return nullptr;
            return pEnd + 1;
        }
        static const char* const s_aszEntities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
        for (const char* szEntity : s_aszEntities)
            if (StartsWith(p, szEntity, false))
                return p + std::strlen(szEntity);
        return p + 1;
    }

    // After the character at p; null where the parser fails.
    const char* StepChar(const char* p) const
    {
        const int iLength = m_eEncoding == EEncoding::UTF8 ? Utf8Length(At(p)) : 1;
        if (iLength == 1)
            return At(p) == '&' ? StepEntity(p) : p + 1;
        return p + iLength;
    }

    // A quoted value from just after its opening quote: where its closing quote stands (or
    // where the text ends); null where the parser fails.
    const char* FindClosingQuote(const char* p, char cQuote) const
    {
        while (At(p) && At(p) != static_cast<unsigned char>(cQuote))
        {
            p = StepChar(p);
            if (!p)
                return nullptr;
        }
        return p;
    }

    // An attribute name="value" (or an unquoted value); after it, or null where the parser
    // fails. The value's bytes as written go to psValue when given.
    const char* SkipAttribute(const char* p, std::string* psValue) const
    {
        p = SkipWhiteSpace(p);
        const char* pNameEnd = ReadName(p);
        if (!pNameEnd || !At(pNameEnd))
            return nullptr;
        p = SkipWhiteSpace(pNameEnd);
        if (At(p) != '=')
            return nullptr;
        p = SkipWhiteSpace(p + 1);
        if (!At(p))
            return nullptr;
        const char* pValue = p;
        const char* pValueEnd = nullptr;
        if (At(p) == '\'' || At(p) == '"')
        {
            pValue = p + 1;
            pValueEnd = FindClosingQuote(pValue, static_cast<char>(At(p)));
            if (!pValueEnd)
                return nullptr;
            p = At(pValueEnd) ? pValueEnd + 1 : pValueEnd;
        }
        else
        {
            while (At(p) && !IsSpace(At(p)) && At(p) != '/' && At(p) != '>')
            {
                if (At(p) == '\'' || At(p) == '"')
                    return nullptr;
                ++p;
            }
            pValueEnd = p;
        }
        if (psValue)
            psValue->assign(pValue, static_cast<size_t>(std::min(pValueEnd, m_pEnd) - pValue));
        return p;
    }

    ENode Identify(const char* p) const
    {
        if (StartsWith(p, "<?xml", true))
            return ENode::DECLARATION;
        if (StartsWith(p, "<!--", false))
            return ENode::COMMENT;
        if (StartsWith(p, "<![CDATA[", false))
            return ENode::CDATA;
        if (StartsWith(p, "<!", false))
            return ENode::UNKNOWN;
        if (IsAlpha(At(p + 1)) || At(p + 1) == '_')
            return ENode::ELEMENT;
        return ENode::UNKNOWN;
    }

    // Every node but an element, from its '<': after it, or null where the parser fails.
    // A declaration's encoding goes to psEncoding (left empty without one).
    const char* SkipLeaf(ENode eNode, const char* p, std::string* psEncoding) const
    {
        switch (eNode)
        {
        case ENode::COMMENT:
            p += 4;
            while (At(p) && !StartsWith(p, "-->", false))
                ++p;
            return At(p) ? p + 3 : p;
        case ENode::CDATA:
            p += 9;
            while (At(p) && !StartsWith(p, "]]>", false))
                ++p;
            return At(p) ? p + 3 : nullptr;
        case ENode::UNKNOWN:
            ++p;
            while (At(p) && At(p) != '>')
                ++p;
            return At(p) ? p + 1 : p;
        case ENode::DECLARATION:
            p += 5;
            while (At(p))
            {
                if (At(p) == '>')
                    return p + 1;
                p = SkipWhiteSpace(p);
                const bool bEncoding = StartsWith(p, "encoding", true);
                if (bEncoding || StartsWith(p, "version", true) || StartsWith(p, "standalone", true))
                {
                    std::string sValue;
                    p = SkipAttribute(p, &sValue);
                    if (!p)
                        return nullptr;
                    if (bEncoding)
                        *psEncoding = sValue; // the last one counts
                }
                else
                {
                    while (At(p) && At(p) != '>' && !IsSpace(At(p)))
                        ++p;
                }
            }
            return nullptr;
        case ENode::ELEMENT:
            break;
        }
        return nullptr;
    }

    // A node at the document level, from where white space ends.
    const char* DocumentStep(const char* p)
    {
        if (At(p) != '<')
            return CountTheRest(p); // the parser stops here
        const ENode eNode = Identify(p);
        if (eNode == ENode::ELEMENT)
            return OpenElement(p);
        std::string sEncoding;
        const char* pAfter = SkipLeaf(eNode, p, &sEncoding);
        if (!pAfter)
            return CountTheRest(p);
        if (eNode == ENode::DECLARATION && m_eEncoding == EEncoding::UNKNOWN)
        {
            // The parser compares the value with its references resolved; a name of an
            // encoding is plain ASCII.
            for (const char c : sEncoding)
                if (c == '&' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80)
                    return CountTheRest(p);
            if (sEncoding.empty() || BeginsWithNoCase(sEncoding, "UTF-8") || BeginsWithNoCase(sEncoding, "UTF8"))
                m_eEncoding = EEncoding::UTF8;
            else
                m_eEncoding = EEncoding::LEGACY;
        }
        return pAfter;
    }

    // Text, an end tag or a node inside the element on top, from where white space ends.
    const char* ContentStep(const char* p)
    {
        if (At(p) != '<')
        {
            // Text, up to the '<' the parser stops at.
            const char* q = p;
            while (At(q) && At(q) != '<')
            {
                if (IsSpace(At(q)))
                    ++q;
                else if (!(q = StepChar(q)))
                    return CountTheRest(p);
            }
            return At(q) ? q : CountTheRest(p);
        }
        if (StartsWith(p, "</", false))
        {
            const SName& name = m_vNames.back();
            const char* q = p + 2;
            for (size_t i = 0; i < name.m_uLength; ++i, ++q)
                if (At(q) != static_cast<unsigned char>(name.m_pStart[i]))
                    return CountTheRest(p);
            q = SkipWhiteSpace(q);
            if (At(q) != '>')
                return CountTheRest(p);
            CloseElement();
            return q + 1;
        }
        const ENode eNode = Identify(p);
        if (eNode == ENode::ELEMENT)
            return OpenElement(p);
        // A declaration inside an element is read but changes no encoding.
        std::string sEncoding;
        const char* pAfter = SkipLeaf(eNode, p, &sEncoding);
        return pAfter ? pAfter : CountTheRest(p);
    }

    // An element's start tag from its '<': after "/>" (closed again) or after ">" (its content
    // follows); null once the measure is done.
    const char* OpenElement(const char* p)
    {
        if (++m_iDepth > m_iMax)
            m_iMax = m_iDepth;
        if (m_iMax > m_iStopAbove)
            return nullptr;
        const char* pName = SkipWhiteSpace(p + 1);
        const char* q = ReadName(pName);
        if (!q || !At(q))
            return CountTheRest(p);
        m_vNames.push_back({pName, static_cast<size_t>(q - pName)});
        for (;;)
        {
            q = SkipWhiteSpace(q);
            if (!At(q))
                return CountTheRest(p);
            if (At(q) == '/')
            {
                if (At(q + 1) != '>')
                    return CountTheRest(p);
                CloseElement();
                return q + 2;
            }
            if (At(q) == '>')
                return q + 1;
            q = SkipAttribute(q, nullptr);
            if (!q || !At(q))
                return CountTheRest(p);
        }
    }

    void CloseElement()
    {
        m_vNames.pop_back();
        --m_iDepth;
    }

    // Where the parser fails or stops: every '<' from p on that could open an element is
    // taken to nest inside what is open now. Null: the measure is done.
    const char* CountTheRest(const char* p)
    {
        int iDepth = m_iDepth;
        for (; p < m_pEnd && m_iMax <= m_iStopAbove; ++p)
            if (*p == '<' && (IsAlpha(At(p + 1)) || At(p + 1) == '_') && ++iDepth > m_iMax)
                m_iMax = iDepth;
        return nullptr;
    }

    struct SName
    {
        const char* m_pStart;
        size_t m_uLength;
    };

    const char* m_pBegin;
    const char* m_pEnd;
    int m_iStopAbove;
    EEncoding m_eEncoding = EEncoding::UNKNOWN;
    int m_iDepth = 0;
    int m_iMax = 0;
    std::vector<SName> m_vNames;
};

// The bytes made into the text TinyXML parses, as its own file loading does: the bytes up to
// the first zero byte, CR LF and lone CR made LF, then PARSE_PADDING zero bytes. In place.
void PrepareText(std::vector<char>& vBytes)
{
    size_t uOut = 0;
    for (size_t i = 0; i < vBytes.size() && vBytes[i] != 0; ++i)
    {
        if (vBytes[i] != '\r')
            vBytes[uOut++] = vBytes[i];
        else if (i + 1 >= vBytes.size() || vBytes[i + 1] != '\n')
            vBytes[uOut++] = '\n';
    }
    vBytes.resize(uOut);
    vBytes.insert(vBytes.end(), CXmlLoader::PARSE_PADDING, 0);
}

// Parses prepared text (uLength bytes, then the padding).
bool ParsePrepared(const std::vector<char>& vText, size_t uLength, TiXmlDocument& document, const char* szName,
                   int iMaxNesting)
{
    const int iNesting = CXmlLoader::MeasureNesting(vText.data(), uLength, iMaxNesting);
    if (iNesting > iMaxNesting)
    {
        ORVEX_REPORT_BAD_INPUT("CXmlLoader::Parse", szName, "elements nest deeper than %d; the document is refused",
                               iMaxNesting);
        return false;
    }
    document.Clear();
    document.Parse(vText.data());
    if (document.Error())
    {
        // The line goes with the name, as a compiler names a place: "Config.xml:12".
        std::string sPlace = szName ? szName : "";
        if (document.ErrorRow() > 0)
            sPlace += ":" + std::to_string(document.ErrorRow());
        ORVEX_REPORT_BAD_INPUT("CXmlLoader::Parse", sPlace.c_str(),
                               "not well-formed: %s (column %d); the document is refused", document.ErrorDesc(),
                               document.ErrorCol());
        return false;
    }
    if (!document.RootElement())
    {
        ORVEX_REPORT_BAD_INPUT("CXmlLoader::Parse", szName,
                               "no root element (the file may be cut short); the document is refused");
        return false;
    }
    return true;
}

void ReportTooLarge(const char* szName, unsigned long long uSize, size_t uMaxSize, bool bAtLeast)
{
    ORVEX_REPORT_BAD_INPUT("CXmlLoader::LoadFile", szName, "%s%llu bytes are more than the %zu this file may hold; not read",
                           bAtLeast ? "over " : "", uSize, uMaxSize);
}
} // namespace

int CXmlLoader::MeasureNesting(const char* szText, size_t uLength, int iStopAbove)
{
    if (!szText)
        return 0;
    return CNestingMeasure(szText, uLength, iStopAbove).Run();
}

bool CXmlLoader::Parse(const char* pBytes, size_t uSize, size_t uMaxSize, TiXmlDocument& document, const char* szName,
                       int iMaxNesting)
{
    if (!pBytes)
        uSize = 0;
    if (uSize > uMaxSize)
    {
        ReportTooLarge(szName, uSize, uMaxSize, false);
        return false;
    }
    std::vector<char> vText(pBytes, pBytes + uSize);
    PrepareText(vText);
    return ParsePrepared(vText, vText.size() - PARSE_PADDING, document, szName, iMaxNesting);
}

bool CXmlLoader::LoadFile(const char* szPath, size_t uMaxSize, TiXmlDocument& document, const char* szName,
                          int iMaxNesting)
{
    if (!szPath)
        szPath = "";
    if (!szName)
        szName = szPath;
    // Opened without waiting, so that a pipe or a device in the file's place cannot hold the
    // program; then it must be a plain file.
    const int iFile = ::open(szPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (iFile < 0)
    {
        ORVEX_REPORT_BAD_INPUT("CXmlLoader::LoadFile", szName, "cannot be opened (%s)", std::strerror(errno));
        return false;
    }
    struct stat info = {};
    if (::fstat(iFile, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(iFile);
        ORVEX_REPORT_BAD_INPUT("CXmlLoader::LoadFile", szName, "is not a plain file; not read");
        return false;
    }
    if (static_cast<unsigned long long>(info.st_size) > uMaxSize)
    {
        ::close(iFile);
        ReportTooLarge(szName, static_cast<unsigned long long>(info.st_size), uMaxSize, false);
        return false;
    }

    // At most one byte more than allowed, so that a file that grows while it is read is caught.
    std::vector<char> vBytes(static_cast<size_t>(info.st_size) + 1);
    size_t uRead = 0;
    for (;;)
    {
        if (uRead == vBytes.size())
        {
            if (uRead > uMaxSize)
                break;
            vBytes.resize(std::min(uMaxSize + 1, vBytes.size() * 2));
        }
        const ssize_t iCount = ::read(iFile, vBytes.data() + uRead, vBytes.size() - uRead);
        if (iCount < 0 && errno == EINTR)
            continue;
        if (iCount < 0)
        {
            const int iError = errno;
            ::close(iFile);
            ORVEX_REPORT_BAD_INPUT("CXmlLoader::LoadFile", szName, "cannot be read (%s)", std::strerror(iError));
            return false;
        }
        if (iCount == 0)
            break;
        uRead += static_cast<size_t>(iCount);
    }
    ::close(iFile);
    if (uRead > uMaxSize)
    {
        ReportTooLarge(szName, uMaxSize, uMaxSize, true);
        return false;
    }
    vBytes.resize(uRead);
    PrepareText(vBytes);
    return ParsePrepared(vBytes, vBytes.size() - PARSE_PADDING, document, szName, iMaxNesting);
}
