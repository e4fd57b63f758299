// How a 2D surface (and a surface of a 3D model) is coloured and blended: a colour (red,
// green, blue, alpha, 0 to 1), a texture and a second texture (not owned), a blending record
// and a value kept for the owner. Setting the colour, a texture or the value calls every
// change listener, in the order they were added, under the listeners' lock; setting the
// blending calls none. The face of CMaterialImpl
// (OrvexEngine/Implementation/Objects/2D/MaterialImpl.h), built inside it.
//
// Any thread: the values are read and written under the material's own lock (curtains and the
// saving indicator fade their sprites on the secondary thread while the frame draws them).
#pragma once

#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

class CMaterialImpl;
class CTexture;

template <>
struct TFaceStorage<CMaterialImpl>
{
    static constexpr size_t kSize = 256;
};

// Blend factors: the colour drawn is weighted by the source factor, what lies below by the
// destination factor.
enum EBlendFactor : int32_t
{
    BLEND_FACTOR_ZERO = 0,
    BLEND_FACTOR_ONE = 1,
    BLEND_FACTOR_SOURCE_ALPHA = 2,
    BLEND_FACTOR_INVERSE_SOURCE_ALPHA = 3,
};

// The blending record: source alpha over inverse source alpha is alpha blending, source alpha
// over one is additive; sprites draw no other pair.
struct SMaterialBlending
{
    bool m_bEnabled = true;
    int32_t m_iSourceFactor = BLEND_FACTOR_SOURCE_ALPHA;         // an EBlendFactor
    int32_t m_iDestinationFactor = BLEND_FACTOR_INVERSE_SOURCE_ALPHA; // an EBlendFactor
};

// The material operations, in slot order.
class IMaterialInterface
{
public:
    virtual ~IMaterialInterface() = default;
    // Stores all four components, then calls the listeners (also when nothing changed).
    virtual void SetColor(const OrvexColorRGBAf& color) = 0;
    virtual OrvexColorRGBAf GetColor() const = 0;
    // Stores the texture (null: none), then calls the listeners.
    virtual void SetTexture(CTexture* pTexture) = 0;
    virtual CTexture* GetTexture() const = 0;
    // Copies the whole record; calls no listener.
    virtual void SetBlending(const SMaterialBlending& blending) = 0;
    virtual SMaterialBlending GetBlending() const = 0;
};

class CMaterial : public IMaterialInterface, public CBaseFace, public TFace<CMaterialImpl>
{
public:
    // White, opaque, no textures, alpha blending, value 0.
    CMaterial();
    ~CMaterial() override;

    void SetColor(const OrvexColorRGBAf& color) override;
    OrvexColorRGBAf GetColor() const override;
    void SetTexture(CTexture* pTexture) override;
    CTexture* GetTexture() const override;
    void SetBlending(const SMaterialBlending& blending) override;
    SMaterialBlending GetBlending() const override;
    // Stores the value, then calls the listeners.
    virtual void SetMaterialValue(int32_t iValue);
    virtual int32_t GetMaterialValue() const;

    // A model surface's second texture; stores it, then calls the listeners.
    void SetSecondTexture(CTexture* pTexture);
    CTexture* GetSecondTexture() const;

    // Handlers called after every change of the colour, a texture or the value.
    CFunctorArray& GetChangeListeners();

    CMaterialImpl* GetImpl() const { return GetImplementation(); }

    // The interface source every material records.
    static const char* const kInterfaceSource;
};
