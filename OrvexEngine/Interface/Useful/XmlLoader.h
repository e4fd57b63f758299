// The one loader of XML documents: every reader of XML data (Config.xml, the game's XML
// records, achievement lists) loads through it, never through TinyXML's own file loading.
// It checks the size before reading, prepares the text as TinyXML's file loading does (text up
// to the first zero byte, line ends made LF) with zero bytes after it, so that no parse can
// run past the buffer, measures how deep the elements nest before TinyXML sees the text (its
// parser recurses once per level and would overflow the stack on a few thousand), and refuses
// a document that holds no root element. Every refusal is reported as bad input naming the
// file. Any thread; no state.
#pragma once

#include <cstddef>

class TiXmlDocument;

class CXmlLoader
{
public:
    // Elements inside each other that a document may hold: far more than any data of the
    // game needs, far fewer than would exhaust a thread's stack in the parser.
    static constexpr int MAX_NESTING = 256;
    // Zero bytes after the prepared text. TinyXML steps over a UTF-8 character by the length
    // its first byte announces (at most 4), so a text that ends inside a character would carry
    // it past a single terminator.
    static constexpr size_t PARSE_PADDING = 8;

    // Reads the file at szPath on disk and parses it into document. The file must be a plain
    // file of at most uMaxSize bytes: a larger one is refused before it is read. szName names
    // the file in reports (szPath when null). False (reported) when the file is missing,
    // cannot be read, is too large, nests too deep, is not well-formed or has no root element;
    // document is then not to be used.
    static bool LoadFile(const char* szPath, size_t uMaxSize, TiXmlDocument& document, const char* szName = nullptr,
                         int iMaxNesting = MAX_NESTING);

    // The same for a document's bytes already in memory (read through the engine's file
    // manager, for instance), checked against uMaxSize as a file would be.
    static bool Parse(const char* pBytes, size_t uSize, size_t uMaxSize, TiXmlDocument& document, const char* szName,
                      int iMaxNesting = MAX_NESTING);

    // How deep TinyXML's parser would nest elements when it parses szText: szText holds
    // uLength bytes without a zero byte, followed by at least PARSE_PADDING zero bytes. Never
    // less than the depth the parser reaches; counting stops once it passes iStopAbove, so
    // the answer is then iStopAbove + 1. Linear in the text.
    static int MeasureNesting(const char* szText, size_t uLength, int iStopAbove);
};
