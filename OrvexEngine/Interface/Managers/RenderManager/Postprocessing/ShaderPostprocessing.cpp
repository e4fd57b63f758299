/*
 * Draws the screen's picture through a shader a set number of times, using two calls on the
 * context in each pass. The frame-buffer texture lives as long as the effect, while the shader is
 * borrowed and must outlive the last Apply.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Postprocessing/ShaderPostprocessing.h"

#include "OrvexEngine/Interface/Math/Vector2f.h"

namespace
{
const char* const FRAME_BUFFER_NAME = "IPostprocessingEffect::CFbTexture";
// The placeholder's size in texels.
constexpr float FRAME_BUFFER_SIZE = 4.0f;
} // namespace

IPostprocessingEffect::CFbTexture::CFbTexture() : CTexture(FRAME_BUFFER_NAME, OrvexVector2f(FRAME_BUFFER_SIZE, FRAME_BUFFER_SIZE)) {}

CShaderPostprocessing::CShaderPostprocessing(IShader* pShader, int32_t iPasses, bool bHalfSize)
    : m_bHalfSize(bHalfSize), m_pShader(pShader), m_pFrameBuffer(new CFbTexture), m_iPasses(iPasses)
{
}

CShaderPostprocessing::~CShaderPostprocessing() { delete m_pFrameBuffer; }

void CShaderPostprocessing::Apply(IPostprocessingContext& context)
{
    // A negative count, like zero, leaves the context untouched.
    for (int32_t i = 0; i < m_iPasses; ++i)
    {
        // Preparing inside the loop lets the second pass work on what the first one drew; done
        // once before it, each quad would show the same picture.
        context.Prepare(m_pFrameBuffer, m_afRectangle, m_bHalfSize);
        context.DrawQuad(m_pFrameBuffer, m_pShader, m_afRectangle);
    }
}
