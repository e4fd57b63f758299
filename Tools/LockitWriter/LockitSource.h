// The readable source of a localisation table and its encoding into the table file that the
// engine layer's text manager loads.
//
// Source: UTF-8 text, one entry per line, "KEY<TAB>text". The key is an ASCII identifier
// (letters, digits, underscore). In the text, \n stands for a line feed, \t for a tab and
// \\ for a backslash. Empty lines and lines starting with # are skipped; a UTF-8 byte-order
// mark and Windows line ends are accepted.
//
// Table file, little-endian: 4 bytes (0), int32 pair count N, then N pairs, each the key and
// then the text as UTF-16LE units, each ending with a 0x0000 unit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SLockitEntry
{
    std::string m_sKey;
    std::u16string m_sText;
};

// Parses a source text. Faults are appended to *pErrors as "name:line: message"; an entry with
// a fault is left out. A key given twice is kept twice (the loader finds the first) and noted
// in *pWarnings.
std::vector<SLockitEntry> ParseLockitSource(const std::string& sSource, const std::string& sName,
                                            std::vector<std::string>* pErrors, std::vector<std::string>* pWarnings);

// The table file's bytes for the entries, in order.
std::vector<uint8_t> EncodeLockitTable(const std::vector<SLockitEntry>& vEntries);
