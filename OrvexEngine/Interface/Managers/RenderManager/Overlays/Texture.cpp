/*
 * Hands each texture operation straight to the implementation object, which the constructor
 * creates and the destructor destroys; nothing is cached or checked here, so what a failed load
 * leaves behind is decided by the implementation alone.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/Texture.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/Overlays/TextureImpl.h"

namespace
{
const char* const TEXTURE_SOURCE = "OrvexEngine/Interface/Managers/RenderManager/Overlays/Texture";
}

CTexture::CTexture() : CBaseFace(TEXTURE_SOURCE) { ConstructImplementation(this, GetFaceData()); }

CTexture::~CTexture() { DestroyImplementation(); }

bool CTexture::Load(const char* szFileName, bool bNoMipmaps) { return GetImplementation()->Load(szFileName, bNoMipmaps); }

bool CTexture::IsLoaded() const { return GetImplementation()->IsLoaded(); }

const std::string& CTexture::GetFileName() const { return GetImplementation()->GetFileName(); }

int32_t CTexture::GetWidth() const { return GetImplementation()->GetWidth(); }

int32_t CTexture::GetHeight() const { return GetImplementation()->GetHeight(); }
