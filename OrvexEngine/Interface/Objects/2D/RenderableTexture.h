// A texture a render context draws into (a texture screen's target): made at a size in pixels
// and a format index (0 to 3: the engine's render-target formats), under a generated name.
// Its texture operations are those of CTexture.
#pragma once

#include "OrvexEngine/Interface/Objects/2D/Texture.h"

class CRenderableTexture : public CTexture
{
public:
    CRenderableTexture(int32_t iWidth, int32_t iHeight, int32_t iFormatIndex);

    static const char* const kRenderableInterfaceSource;
};
