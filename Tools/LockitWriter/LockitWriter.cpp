// Writes a localisation table file from its readable source.
//   LockitWriter <source.txt> <table.bin>
// Exit code 0 when the table was written, 1 when the source has faults (nothing is written),
// 2 on a usage or file error.
#include "Tools/LockitWriter/LockitSource.h"
#include "Tools/Support/ToolFiles.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
bool ReadFile(const std::string& sPath, std::string* psContent)
{
    std::ifstream file(sPath, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream stream;
    stream << file.rdbuf();
    *psContent = stream.str();
    return !file.bad();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: LockitWriter <source.txt> <table.bin>\n";
        return 2;
    }
    const std::string sSourcePath = argv[1];
    const std::string sTablePath = argv[2];
    std::string sSource;
    if (!ReadFile(sSourcePath, &sSource))
    {
        std::cerr << "LockitWriter: cannot read " << sSourcePath << "\n";
        return 2;
    }
    std::vector<std::string> vErrors;
    std::vector<std::string> vWarnings;
    const std::vector<SLockitEntry> vEntries = ParseLockitSource(sSource, sSourcePath, &vErrors, &vWarnings);
    for (const std::string& sWarning : vWarnings)
        std::cerr << sWarning << " (warning)\n";
    for (const std::string& sError : vErrors)
        std::cerr << sError << "\n";
    if (!vErrors.empty())
    {
        std::cerr << "LockitWriter: " << vErrors.size() << " fault(s), " << sTablePath << " not written\n";
        return 1;
    }
    if (!ToolFiles::WriteReplacing(sTablePath, EncodeLockitTable(vEntries)))
    {
        std::cerr << "LockitWriter: cannot write " << sTablePath << "\n";
        return 2;
    }
    return 0;
}
