/*
 * Keeps textures as records of size, format and level count, found by name in the "Textures"
 * resource manager. File textures take their data from the DDS header; textures made in memory
 * pass through CreateInMemory and are filed under a prefixed key. Both paths hold one mutex from
 * look-up to adding, and return the existing object when the name is known. Uploads are checked
 * and summarised, but the pixels are not stored. Scratch textures are renderable textures whose
 * name is built from the request.
 */
#include "Platform/Vision/Resources/VisTextureManager.h"

#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

VisTextureManager_cl Vision::TextureManager;

namespace
{
std::atomic<int> g_iLiveTextures{0};
std::atomic<int> g_iFileLoads{0};

// Held from the look-up to the adding of a new texture, so one name never makes two.
std::recursive_mutex g_TextureLoadMutex;

// Names of textures made in memory live apart from file names: "<memory>/" cannot begin a
// path inside the data roots.
const char* const MEMORY_KEY_PREFIX = "<memory>/";

// Counts the levels down to 1 x 1, led by the larger side: 256 x 64 takes eight halvings of 256,
// so nine levels.
int32_t FullChain(int32_t iWidth, int32_t iHeight)
{
    int32_t iLevels = 1;
    for (int32_t iSize = std::max(iWidth, iHeight); iSize > 1; iSize /= 2)
        ++iLevels;
    return iLevels;
}

// Stores the bare reason for the caller to query, and warns with method and name added.
void Fail(const char* szMethod, const char* szName, const std::string& sReason)
{
    VisSetLastResourceError(sReason);
    Vision::Error.Warning("%s: texture '%s' cannot be loaded: %s", szMethod, szName ? szName : "", sReason.c_str());
}
} // namespace

// The file's level count is clamped to 1 to 255 to fit its byte: 0 becomes 1 and 300 becomes 255.
// iMipLevels is kept as given.
VTextureObject::VTextureObject(const char* szName, VTextureKind_e eKind, int32_t iWidth, int32_t iHeight,
                               VTextureFormat_e eFormat, int32_t iMipLevels, int32_t iFileMipLevels)
    : VManagedResource(szName), m_eKind(eKind), m_iWidth(iWidth), m_iHeight(iHeight), m_eFormat(eFormat),
      m_iMipLevels(iMipLevels), m_uFileMipLevels(static_cast<uint8_t>(std::min<int32_t>(std::max(iFileMipLevels, 1), 255)))
{
    ++g_iLiveTextures;
}

VTextureObject::~VTextureObject() { --g_iLiveTextures; }

int VTextureObject::GetLiveTextureCount() { return g_iLiveTextures.load(); }

