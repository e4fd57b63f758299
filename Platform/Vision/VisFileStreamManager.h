// The file-stream manager of the 3D engine: what Vision::File opens, creates and looks for by
// name goes through the installed manager. The engine's own manager searches the mounted data
// directories and archives; a program may install a manager of its own in front of it
// (VisFile_cl::SetManager), which usually forwards to the one it replaced. Reference counted;
// any thread.
#pragma once

#include "Platform/Vision/VRefCounter.h"

#include <string>

class IVFileInStream;
class IVFileOutStream;

// Open flag: the caller reads the whole file at once (a hint; the stand-in reads entries of
// archives in one piece anyway).
constexpr int VFILESTREAM_FLAG_READ_WHOLE = 1;

class IVFileStreamManager : public VRefCounter
{
public:
    ~IVFileStreamManager() override = default;

    // The manager's name, for reports.
    virtual const char* GetName() = 0;
    // Opens a file by its name relative to the data roots; null when it is not found or the
    // name is refused.
    virtual IVFileInStream* Open(const char* szFileName, int iFlags) = 0;
    // Creates or truncates a file in the first data root that can hold it.
    virtual IVFileOutStream* Create(const char* szFileName, int iFlags) = 0;
    virtual bool Exists(const char* szFileName) = 0;
    // The path on disk of the file that Open would open; false when it is not a plain file.
    virtual bool GetNativePath(const char* szFileName, std::string& sNativePath) = 0;
};
