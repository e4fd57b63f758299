// A 2D texture of the engine layer, known by its file name and its size in pixels. This form
// only checks that the file exists in the data roots; pixels are the 3D engine's business.
#pragma once

#include <cstdint>
#include <string>

class CTexture
{
public:
    CTexture() = default;
    virtual ~CTexture() = default;
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // Takes the texture from a file of the data roots (with mipmaps unless bNoMipmaps).
    // False, with a report, when the file is not there; the texture then stays empty.
    bool Load(const char* szFileName, bool bNoMipmaps = false);
    bool IsLoaded() const { return !m_sFileName.empty(); }

    const std::string& GetFileName() const { return m_sFileName; }
    int32_t GetWidth() const { return m_iWidth; }   // pixels
    int32_t GetHeight() const { return m_iHeight; } // pixels
    void SetSize(int32_t iWidth, int32_t iHeight)
    {
        m_iWidth = iWidth;
        m_iHeight = iHeight;
    }

private:
    std::string m_sFileName;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    bool m_bNoMipmaps = false;
};