// Checks that an upload would fit, then records its mean and checksum in place of the pixels. A
// refused upload warns, returns false and leaves the count and the last results unchanged.
bool VTextureObject::UpdateRect(int iLevel, int iX, int iY, int iWidth, int iHeight, int iPitch, const void* pData, int)
{
    int iBytesPerPixel = 0;
    // Formats not listed, the DXT ones among them, keep 0 bytes per pixel and are refused below.
    switch (m_eFormat)
    {
    case VTEXTURE_FORMAT_L8:
    case VTEXTURE_FORMAT_A8: iBytesPerPixel = 1; break;
    case VTEXTURE_FORMAT_R5G6B5:
    case VTEXTURE_FORMAT_A1R5G5B5: iBytesPerPixel = 2; break;
    case VTEXTURE_FORMAT_R8G8B8: iBytesPerPixel = 3; break;
    case VTEXTURE_FORMAT_A8R8G8B8:
    case VTEXTURE_FORMAT_X8R8G8B8:
    case VTEXTURE_FORMAT_A8B8G8R8: iBytesPerPixel = 4; break;
    default: break;
    }
    int32_t iLevelWidth = m_iWidth;
    int32_t iLevelHeight = m_iHeight;
    // Halves down to the level's size, with neither side below 1: 64 x 16 is 8 x 2 at level 3 and
    // 2 x 1 at level 5. The limit of 32 keeps a huge iLevel from looping long; 31 halvings bring
    // any 32-bit size to 1.
    for (int i = 0; i < iLevel && i < 32; ++i)
    {
        iLevelWidth = std::max(iLevelWidth / 2, 1);
        iLevelHeight = std::max(iLevelHeight / 2, 1);
    }
    // The offset is subtracted from the level size because iX + iWidth could overflow. At iX = 60
    // in a level 64 wide, a width of 8 fails, as only 4 remain.
    const bool bFits = iLevel >= 0 && iLevel < std::max(m_iMipLevels, 1) && iX >= 0 && iY >= 0 && iWidth > 0 && iHeight > 0 &&
                       iWidth <= iLevelWidth - iX && iHeight <= iLevelHeight - iY;
    // File textures take no uploads. The pitch may exceed the row's bytes but not fall short of
    // them, and the product is formed in 64 bits so that a large width cannot wrap.
    if (m_eKind == VTEXTURE_KIND_FILE || iBytesPerPixel == 0 || !bFits || !pData ||
        static_cast<int64_t>(iPitch) < static_cast<int64_t>(iWidth) * iBytesPerPixel)
    {
        Vision::Error.Warning("VTextureObject::UpdateRect: '%s' takes no upload of %d x %d at (%d, %d) level %d, pitch %d",
                              GetFilename().c_str(), iWidth, iHeight, iX, iY, iLevel, iPitch);
        return false;
    }
    // Only the pixel bytes of a row are read, so padding up to the pitch changes neither mean nor
    // checksum.
    const size_t uRow = static_cast<size_t>(iWidth) * static_cast<size_t>(iBytesPerPixel);
    uint64_t uSum = 0;
    uint64_t uHash = 1469598103934665603ull;
    const auto* pBytes = static_cast<const unsigned char*>(pData);
    for (int y = 0; y < iHeight; ++y)
    {
        const unsigned char* pRow = pBytes + static_cast<size_t>(y) * static_cast<size_t>(iPitch);
        for (size_t x = 0; x < uRow; ++x)
        {
            uSum += pRow[x];
            // Unlike the sum, this depends on the order of the bytes: the same bytes rearranged
            // keep their mean but generally change the checksum. The unsigned product wraps by
            // definition.
            uHash = (uHash ^ pRow[x]) * 1099511628211ull;
        }
    }
    ++m_uUploads;
    // The mean is per byte, not per pixel: bytes 10, 20, 30 and 40 give 25. The divisor cannot be
    // zero, since bFits demands a positive width and height.
    m_fLastUploadMean = static_cast<double>(uSum) / static_cast<double>(uRow * static_cast<size_t>(iHeight));
    m_uLastUploadChecksum = uHash;
    return true;
}

// An estimate at four bytes per pixel, whatever the format or texture type. A 4 x 2 texture with
// three levels counts 32 + 8 + 4 = 44 bytes. A side of zero or less gives 0.
int64_t VTextureObject::GetMemoryUsage() const
{
    int64_t iBytes = 0;
    int64_t iWidth = m_iWidth > 0 ? m_iWidth : 0;
    int64_t iHeight = m_iHeight > 0 ? m_iHeight : 0;
    for (int32_t i = 0; i < (m_iMipLevels > 0 ? m_iMipLevels : 1) && iWidth > 0 && iHeight > 0; ++i)
    {
        iBytes += 4 * iWidth * iHeight;
        iWidth = iWidth > 1 ? iWidth / 2 : 1;
        iHeight = iHeight > 1 ? iHeight / 2 : 1;
    }
    return iBytes;
}

VisResourceManager_cl& VisTextureManager_cl::GetManager() const
{
    // The result is dereferenced at once, so the "Textures" manager must be there before any
    // look-up or load.
    return *Vision::ResourceSystem.GetResourceManagerByName("Textures");
}

int VisTextureManager_cl::GetFileLoadCount() const { return g_iFileLoads.load(); }

// Only looks; it neither loads nor refreshes the time stamp. The file key is tried first, so a
// file texture hides one made in memory under the same name.
VTextureObject* VisTextureManager_cl::FindTexture(const char* szName) const
{
    std::string sKey;
    if (VisResourceManager_cl::MakeKey(szName, true, sKey))
        if (VManagedResource* pFound = GetManager().FindResourceByKey(sKey))
            return static_cast<VTextureObject*>(pFound);
    if (VisResourceManager_cl::MakeKey(szName, false, sKey))
        return static_cast<VTextureObject*>(GetManager().FindResourceByKey(MEMORY_KEY_PREFIX + sKey));
    return nullptr;
}

// Marks the very object Load2DTexture keeps for that name, so holders of it from an earlier 2D
// load see the type change too. The flags are not passed on.
VTextureObject* VisTextureManager_cl::LoadCubemapTexture(const char* szFileName, int /*iFlags*/)
{
    VTextureObject* pTexture = Load2DTexture(szFileName);
    if (pTexture)
        pTexture->SetTextureType(VTEXTURE_TYPE_CUBEMAP);
    return pTexture;
}

