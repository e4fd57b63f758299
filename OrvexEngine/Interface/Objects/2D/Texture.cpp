/*
 * Passes each texture operation to an implementation object, and decides at construction which
 * kind of implementation that is. The public constructors build the plain one and then fill it
 * from a file or in memory, while the protected one builds the render-target kind directly. The
 * calls use the implementation unchecked, so it has to exist from construction until the
 * destructor's last step.
 */
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

#include "OrvexEngine/Implementation/Objects/2D/TextureImpl.h"

const char* const CTexture::kInterfaceSource = "OrvexEngine/Interface/Objects/2D/Texture";

CTexture::CTexture() : CBaseFace(kInterfaceSource) { ConstructImplementation(this, GetFaceData()); }

CTexture::CTexture(const char* szFileName, bool bNoMipmaps) : CTexture()
{
    // A constructor returns nothing, so the result of Load is dropped here; IsLoaded tells
    // afterwards whether it worked.
    GetImplementation()->Load(szFileName, bNoMipmaps);
}

CTexture::CTexture(const char* szName, const OrvexVector2f& vSize) : CTexture()
{
    GetImplementation()->CreateEmpty(szName, vSize);
}

CTexture::CTexture(const char* szInterfaceSource, int32_t iWidth, int32_t iHeight, int32_t iFormatIndex)
    : CBaseFace(szInterfaceSource)
{
    // The default constructor is not delegated to here, since it would already have built a plain
    // implementation where the renderable one belongs.
    ConstructImplementationAs<CRenderableTextureImpl>(this, GetFaceData())->Create(iWidth, iHeight, iFormatIndex);
}

CTexture::~CTexture()
{
    // The release goes through the implementation, so it has to come before the implementation is
    // destroyed.
    GetImplementation()->ReleaseTexture();
    DestroyImplementation();
}

int32_t CTexture::GetWidth() const { return GetImplementation()->GetWidth(); }

int32_t CTexture::GetHeight() const { return GetImplementation()->GetHeight(); }

uint8_t CTexture::GetFormatByte() const { return GetImplementation()->GetFormatByte(); }

void CTexture::SetFilterMode(int32_t iMinFilter, int32_t iMagFilter) { GetImplementation()->SetFilterMode(iMinFilter, iMagFilter); }

int32_t CTexture::GetMinFilterMode() const { return GetImplementation()->GetMinFilterMode(); }

int32_t CTexture::GetMagFilterMode() const { return GetImplementation()->GetMagFilterMode(); }

void CTexture::SetWrapMode(int32_t iWrapS, int32_t iWrapT) { GetImplementation()->SetWrapMode(iWrapS, iWrapT); }

int32_t CTexture::GetWrapS() const { return GetImplementation()->GetWrapS(); }

int32_t CTexture::GetWrapT() const { return GetImplementation()->GetWrapT(); }

OrvexString CTexture::GetFileName() const { return GetImplementation()->GetFileName(); }

bool CTexture::Load(const char* szFileName, bool bNoMipmaps) { return GetImplementation()->Load(szFileName, bNoMipmaps); }

// Asks for the engine texture held now, not whether a load was ever tried.
bool CTexture::IsLoaded() const { return GetImplementation()->GetEngineTexture() != nullptr; }
