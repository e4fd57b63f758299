// The engine layer's textured quad: a 2D entity (Objects/2D/Entity2D.h) and a prioritised 2D
// drawable (Managers/RenderManager/Drawable2D.h) with a material (Objects/2D/Material.h) and
// four model vertices. Images, buttons, cursors, HUD markers, loading and error screens are
// sprites. A new sprite is 256 x 256 reference units, untextured, white, alpha blended,
// centred on its position and drawn on screen 0 from then on.
//
// Model vertices: 0 top left, 1 top right, 2 bottom right, 3 bottom left (y up), texture
// coordinates (0, 0), (1, 0), (1, 1), (0, 1). When drawn, the sprite hands six screen vertices
// (two triangles) of the screen being drawn to the 3D engine's 2D interface, with the
// material's texture, colour and blend mode. The screen vertices are recomputed only after a
// change (size, vertices, flips, its own or an ancestor's transform, its screens); a sprite
// shown on several screens keeps those of the screen it was recomputed for last.
//
// The face of CSprite2DImpl (OrvexEngine/Implementation/Objects/2D/Sprite2DImpl.h), built
// inside it. Drawn on the main thread under the 2D lock; changing a sprite on another thread
// while it is drawn is not supported.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Drawable2D.h"
#include "OrvexEngine/Interface/Objects/2D/Entity2D.h"

class CMaterial;
class CSprite2DImpl;
class CTexture;
class CVertexBuffer;
class VCompiledShaderPass;
class IMaterialInterface;
class IVertexBufferInterface;

template <>
struct TFaceStorage<CSprite2DImpl>
{
    static constexpr size_t kSize = 640;
};

// The sprite operations, in slot order.
class ISprite2DInterface
{
public:
    // Reference units: vertex 1's x minus vertex 0's; vertex 0's y minus vertex 2's.
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    // Sets the four model vertices around the position; keeps their texture coordinates.
    virtual void SetSize(float fWidth, float fHeight) = 0;
    virtual CMaterial* GetMaterial() = 0;
    // Copies the other material's colour and texture (not its blending) into the sprite's.
    virtual void SetMaterial(IMaterialInterface* pMaterial) = 0;
    virtual void SetHorizontalFlip(bool bFlip) = 0;
    virtual void SetVerticalFlip(bool bFlip) = 0;
    // Both flips at once.
    virtual void SetFlip(bool bFlip) = 0;
    // The model vertices; a caller that writes them calls Invalidate afterwards.
    virtual CVertexBuffer* GetVertexBuffer() = 0;
    // Copies the other buffer's vertices (position, texture coordinates, colour).
    virtual void SetVertexBuffer(IVertexBufferInterface* pVertexBuffer) = 0;
    // The screen vertices are recomputed at the next draw.
    virtual void Invalidate() = 0;
    virtual ~ISprite2DInterface() = default;
};

class CSprite2D : public ISprite2DInterface, public CEntity2D, public CDrawable2D, public TFace<CSprite2DImpl>
{
public:
    CSprite2D();
    // Unregisters first, so the renderer never meets a half-destroyed sprite.
    ~CSprite2D() override;

    float GetWidth() const override;
    float GetHeight() const override;
    void SetSize(float fWidth, float fHeight) override;
    CMaterial* GetMaterial() override;
    void SetMaterial(IMaterialInterface* pMaterial) override;
    void SetHorizontalFlip(bool bFlip) override;
    void SetVerticalFlip(bool bFlip) override;
    void SetFlip(bool bFlip) override;
    CVertexBuffer* GetVertexBuffer() override;
    void SetVertexBuffer(IVertexBufferInterface* pVertexBuffer) override;
    void Invalidate() override;
    // Replaces the material colour's alpha.
    virtual void SetAlpha(float fAlpha);

    // Shows the texture at one reference unit per texel: resets the quad (size, transform,
    // flips, blend state) to a new sprite's, then takes the texture and its size.
    void SetTexture(CTexture* pTexture);
    bool GetHorizontalFlip() const;
    bool GetVerticalFlip() const;
    // The 3D engine's shader pass the sprite is drawn with (a counted reference; null: the plain
    // 2D drawing); its render state's reference byte goes with each draw.
    void SetShaderPass(VCompiledShaderPass* pPass);
    VCompiledShaderPass* GetShaderPass() const;

    // The entity's hook: the screen vertices are recomputed at the next draw.
    void OnTransformChanged() override;

    // The drawable: draws the sprite; a change of screens recomputes the screen vertices.
    void Draw(int iUnused) override;
    void AddScreen(int iScreen) override;
    void RemoveScreen(int iScreen) override;
    void SetScreens(const CVectorSimple<int>& vScreens) override;
    void SetScreen(int iScreen) override;
    // "Sprite2D, <texture file>, size <w>x<h>" ("No Texture, " without one).
    void GetDebugName(OrvexString& sName) const override;

    CSprite2DImpl* GetSpriteImpl() const { return TFace<CSprite2DImpl>::GetImplementation(); }

    static const char* const kInterfaceSource;
};
