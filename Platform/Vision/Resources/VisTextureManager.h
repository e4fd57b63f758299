// Textures of the 3D engine and their manager (Vision::TextureManager, the resource manager
// "Textures"). A texture loaded from a file is found again by its name: every load of one
// file, in any spelling of its path, gives the same texture object. The engine layer's 2D and
// 3D objects also ask for textures made in memory: empty textures (a size and a format, no
// file) and renderable textures (targets a render context draws into), likewise one object
// per name. No pixels are kept: a texture is its size, format and mip levels.
#pragma once

#include "Platform/Vision/Resources/VisDDSHeader.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/VisD3D.h"

#include <cstdint>

// Flags of Load2DTexture.
enum VisTextureLoadFlag_e
{
    VTM_FLAG_DEFAULT = 0,
    VTM_FLAG_MIPMAPS = 0x1, // a file with one level gets the whole chain generated below it
};

// The shape of a texture, as the engine's texture type numbers it.
enum VTextureType_e
{
    VTEXTURE_TYPE_2D = 1,
    VTEXTURE_TYPE_CUBEMAP = 3, // a file read as a cube map
};

enum VTextureKind_e
{
    VTEXTURE_KIND_FILE = 0,   // loaded from a file
    VTEXTURE_KIND_EMPTY,      // made in memory, filled by the program
    VTEXTURE_KIND_RENDERABLE, // a render target
};

class VTextureObject : public VManagedResource
{
public:
    VTextureObject(const char* szName, VTextureKind_e eKind, int32_t iWidth, int32_t iHeight, VTextureFormat_e eFormat,
                   int32_t iMipLevels, int32_t iFileMipLevels);
    ~VTextureObject() override;

    VTextureKind_e GetKind() const { return m_eKind; }
    // 2D, or a cube map once its file was read as one (this engine keeps no faces).
    VTextureType_e GetTextureType() const { return m_eType; }
    void SetTextureType(VTextureType_e eType) { m_eType = eType; }
    bool IsRenderable() const { return m_eKind == VTEXTURE_KIND_RENDERABLE; }
    int32_t GetTextureWidth() const { return m_iWidth; }   // pixels
    int32_t GetTextureHeight() const { return m_iHeight; } // pixels
    VTextureFormat_e GetTextureFormat() const { return m_eFormat; }
    // The device's format for uploads of an engine format (unknown for none).
    static D3DFORMAT ToD3DUploadFormat(VTextureFormat_e eFormat);
    // Levels the texture has: those of its file, or the generated chain.
    int32_t GetMipMapLevelCount() const { return m_iMipLevels; }
    // Levels its file brought (1 for a file without levels below the first; 1 for textures
    // made in memory), at most 255.
    uint8_t GetFileMipLevelCount() const { return m_uFileMipLevels; }

    // Four bytes per pixel of every level of the texture.
    int64_t GetMemoryUsage() const override;

    // Textures alive in the process.
    static int GetLiveTextureCount();

    // For a texture a render context's picture was copied into: the number of the frame whose
    // picture it holds (VisFrameRecord); 0 before the first copy.
    void SetImageFrame(uint64_t uFrame) { m_uImageFrame = uFrame; }
    uint64_t GetImageFrame() const { return m_uImageFrame; }

    // Uploads pixels into a rectangle of a level of a texture made in memory (not a file's, not
    // a compressed format): iWidth x iHeight pixels from pData, rows iPitch bytes apart. The
    // pixels are not kept; the upload is counted, and the mean byte value and a checksum of
    // what was uploaded are kept, so that tests can tell pictures apart. False (warned) for a
    // rectangle outside the level, a pitch shorter than a row, or no data. The flags are not
    // read. Main thread.
    bool UpdateRect(int iLevel, int iX, int iY, int iWidth, int iHeight, int iPitch, const void* pData, int iFlags = 0);
    uint64_t GetUploadCount() const { return m_uUploads; }
    // Of the last upload: the mean of its bytes (0 before one) and its FNV-1a checksum.
    double GetLastUploadMean() const { return m_fLastUploadMean; }
    uint64_t GetLastUploadChecksum() const { return m_uLastUploadChecksum; }

private:
    VTextureKind_e m_eKind;
    VTextureType_e m_eType = VTEXTURE_TYPE_2D;
    int32_t m_iWidth;
    int32_t m_iHeight;
    VTextureFormat_e m_eFormat;
    int32_t m_iMipLevels;
    uint8_t m_uFileMipLevels;
    uint64_t m_uImageFrame = 0;
    uint64_t m_uUploads = 0;
    double m_fLastUploadMean = 0.0;
    uint64_t m_uLastUploadChecksum = 0;
};

