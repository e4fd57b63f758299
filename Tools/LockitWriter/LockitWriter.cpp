// Writes a localisation table file from its readable source (LockitSource.h); see HELP.
#include "OrvexEngine/Interface/Managers/TextManager/OrvexLockitHashTable.h"
#include "Tools/LockitWriter/LockitSource.h"
#include "Tools/Support/ToolFiles.h"
#include "Tools/Support/ToolUsage.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
// The engine's reader refuses a table above this size; a larger source is not read either.
constexpr size_t MAX_SIZE = static_cast<size_t>(OrvexLockitHashTable::MAX_FILE_SIZE);

// Reads at most MAX_SIZE + 1 bytes, so that a larger file is known as such without reading it.
bool ReadFile(const std::string& sPath, std::string* psContent)
{
    // Binary mode keeps line ends and a 0x1A byte as they are on every platform.
    std::ifstream file(sPath, std::ios::binary);
    if (!file)
        return false;
    // The buffer has its full size before the read and is cut to the bytes that really arrived
    // afterwards.
    psContent->assign(MAX_SIZE + 1, '\0');
    file.read(&(*psContent)[0], static_cast<std::streamsize>(psContent->size()));
    psContent->resize(static_cast<size_t>(file.gcount()));
    // A file shorter than the buffer sets the end and fail bits, which is the normal case here, so
    // only the bad bit counts as an error.
    return !file.bad();
}

constexpr const char* HELP =
    "usage: LockitWriter <source.txt> <table.bin>\n"
    "Writes the localisation table <table.bin> that the program loads (Lockit/<name>.bin) from its\n"
    "readable source <source.txt>: UTF-8 text, one entry a line, \"KEY<TAB>text\"; in the text \\n is\n"
    "a line feed, \\t a tab and \\\\ a backslash; empty lines and lines starting with # are skipped.\n"
    "Each finding is one line on standard error, <source.txt>:<line>: what is wrong; a key given\n"
    "twice is a warning (the program finds the first).\n"
    "Exit codes: 0 written; 1 the source has faults or is too large (nothing is written); 2 a wrong\n"
    "command line, or a file that cannot be read or written.\n";
} // namespace

int main(int argc, char** argv)
{
    if (ToolUsage::AsksForHelp(argc, argv))
        return ToolUsage::PrintHelp(HELP);
    if (const char* szOption = ToolUsage::FindUnknownOption(argc, argv))
        return ToolUsage::UsageError("LockitWriter", HELP, (std::string("unknown option ") + szOption).c_str());
    if (argc != 3)
        return ToolUsage::UsageError("LockitWriter", HELP);
    const std::string sSourcePath = argv[1];
    const std::string sTablePath = argv[2];
    std::string sSource;
    if (!ReadFile(sSourcePath, &sSource))
    {
        std::cerr << "LockitWriter: cannot read " << sSourcePath << "\n";
        return 2;
    }
    // Can only be true through the one extra byte that ReadFile allows; the content is then cut
    // off and must not be parsed.
    if (sSource.size() > MAX_SIZE)
    {
        std::cerr << "LockitWriter: " << sSourcePath << " is larger than " << MAX_SIZE << " bytes, " << sTablePath
                  << " not written\n";
        return 1;
    }
    std::vector<std::string> vErrors;
    std::vector<std::string> vWarnings;
    const std::vector<SLockitEntry> vEntries = ParseLockitSource(sSource, sSourcePath, &vErrors, &vWarnings);
    // Warnings are printed but do not stop the table from being written.
    for (const std::string& sWarning : vWarnings)
        std::cerr << sWarning << " (warning)\n";
    for (const std::string& sError : vErrors)
        std::cerr << sError << "\n";
    // A single fault keeps the whole table from being written, so an existing table stays as it
    // was rather than losing entries.
    if (!vErrors.empty())
    {
        std::cerr << "LockitWriter: " << vErrors.size() << " fault(s), " << sTablePath << " not written\n";
        return 1;
    }
    const std::vector<uint8_t> vTable = EncodeLockitTable(vEntries);
    // A source within the limit can still give a table above it, since ASCII characters double in
    // size: the 4 bytes of "A", tab, "b" and line feed become four units, 8 bytes.
    if (vTable.size() > MAX_SIZE)
    {
        std::cerr << "LockitWriter: the table would be " << vTable.size() << " bytes, more than the " << MAX_SIZE
                  << " the engine reads; " << sTablePath << " not written\n";
        return 1;
    }
    // The table is complete in memory and has passed the size check before the target path is
    // touched.
    if (!ToolFiles::WriteReplacing(sTablePath, vTable))
    {
        std::cerr << "LockitWriter: cannot write " << sTablePath << "\n";
        return 2;
    }
    return 0;
}
