// A fresh empty folder under the system's temporary folder, removed with the object, and the
// small file helpers the tests share. Names hold a tag, the process id and a counter, so test
// processes that run in parallel (CTest starts one per test) never share a folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace TestSupport
{
namespace fs = std::filesystem;

// Writes the bytes, creating the folders on the way; replaces a file that is there.
inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& vBytes)
{
    std::error_code error;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(vBytes.data()), static_cast<std::streamsize>(vBytes.size()));
}

inline void WriteText(const fs::path& path, const std::string& sText)
{
    WriteBytes(path, std::vector<uint8_t>(sText.begin(), sText.end()));
}

// The whole file; empty when it cannot be read.
inline std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class CTemporaryFolder
{
public:
    explicit CTemporaryFolder(const std::string& sTag = "test")
    {
        static std::atomic<int> s_iCounter{0};
        m_Path = fs::temp_directory_path() /
                 ("skarrow-" + sTag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++s_iCounter));
        std::error_code error;
        fs::remove_all(m_Path, error);
        fs::create_directories(m_Path);
    }
    ~CTemporaryFolder()
    {
        std::error_code error;
        fs::remove_all(m_Path, error);
    }
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

    const fs::path& Path() const { return m_Path; }
    operator const fs::path&() const { return m_Path; }
    fs::path operator/(const fs::path& name) const { return m_Path / name; }
    std::string String() const { return m_Path.string(); }

    // Files inside the folder, by relative name.
    fs::path Write(const fs::path& name, const std::vector<uint8_t>& vBytes) const
    {
        WriteBytes(m_Path / name, vBytes);
        return m_Path / name;
    }
    fs::path WriteText(const fs::path& name, const std::string& sText) const
    {
        TestSupport::WriteText(m_Path / name, sText);
        return m_Path / name;
    }
    std::vector<uint8_t> Read(const fs::path& name) const { return ReadBytes(m_Path / name); }

private:
    fs::path m_Path;
};
} // namespace TestSupport
