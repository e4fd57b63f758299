// Post-processing effects: what is already on a screen drawn again through a shader, by the
// overlay post-processing drawable inside the overlay pass. CShaderPostprocessing pairs a shader
// (a blur or a colour matrix, not owned) with a small frame-buffer texture and a number of
// passes; each pass asks the context to prepare the frame-buffer texture and then to draw a
// quad with it and the shader. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Objects/2D/Texture.h"

#include <cstdint>

class IShader;

// What an effect is drawn through while it is applied (the overlay post-processing drawable's
// context). The rectangle is left, top, right, bottom.
class IPostprocessingContext
{
public:
    virtual ~IPostprocessingContext() = default;
    // Makes the texture ready to be drawn from: the screen's picture copied into it (half the
    // size when bHalfSize).
    virtual void Prepare(CTexture* pTexture, const float* pRectangle, bool bHalfSize) = 0;
    // Draws a quad over the rectangle showing the texture through the shader.
    virtual void DrawQuad(CTexture* pTexture, IShader* pShader, const float* pRectangle) = 0;
};

class IPostprocessingEffect
{
public:
    // The texture an effect copies the screen's picture into: a 4 x 4 placeholder made empty,
    // whose real size is the context's business.
    class CFbTexture : public CTexture
    {
    public:
        CFbTexture();
    };

    virtual void Apply(IPostprocessingContext& context) = 0;
    virtual ~IPostprocessingEffect() = default;
};

class CShaderPostprocessing : public IPostprocessingEffect
{
public:
    // The shader is not owned; zero passes draw nothing.
    CShaderPostprocessing(IShader* pShader, int32_t iPasses, bool bHalfSize);
    ~CShaderPostprocessing() override;
    CShaderPostprocessing(const CShaderPostprocessing&) = delete;
    CShaderPostprocessing& operator=(const CShaderPostprocessing&) = delete;

    // Per pass: Prepare with the frame-buffer texture, the rectangle and the half-size flag,
    // then DrawQuad with the frame-buffer texture, the shader and the rectangle.
    void Apply(IPostprocessingContext& context) override;

    IShader* GetShader() const { return m_pShader; }
    int32_t GetPasses() const { return m_iPasses; }
    bool IsHalfSize() const { return m_bHalfSize; }
    CFbTexture* GetFrameBufferTexture() const { return m_pFrameBuffer; }
    // Left, top, right, bottom; all 0 at first.
    float* GetRectangle() { return m_afRectangle; }

private:
    bool m_bHalfSize;
    IShader* m_pShader;          // not owned
    CFbTexture* m_pFrameBuffer;  // owned
    float m_afRectangle[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t m_iPasses;
};
