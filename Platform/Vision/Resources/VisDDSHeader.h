// The header of a DDS texture file, read for the texture's size, format and mip levels: the
// engine keeps no pixels, but checks that the file holds every level its header declares.
// Accepted: 2D textures with uncompressed 8, 16, 24 or 32-bit pixels, DXT1, DXT3 or DXT5
// blocks (by four-character code or by the DX10 extension header), with or without mip
// levels. Refused, with the reason: a file too short for its header or its levels, a wrong
// magic or header size, sizes of 0 or above the largest texture, more levels than the size
// allows, volume and cube textures, other pixel formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class IVFileInStream;

enum VTextureFormat_e : int
{
    VTEXTURE_FORMAT_UNKNOWN = 0,
    VTEXTURE_FORMAT_L8,       // 8-bit luminance
    VTEXTURE_FORMAT_A8,       // 8-bit alpha
    VTEXTURE_FORMAT_R5G6B5,   // 16 bits
    VTEXTURE_FORMAT_A1R5G5B5, // 16 bits
    VTEXTURE_FORMAT_R8G8B8,   // 24 bits
    VTEXTURE_FORMAT_A8R8G8B8, // 32 bits with alpha
    VTEXTURE_FORMAT_X8R8G8B8, // 32 bits without alpha
    VTEXTURE_FORMAT_A8B8G8R8, // 32 bits with alpha, red in the low byte
    VTEXTURE_FORMAT_DXT1,
    VTEXTURE_FORMAT_DXT3,
    VTEXTURE_FORMAT_DXT5,
};

// The format's name ("DXT1", "A8R8G8B8", ...).
const char* VisTextureFormatName(VTextureFormat_e eFormat);

struct VisDDSInfo_t
{
    int32_t m_iWidth = 0;    // pixels
    int32_t m_iHeight = 0;   // pixels
    int32_t m_iMipLevels = 0; // levels in the file, 1 when it has none below the first
    VTextureFormat_e m_eFormat = VTEXTURE_FORMAT_UNKNOWN;
    uint64_t m_uDataSize = 0; // bytes of pixel data the levels take
};

namespace VisDDSHeader
{
// The largest width or height accepted, and the largest file read.
constexpr int32_t MAX_TEXTURE_SIZE = 16384;
constexpr int64_t MAX_FILE_SIZE = 512ll * 1024 * 1024;
// Bytes before the pixels: the magic and the header, then the DX10 extension when present.
constexpr size_t HEADER_SIZE = 128;
constexpr size_t DX10_HEADER_SIZE = 20;

// Reads the header from the stream's start. False with the reason in sError when the file
// is not a DDS texture the engine takes.
bool Read(IVFileInStream* pStream, VisDDSInfo_t& info, std::string& sError);
// The same on bytes in memory (uFileSize: the whole file's size, of which pData holds at
// least the first min(uFileSize, HEADER_SIZE + DX10_HEADER_SIZE) bytes).
bool Parse(const uint8_t* pData, size_t uSize, uint64_t uFileSize, VisDDSInfo_t& info, std::string& sError);
// Bytes of one level of that size in that format.
uint64_t LevelSize(VTextureFormat_e eFormat, int32_t iWidth, int32_t iHeight);
} // namespace VisDDSHeader
