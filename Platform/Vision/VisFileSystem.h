// A root the file manager searches: a data directory now; mounted archives follow the same
// interface. Roots take paths already normalised into components (VisFilePath), so they
// never see a path that leaves them. Roots are used from several threads at once.
#pragma once

#include <string>
#include <vector>

class IVFileInStream;
class IVFileOutStream;

using VisPathComponents = std::vector<std::string>;

class IVFileSystem
{
public:
    virtual ~IVFileSystem() = default;
    // What reports call the root (its folder or archive).
    virtual const std::string& GetName() const = 0;
    // Opens the file for reading; null when this root does not hold it. sName is the name
    // as the caller gave it, kept by the stream.
    virtual IVFileInStream* Open(const VisPathComponents& path, const std::string& sName) = 0;
    virtual bool Exists(const VisPathComponents& path) = 0;
    // Creates or truncates the file for writing; null when this root cannot hold it.
    virtual IVFileOutStream* Create(const VisPathComponents& path, const std::string& sName) = 0;
    // The file's path on disk, for libraries that open files themselves; false when it is
    // not a plain file of this root.
    virtual bool GetNativePath(const VisPathComponents& path, std::string& sNativePath) = 0;
};

// A folder on disk. Creating a file creates the folders it needs inside the root.
class VDirectoryFileSystem : public IVFileSystem
{
public:
    // The folder as an absolute path.
    explicit VDirectoryFileSystem(const std::string& sRoot);

    const std::string& GetName() const override { return m_sRoot; }
    IVFileInStream* Open(const VisPathComponents& path, const std::string& sName) override;
    bool Exists(const VisPathComponents& path) override;
    IVFileOutStream* Create(const VisPathComponents& path, const std::string& sName) override;
    bool GetNativePath(const VisPathComponents& path, std::string& sNativePath) override;

private:
    std::string m_sRoot;
};
