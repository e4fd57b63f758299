// The look of a 2D or 3D surface: a colour (red, green, blue, alpha, 0 to 1) and up to two
// textures (not owned). Setting the colour or a texture calls every change listener, in the
// order they were added, under the listeners' lock. Any thread.
#pragma once

#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <mutex>

class CTexture;

class CMaterial
{
public:
    // Colour (1, 1, 1, 1), no textures.
    CMaterial();
    virtual ~CMaterial();
    CMaterial(const CMaterial&) = delete;
    CMaterial& operator=(const CMaterial&) = delete;

    void SetColor(const OrvexColorRGBAf& color);
    OrvexColorRGBAf GetColor() const;
    void SetTexture(CTexture* pTexture);
    CTexture* GetTexture() const;
    void SetSecondTexture(CTexture* pTexture);
    CTexture* GetSecondTexture() const;

    // Handlers called after every change of the colour or a texture.
    CFunctorArray& GetChangeListeners() { return m_ChangeListeners; }

private:
    mutable std::mutex m_Mutex;
    OrvexColorRGBAf m_Color;
    CTexture* m_pTexture = nullptr;       // not owned
    CTexture* m_pSecondTexture = nullptr; // not owned
    CFunctorArray m_ChangeListeners;
};
