// The implementation of CTexture (OrvexEngine/Interface/Managers/RenderManager/Overlays/
// Texture.h) over the 3D engine's texture manager: a counted reference to the engine texture,
// which models read back to fill their surface textures and 2D drawing shows. Assigning
// another engine texture takes the new reference first, then releases the old one.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/Texture.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VRefCounter.h"

class CTextureImpl : public ITextureInterface, public TImplementation<CTexture, CBaseImpl>
{
public:
    CTextureImpl(CTexture* pFace, CBaseFace::SFaceData* pFaceData);
    ~CTextureImpl() override;

    bool Load(const char* szFileName, bool bNoMipmaps) override;
    bool IsLoaded() const override { return m_spTexture.GetPtr() != nullptr; }
    const std::string& GetFileName() const override { return m_sFileName; }
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;

    // The engine texture, or null while the texture is empty.
    VTextureObject* GetEngineTexture() const { return m_spTexture.GetPtr(); }
    // Shows an engine texture (loaded, empty or renderable) under its own name; null empties
    // the texture.
    void SetEngineTexture(VTextureObject* pTexture);

private:
    VSmartPtr<VTextureObject> m_spTexture;
    std::string m_sFileName;
};
