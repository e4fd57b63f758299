/*
 * Builds a texture from a size and format index, passing its own interface source to CTexture.
 */
#include "OrvexEngine/Interface/Objects/2D/RenderableTexture.h"

const char* const CRenderableTexture::kRenderableInterfaceSource = "OrvexEngine/Interface/Objects/2D/RenderableTexture";

CRenderableTexture::CRenderableTexture(int32_t iWidth, int32_t iHeight, int32_t iFormatIndex)
    : CTexture(kRenderableInterfaceSource, iWidth, iHeight, iFormatIndex)
{
}
