// The implementation of CTexture (OrvexEngine/Interface/Objects/2D/Texture.h) over the 3D
// engine's texture manager: one counted reference to the engine texture. Taking another
// engine texture adds the new reference first, then releases the old one; taking the one held
// changes nothing. CRenderableTextureImpl makes render targets named RenderableTexture0,
// RenderableTexture1, ... in creation order.
#pragma once

#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VRefCounter.h"

class CTextureImpl : public ITextureInterface, public TImplementation<CTexture, CBaseImpl>
{
public:
    CTextureImpl(CTexture* pFace, CBaseFace::SFaceData* pFaceData);
    ~CTextureImpl() override;

    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    uint8_t GetFormatByte() const override;
    void SetFilterMode(int32_t iMinFilter, int32_t iMagFilter) override;
    int32_t GetMinFilterMode() const override;
    int32_t GetMagFilterMode() const override;
    void SetWrapMode(int32_t iWrapS, int32_t iWrapT) override;
    int32_t GetWrapS() const override;
    int32_t GetWrapT() const override;
    OrvexString GetFileName() const override;

    // The texture of a file: the engine's load with its mip-chain flag unless bNoMipmaps. False,
    // named in the run log, when the engine has none; the texture then holds none.
    virtual bool Load(const char* szFileName, bool bNoMipmaps);
    // A texture made in memory under that name, the size truncated to whole texels. False
    // (reported by the engine) when the engine makes none.
    bool CreateEmpty(const char* szName, const OrvexVector2f& vSize);
    // Lets go of the engine texture.
    void ReleaseTexture();

    // The engine texture, or null while the texture holds none.
    VTextureObject* GetEngineTexture() const { return m_spTexture.GetPtr(); }
    // Holds an engine texture (loaded, empty or renderable); null empties the texture.
    void SetEngineTexture(VTextureObject* pTexture);

private:
    VSmartPtr<VTextureObject> m_spTexture;
};

class CRenderableTextureImpl : public CTextureImpl
{
public:
    // Format indices 0 to 3 and the engine format codes they stand for.
    static constexpr int32_t FORMAT_COUNT = 4;

    CRenderableTextureImpl(CTexture* pFace, CBaseFace::SFaceData* pFaceData) : CTextureImpl(pFace, pFaceData) {}

    // A render target of that size in the format of that index, named after a process-wide
    // counter. False (reported) when the engine makes none or the index names no format.
    bool Create(int32_t iWidth, int32_t iHeight, int32_t iFormatIndex);
    int32_t GetFormatIndex() const { return m_iFormatIndex; }

    // The name the next render target will get (for tests of the naming).
    static int32_t GetNextTextureNumber();

private:
    int32_t m_iFormatIndex = -1;
};
