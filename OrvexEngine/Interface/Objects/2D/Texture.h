// A texture of the engine layer: one counted reference to a texture of the 3D engine, loaded
// from a file of the data roots, made empty at a size, or a render target. The engine gives one
// texture object per file, so textures of one file share it, and it lives while any of them
// holds it. Models give their surfaces textures of this kind, sprites and widgets draw them.
// The face of CTextureImpl (OrvexEngine/Implementation/Objects/2D/TextureImpl.h), built inside
// it; render targets are built by the faces derived for them, with CRenderableTextureImpl.
//
// Filter and wrap modes are declared but not implemented: they report and do nothing. Textures
// take no lock.
#pragma once

#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>

class CTextureImpl;

template <>
struct TFaceStorage<CTextureImpl>
{
    static constexpr size_t kSize = 64;
};

// The texture operations, in slot order; face and implementation alike.
class ITextureInterface
{
public:
    // texels; 0 while the texture holds no engine texture
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    // The engine texture's format code; 0 while it holds none.
    virtual uint8_t GetFormatByte() const = 0;
    virtual void SetFilterMode(int32_t iMinFilter, int32_t iMagFilter) = 0;
    virtual int32_t GetMinFilterMode() const = 0;
    virtual int32_t GetMagFilterMode() const = 0;
    virtual void SetWrapMode(int32_t iWrapS, int32_t iWrapT) = 0;
    virtual int32_t GetWrapS() const = 0;
    virtual int32_t GetWrapT() const = 0;
    // The engine texture's file name without one leading '\' or '/' (a name beginning with two
    // backslashes keeps them); empty while the texture holds none.
    virtual OrvexString GetFileName() const = 0;
    virtual ~ITextureInterface() = default;
};

class CTexture : public ITextureInterface, public CBaseFace, public TFace<CTextureImpl>
{
public:
    // An empty texture.
    CTexture();
    // The texture of that file (see Load).
    CTexture(const char* szFileName, bool bNoMipmaps);
    // A texture made in memory under that name, of that size in texels (truncated).
    CTexture(const char* szName, const OrvexVector2f& vSize);
    // Lets go of the engine texture first.
    ~CTexture() override;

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

    // Takes the texture of a file of the data roots, with the engine's mip chain unless
    // bNoMipmaps. False, with the file and what is wrong with it in the run log, when it cannot
    // be loaded; the texture is then empty.
    bool Load(const char* szFileName, bool bNoMipmaps = false);
    // True while it holds an engine texture.
    bool IsLoaded() const;

    CTextureImpl* GetImpl() const { return GetImplementation(); }

    // The interface source every texture records.
    static const char* const kInterfaceSource;

protected:
    // For the render-target faces: a texture rendered into, of that size in pixels, in the
    // format of that index (0 to 3).
    CTexture(const char* szInterfaceSource, int32_t iWidth, int32_t iHeight, int32_t iFormatIndex);
};