VTextureObject* VisTextureManager_cl::Load2DTexture(const char* szFileName, int iFlags)
{
    const char* szMethod = "VisTextureManager_cl::Load2DTexture";
    VisSetLastResourceError(std::string());
    std::string sKey;
    if (!szFileName || !*szFileName)
    {
        Fail(szMethod, "", "no file name given");
        return nullptr;
    }
    if (!VisResourceManager_cl::MakeKey(szFileName, true, sKey))
    {
        Fail(szMethod, szFileName, "the path leaves the data directories");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(g_TextureLoadMutex);
    VisResourceManager_cl& manager = GetManager();
    // A known name returns before iFlags is looked at, so the level count settled by the first
    // load stands.
    if (VManagedResource* pFound = manager.FindResourceByKey(sKey))
    {
        pFound->UpdateTimeStamp();
        return static_cast<VTextureObject*>(pFound);
    }

    IVFileInStream* pStream = Vision::File.Open(szFileName);
    if (!pStream)
    {
        Fail(szMethod, szFileName, "the file is not in the data directories");
        return nullptr;
    }
    // Counts files opened, including those whose header is then refused; finding a loaded texture
    // adds nothing.
    ++g_iFileLoads;
    VisDDSInfo_t info;
    std::string sError;
    const bool bRead = VisDDSHeader::Read(pStream, info, sError);
    // Closed before the result is tested, so the failing path releases the stream as well.
    pStream->Close();
    if (!bRead)
    {
        Fail(szMethod, szFileName, sError);
        return nullptr;
    }
    int32_t iLevels = info.m_iMipLevels;
    // Only a file with a single level is given a full chain: 256 x 256 goes from 1 to 9. A file
    // with its own chain keeps it. The file's own count is passed on separately as the last
    // argument.
    if (iLevels == 1 && (iFlags & VTM_FLAG_MIPMAPS))
        iLevels = FullChain(info.m_iWidth, info.m_iHeight);
    VTextureObject* pTexture = new VTextureObject(szFileName, VTEXTURE_KIND_FILE, info.m_iWidth, info.m_iHeight,
                                                  info.m_eFormat, iLevels, info.m_iMipLevels);
    pTexture->SetResourceFlag(VRESOURCEFLAG_FROM_FILE);
    pTexture->UpdateTimeStamp();
    // Reached only with a readable header, so a name that failed is not remembered and the file is
    // tried again next time.
    manager.AddResource(pTexture, sKey);
    return pTexture;
}

// The name is the identity here. An empty texture already known by that name is returned even when
// another size or format is asked for; only requests for a render target compare them.
VTextureObject* VisTextureManager_cl::CreateInMemory(const char* szMethod, VTextureKind_e eKind, const char* szName,
                                                     int32_t iWidth, int32_t iHeight, VTextureFormat_e eFormat)
{
    VisSetLastResourceError(std::string());
    std::string sKey;
    if (!szName || !*szName || !VisResourceManager_cl::MakeKey(szName, false, sKey))
    {
        Fail(szMethod, "", "no name given");
        return nullptr;
    }
    sKey = MEMORY_KEY_PREFIX + sKey;
    std::lock_guard<std::recursive_mutex> lock(g_TextureLoadMutex);
    VisResourceManager_cl& manager = GetManager();
    if (VManagedResource* pFound = manager.FindResourceByKey(sKey))
    {
        VTextureObject* pTexture = static_cast<VTextureObject*>(pFound);
        // A render target asked for in another size or format is a new one under that name;
        // the old one lives on for those who hold it.
        const bool bSameTarget = eKind != VTEXTURE_KIND_RENDERABLE ||
                                 (pTexture->GetTextureWidth() == iWidth && pTexture->GetTextureHeight() == iHeight &&
                                  pTexture->GetTextureFormat() == eFormat);
        if (bSameTarget)
            return pTexture;
        // Takes the old target off the key, which the new one is added under below.
        manager.RemoveResource(pTexture);
    }
    // Tested after the look-up, so it applies only when a new texture has to be made.
    if (iWidth <= 0 || iHeight <= 0 || iWidth > VisDDSHeader::MAX_TEXTURE_SIZE || iHeight > VisDDSHeader::MAX_TEXTURE_SIZE)
    {
        Fail(szMethod, szName,
             "size " + std::to_string(iWidth) + " x " + std::to_string(iHeight) + " is outside 1 to " +
                 std::to_string(VisDDSHeader::MAX_TEXTURE_SIZE));
        return nullptr;
    }
    VTextureObject* pTexture = new VTextureObject(szName, eKind, iWidth, iHeight, eFormat, 1, 1);
    pTexture->UpdateTimeStamp();
    manager.AddResource(pTexture, sKey);
    return pTexture;
}

VTextureObject* VisTextureManager_cl::CreateEmpty2DTextureObject(const char* szName, int32_t iWidth, int32_t iHeight,
                                                                 VTextureFormat_e eFormat)
{
    return CreateInMemory("VisTextureManager_cl::CreateEmpty2DTextureObject", VTEXTURE_KIND_EMPTY, szName, iWidth,
                          iHeight, eFormat);
}

VTextureObject* VisTextureManager_cl::CreateRenderableTexture(const char* szName, int32_t iWidth, int32_t iHeight,
                                                              VTextureFormat_e eFormat)
{
    return CreateInMemory("VisTextureManager_cl::CreateRenderableTexture", VTEXTURE_KIND_RENDERABLE, szName, iWidth,
                          iHeight, eFormat);
}

VTextureObject* VisTextureManager_cl::CreateRenderableTexture(const char* szName, const VisRenderableTextureConfig_t& config)
{
    VTextureFormat_e eFormat = static_cast<VTextureFormat_e>(config.m_iFormat);
    // Valid codes lie above UNKNOWN and up to DXT5, so a format added after DXT5 is refused until
    // this bound moves. An unknown code costs a warning, not the texture.
    if (config.m_iFormat <= VTEXTURE_FORMAT_UNKNOWN || config.m_iFormat > VTEXTURE_FORMAT_DXT5)
    {
        Vision::Error.Warning("VisTextureManager_cl::CreateRenderableTexture: '%s': format code %d is unknown; "
                              "made as A8R8G8B8",
                              szName ? szName : "", config.m_iFormat);
        eFormat = VTEXTURE_FORMAT_A8R8G8B8;
    }
    return CreateRenderableTexture(szName, config.m_iWidth, config.m_iHeight, eFormat);
}

VTextureObject* VisTextureManager_cl::GetPlainWhiteTexture()
{
    // The first call makes the texture and later ones find it by name. Nothing is uploaded to it
    // here.
    return CreateEmpty2DTextureObject("PlainWhite", 4, 4);
}

ScratchTexturePool_cl& ScratchTexturePool_cl::GlobalManager()
{
    static ScratchTexturePool_cl s_Pool;
    return s_Pool;
}

// Size and format make up the name: 256 x 128 with code 6 is "ScratchTexture256x128_6". Equal
// requests therefore share one texture, even while an earlier caller is still using it. The
// unnamed parameters have no effect.
VTextureObject* ScratchTexturePool_cl::GetScratchTexture(int32_t iWidth, int32_t iHeight, int32_t iFormat, int32_t,
                                                         int32_t, int32_t, int32_t, int32_t)
{
    VisRenderableTextureConfig_t config;
    config.m_iWidth = iWidth;
    config.m_iHeight = iHeight;
    config.m_iFormat = iFormat;
    const std::string sName =
        "ScratchTexture" + std::to_string(iWidth) + "x" + std::to_string(iHeight) + "_" + std::to_string(iFormat);
    return Vision::TextureManager.CreateRenderableTexture(sName.c_str(), config);
}

D3DFORMAT VTextureObject::ToD3DUploadFormat(VTextureFormat_e eFormat)
{
    // There is no default label, so compilers that check enum switches can point out a format
    // added later. UNKNOWN and values outside the enum end at D3DFMT_UNKNOWN.
    switch (eFormat)
    {
    case VTEXTURE_FORMAT_L8:
        return D3DFMT_L8;
    case VTEXTURE_FORMAT_A8:
        return D3DFMT_A8;
    case VTEXTURE_FORMAT_R5G6B5:
        return D3DFMT_R5G6B5;
    case VTEXTURE_FORMAT_A1R5G5B5:
        return D3DFMT_A1R5G5B5;
    case VTEXTURE_FORMAT_R8G8B8:
        return D3DFMT_R8G8B8;
    case VTEXTURE_FORMAT_A8R8G8B8:
        return D3DFMT_A8R8G8B8;
    case VTEXTURE_FORMAT_X8R8G8B8:
        return D3DFMT_X8R8G8B8;
    case VTEXTURE_FORMAT_A8B8G8R8:
        return D3DFMT_A8B8G8R8;
    case VTEXTURE_FORMAT_DXT1:
        return D3DFMT_DXT1;
    case VTEXTURE_FORMAT_DXT3:
        return D3DFMT_DXT3;
    case VTEXTURE_FORMAT_DXT5:
        return D3DFMT_DXT5;
    case VTEXTURE_FORMAT_UNKNOWN:
        break;
    }
    return D3DFMT_UNKNOWN;
}
