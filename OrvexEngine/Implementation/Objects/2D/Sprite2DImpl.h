// The implementation of CSprite2D (OrvexEngine/Interface/Objects/2D/Sprite2D.h): the material,
// the flips, the model vertices, the six screen vertices and the engine render state; it draws
// through the 2D renderer's current 2D interface. Its base is the sprite's own entity
// implementation, whose global matrix places the quad.
#pragma once

#include "OrvexEngine/Implementation/Objects/2D/Entity2DImpl.h"
#include "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/VisRender2DInterface.h"

struct SScreenViewport;

class CSprite2DImpl : public ISprite2DInterface, public TImplementation<CSprite2D, CEntity2DImpl>
{
public:
    // Size of a new sprite, reference units.
    static constexpr float DEFAULT_SIZE = 256.0f;
    // The render state of the three blend modes sprites draw.
    static constexpr uint16_t RENDER_FLAGS = VIS_RENDERSTATEFLAG_ALWAYSVISIBLE | VIS_RENDERSTATEFLAG_FILTERING;

    CSprite2DImpl(CSprite2D* pFace, CEntity2DImpl* pEntity);
    ~CSprite2DImpl() override;

    float GetWidth() const override;
    float GetHeight() const override;
    void SetSize(float fWidth, float fHeight) override;
    CMaterial* GetMaterial() override { return &m_Material; }
    void SetMaterial(IMaterialInterface* pMaterial) override;
    void SetHorizontalFlip(bool bFlip) override;
    void SetVerticalFlip(bool bFlip) override;
    void SetFlip(bool bFlip) override;
    CVertexBuffer* GetVertexBuffer() override { return &m_ModelVertices; }
    void SetVertexBuffer(IVertexBufferInterface* pVertexBuffer) override;
    void Invalidate() override { m_bDirty = true; }
    virtual void OnTransformChanged() { m_bDirty = true; }
    // The draw: recomputes the screen vertices when needed, derives the render state from the
    // material's blending, and draws the six vertices when a 2D interface is current.
    virtual void OnHandleCallback(int iUnused);

    // A new sprite's quad: the entity's transform reset, alpha blending, no flips, four model
    // vertices of 256 x 256 with their texture coordinates.
    void InitQuad();
    // InitQuad, then the texture and its size.
    void SetTexture(CTexture* pTexture);
    // The screen vertices for the current screen viewport. False (reported, vertices kept)
    // when there is none.
    bool RecalculateVertices();

    bool GetHorizontalFlip() const { return m_bHorizontalFlip; }
    bool GetVerticalFlip() const { return m_bVerticalFlip; }
    bool IsDirty() const { return m_bDirty; }
    const VisVertex2D_t& GetScreenVertex(int iIndex) const { return m_aScreenVertices[iIndex]; }
    const VSimpleRenderState_t& GetRenderState() const { return m_RenderState; }
    void SetShaderPass(VCompiledShaderPass* pPass) { m_spShaderPass = pPass; }
    VCompiledShaderPass* GetShaderPass() const { return m_spShaderPass; }

    static const int SCREEN_VERTEX_COUNT = 6;

private:
    CMaterial m_Material;
    bool m_bHorizontalFlip = false;
    bool m_bVerticalFlip = false;
    CVertexBuffer m_ModelVertices;
    VisVertex2D_t m_aScreenVertices[SCREEN_VERTEX_COUNT];
    VSimpleRenderState_t m_RenderState;
    bool m_bDirty = true;
    VSmartPtr<VCompiledShaderPass> m_spShaderPass;
};
