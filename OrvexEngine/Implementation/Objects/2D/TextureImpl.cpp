/*
 * Fills a texture from a file, an empty allocation or a render target, and answers size, format
 * and name queries from the engine texture held. The creation paths end in SetEngineTexture, also
 * on failure, so a failed attempt drops the previous texture instead of keeping it. With nothing
 * held, the size and format read 0 and the file name is empty. Render targets take their names
 * from a counter shared by the whole process.
 */
#include "OrvexEngine/Implementation/Objects/2D/TextureImpl.h"

#include "OrvexEngine/Interface/Useful/Report.h"

#include <atomic>
#include <cstdio>

// The derived class contains the base, so this one check covers both kinds built in the face.
static_assert(sizeof(CRenderableTextureImpl) <= TFaceStorage<CTextureImpl>::kSize,
              "CRenderableTextureImpl does not fit the texture face");

namespace
{
const char* const TEXTURE_IMPL_SOURCE = "OrvexEngine/Implementation/Objects/2D/TextureImpl";

// The engine format code of each render-target format index.
const int32_t RENDERABLE_FORMAT_CODES[CRenderableTextureImpl::FORMAT_COUNT] = {1, 2, 3, 4};

// Atomic, so render targets created on different threads get different numbers.
std::atomic<int32_t> g_iRenderableTextureNumber{0};

void ReportNotImplemented(const char* szMethod, int iLine)
{
    OrvexReport(TEXTURE_IMPL_SOURCE, szMethod, iLine, "Not implemented yet - file: %s, line %d\n", TEXTURE_IMPL_SOURCE, iLine);
}
} // namespace

CTextureImpl::CTextureImpl(CTexture* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CTexture, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

CTextureImpl::~CTextureImpl() = default;

bool CTextureImpl::Load(const char* szFileName, bool bNoMipmaps)
{
    VTextureObject* pTexture =
        Vision::TextureManager.Load2DTexture(szFileName, bNoMipmaps ? VTM_FLAG_DEFAULT : VTM_FLAG_MIPMAPS);
    if (!pTexture)
        ORVEX_REPORT_BAD_INPUT("CTexture::Load", szFileName ? szFileName : "", "cannot be loaded: %s; drawn without it",
                               VisGetLastResourceError());
    // Reached with null after a failed load as well, which empties the texture.
    SetEngineTexture(pTexture);
    return pTexture != nullptr;
}

bool CTextureImpl::CreateEmpty(const char* szName, const OrvexVector2f& vSize)
{
    VTextureObject* pTexture = Vision::TextureManager.CreateEmpty2DTextureObject(szName, static_cast<int32_t>(vSize.x),
                                                                                 static_cast<int32_t>(vSize.y));
    SetEngineTexture(pTexture);
    return pTexture != nullptr;
}

void CTextureImpl::ReleaseTexture() { m_spTexture = nullptr; }

void CTextureImpl::SetEngineTexture(VTextureObject* pTexture) { m_spTexture = pTexture; }

// Only the low 16 bits are kept, so the result lies between 0 and 65535.
int32_t CTextureImpl::GetWidth() const { return m_spTexture ? static_cast<uint16_t>(m_spTexture->GetTextureWidth()) : 0; }

int32_t CTextureImpl::GetHeight() const { return m_spTexture ? static_cast<uint16_t>(m_spTexture->GetTextureHeight()) : 0; }

uint8_t CTextureImpl::GetFormatByte() const
{
    // Zero does not prove that the texture is empty: a format whose low byte is 0 reads the same.
    return m_spTexture ? static_cast<uint8_t>(m_spTexture->GetTextureFormat()) : 0;
}

OrvexString CTextureImpl::GetFileName() const
{
    if (!m_spTexture)
        return OrvexString();
    // "/ui/a.dds" becomes "ui/a.dds", while "ui/a.dds" is returned unchanged.
    const std::string& sName = m_spTexture->GetFilename();
    // One leading separator goes; a network name ("\\server") keeps both of its backslashes.
    if (!sName.empty() && (sName[0] == '\\' || sName[0] == '/') && !(sName.size() > 1 && sName[1] == '\\'))
        return OrvexString(sName.substr(1));
    return OrvexString(sName);
}

void CTextureImpl::SetFilterMode(int32_t, int32_t) { ReportNotImplemented("CTextureImpl::SetFilterMode", __LINE__); }

int32_t CTextureImpl::GetMinFilterMode() const
{
    ReportNotImplemented("CTextureImpl::GetMinFilterMode", __LINE__);
    return 0;
}

int32_t CTextureImpl::GetMagFilterMode() const
{
    ReportNotImplemented("CTextureImpl::GetMagFilterMode", __LINE__);
    return 0;
}

void CTextureImpl::SetWrapMode(int32_t, int32_t) { ReportNotImplemented("CTextureImpl::SetWrapMode", __LINE__); }

int32_t CTextureImpl::GetWrapS() const
{
    ReportNotImplemented("CTextureImpl::GetWrapS", __LINE__);
    return 0;
}

int32_t CTextureImpl::GetWrapT() const
{
    ReportNotImplemented("CTextureImpl::GetWrapT", __LINE__);
    return 0;
}

// Reads without reserving: another thread may take this number before the caller creates its
// target.
int32_t CRenderableTextureImpl::GetNextTextureNumber() { return g_iRenderableTextureNumber.load(); }

bool CRenderableTextureImpl::Create(int32_t iWidth, int32_t iHeight, int32_t iFormatIndex)
{
    // Stored before the check, so GetFormatIndex returns the last index asked for, even a rejected
    // one.
    m_iFormatIndex = iFormatIndex;
    if (iFormatIndex < 0 || iFormatIndex >= FORMAT_COUNT)
    {
        ORVEX_REPORT("CRenderableTextureImpl::Create", "There is no render-target format %d !", iFormatIndex);
        SetEngineTexture(nullptr);
        return false;
    }
    VisRenderableTextureConfig_t config;
    config.m_iWidth = iWidth;
    config.m_iHeight = iHeight;
    config.m_iFormat = RENDERABLE_FORMAT_CODES[iFormatIndex];
    // The prefix has 17 characters and an int at most 11, so with the terminator 29 bytes are
    // enough.
    char szName[32];
    // fetch_add returns the old value, so the first name ends in 0. The number is used up even if
    // the engine then makes no texture.
    std::snprintf(szName, sizeof(szName), "RenderableTexture%d", static_cast<int>(g_iRenderableTextureNumber.fetch_add(1)));
    VTextureObject* pTexture = Vision::TextureManager.CreateRenderableTexture(szName, config);
    SetEngineTexture(pTexture);
    return pTexture != nullptr;
}
