/*
 * Loads a 2D texture through the engine's texture manager and holds it together with its name.
 * Load goes through SetEngineTexture, which sets reference and name as a pair, so an emptied
 * texture has an empty name and measures 0 by 0.
 */
#include "OrvexEngine/Implementation/Managers/RenderManager/Overlays/TextureImpl.h"

#include "OrvexEngine/Interface/Useful/Report.h"

static_assert(sizeof(CTextureImpl) <= TFaceStorage<CTextureImpl>::kSize, "CTextureImpl does not fit its face");

CTextureImpl::CTextureImpl(CTexture* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CTexture, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

CTextureImpl::~CTextureImpl() = default;

bool CTextureImpl::Load(const char* szFileName, bool bNoMipmaps)
{
    VTextureObject* pTexture =
        Vision::TextureManager.Load2DTexture(szFileName, bNoMipmaps ? VTM_FLAG_NO_MIPMAPS : VTM_FLAG_DEFAULT);
    if (!pTexture)
    {
        ORVEX_REPORT_BAD_INPUT("CTexture::Load", szFileName ? szFileName : "", "cannot be loaded: %s; drawn without it",
                               VisGetLastResourceError());
        // A failed load also drops the texture held before.
        SetEngineTexture(nullptr);
        return false;
    }
    SetEngineTexture(pTexture);
    // Has to follow SetEngineTexture, which stores the engine's own name; the name asked for
    // replaces it.
    m_sFileName = szFileName;
    return true;
}

void CTextureImpl::SetEngineTexture(VTextureObject* pTexture)
{
    m_spTexture = pTexture;
    m_sFileName = pTexture ? pTexture->GetFilename() : std::string();
}

int32_t CTextureImpl::GetWidth() const { return m_spTexture ? m_spTexture->GetTextureWidth() : 0; }

int32_t CTextureImpl::GetHeight() const { return m_spTexture ? m_spTexture->GetTextureHeight() : 0; }
