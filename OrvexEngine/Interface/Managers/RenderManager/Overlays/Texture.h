// A 2D texture of the engine layer: an image the 3D engine loaded from a file of the data
// roots (or made in memory), known by its file name and its size in pixels. The face of
// CTextureImpl (OrvexEngine/Implementation/Managers/RenderManager/Overlays/TextureImpl.h),
// which holds a counted reference to the engine's texture: textures of one file share one
// engine texture, which lives while any of them holds it. Models give their surfaces
// textures of this kind, and sprites draw them.
#pragma once

#include "OrvexEngine/Interface/Useful/BaseFace.h"

#include <cstdint>
#include <string>

class CTextureImpl;

template <>
struct TFaceStorage<CTextureImpl>
{
    static constexpr size_t kSize = 96;
};

// The texture operations, in slot order.
class ITextureInterface
{
public:
    virtual ~ITextureInterface() = default;
    // Takes the texture of a file of the data roots (with mipmaps unless bNoMipmaps). False,
    // with the file and what is wrong with it in the run log, when it cannot be loaded; the
    // texture is then empty (no file name, size 0 x 0).
    virtual bool Load(const char* szFileName, bool bNoMipmaps = false) = 0;
    virtual bool IsLoaded() const = 0;
    // The name it was loaded under; empty while it is empty.
    virtual const std::string& GetFileName() const = 0;
    virtual int32_t GetWidth() const = 0;  // pixels
    virtual int32_t GetHeight() const = 0; // pixels
};

class CTexture : public ITextureInterface, public CBaseFace, public TFace<CTextureImpl>
{
public:
    // An empty texture.
    CTexture();
    ~CTexture() override;

    bool Load(const char* szFileName, bool bNoMipmaps = false) override;
    bool IsLoaded() const override;
    const std::string& GetFileName() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;

    CTextureImpl* GetImpl() const { return GetImplementation(); }
};