// What a renderable texture is made with.
struct VisRenderableTextureConfig_t
{
    int32_t m_iTargetKind = 2;    // 2: a 2D colour target (the only kind this engine makes)
    int32_t m_iWidth = 0;         // pixels
    int32_t m_iHeight = 0;        // pixels
    int32_t m_iFormat = 0;        // a VTextureFormat_e code
    int32_t m_iMultiSampling = 0; // samples; 0 none
    int32_t m_iFlags = 0;         // not read
};

class VisTextureManager_cl
{
public:
    // The texture of that file, loaded on first use (DDS files, Platform/Vision/Resources/
    // VisDDSHeader.h). Null, with a warning naming the file and what is wrong with it
    // (VisGetLastResourceError), when the file is missing, refused or not a texture.
    VTextureObject* Load2DTexture(const char* szFileName, int iFlags = VTM_FLAG_DEFAULT);
    // A cube map's file: read as Load2DTexture reads a file (this engine keeps no faces), the
    // texture then reports itself a cube map; the flags are not read.
    VTextureObject* LoadCubemapTexture(const char* szFileName, int iFlags = 0);
    // A texture made in memory under that name, or the one made before under it (whatever
    // size it was made with). Null, with a warning, for a size outside 1 to 16384.
    VTextureObject* CreateEmpty2DTextureObject(const char* szName, int32_t iWidth, int32_t iHeight,
                                               VTextureFormat_e eFormat = VTEXTURE_FORMAT_A8R8G8B8);
    VTextureObject* CreateRenderableTexture(const char* szName, int32_t iWidth, int32_t iHeight,
                                            VTextureFormat_e eFormat = VTEXTURE_FORMAT_A8R8G8B8);
    // The same with the size and format of the record (a format code outside the known ones
    // makes an A8R8G8B8 target, with a warning).
    VTextureObject* CreateRenderableTexture(const char* szName, const VisRenderableTextureConfig_t& config);
    // The engine's plain white texture (made on first use, 4 x 4): what untextured 2D draws and
    // screen masks show.
    VTextureObject* GetPlainWhiteTexture();
    // The texture loaded or made under that name, or null.
    VTextureObject* FindTexture(const char* szName) const;

    // The resource manager "Textures".
    VisResourceManager_cl& GetManager() const;
    // How many texture files were read (a texture found again reads none).
    int GetFileLoadCount() const;

private:
    VTextureObject* CreateInMemory(const char* szMethod, VTextureKind_e eKind, const char* szName, int32_t iWidth,
                                   int32_t iHeight, VTextureFormat_e eFormat);
};

// Render targets lent for a moment's work (a copy of the picture, a blur): one per size and
// format, made on first need and kept by the texture manager.
class ScratchTexturePool_cl
{
public:
    static ScratchTexturePool_cl& GlobalManager();
    // A renderable texture of that size and format code (1 to 4; others A8R8G8B8). The index
    // and the last four values choose among several of one size; this engine keeps one.
    VTextureObject* GetScratchTexture(int32_t iWidth, int32_t iHeight, int32_t iFormat, int32_t iIndex, int32_t iA,
                                      int32_t iB, int32_t iC, int32_t iD);
};

namespace Vision
{
extern VisTextureManager_cl TextureManager;
}
