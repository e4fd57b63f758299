// The implementation of CMaterial (OrvexEngine/Interface/Objects/2D/Material.h): the values
// under one lock and the change listeners, called outside it.
#pragma once

#include "OrvexEngine/Interface/Objects/2D/Material.h"

#include <mutex>

// The lock covers one call at a time: a colour is never read half written, but two getters in a
// row may see values from before and after another thread's setter.
class CMaterialImpl : public IMaterialInterface, public TImplementation<CMaterial, CBaseImpl>
{
public:
    CMaterialImpl(CMaterial* pFace, CBaseFace::SFaceData* pFaceData);

    void SetColor(const OrvexColorRGBAf& color) override;
    OrvexColorRGBAf GetColor() const override;
    void SetTexture(CTexture* pTexture) override;
    CTexture* GetTexture() const override;
    void SetBlending(const SMaterialBlending& blending) override;
    SMaterialBlending GetBlending() const override;
    void SetMaterialValue(int32_t iValue);
    int32_t GetMaterialValue() const;
    void SetSecondTexture(CTexture* pTexture);
    CTexture* GetSecondTexture() const;

    // Hands out the array itself without taking m_Mutex, which guards only the values.
    CFunctorArray& GetChangeListeners() { return m_ChangeListeners; }

private:
    // Mutable so that the const getters can lock it.
    mutable std::mutex m_Mutex;
    OrvexColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    // Whoever owns the texture must keep it alive while it is set here.
    CTexture* m_pTexture = nullptr;       // not owned
    int32_t m_iMaterialValue = 0;
    SMaterialBlending m_Blending;
    CTexture* m_pSecondTexture = nullptr; // not owned
    CFunctorArray m_ChangeListeners{5};
};
