/*
 * Stores a material's values behind one mutex and announces changes to listeners. The setters for
 * colour, both textures and the material value write in a short locked scope and fire the
 * listeners afterwards, whereas SetBlending only stores. Getters lock and return by value, so no
 * reference to a guarded field leaves the class.
 */
#include "OrvexEngine/Implementation/Objects/2D/MaterialImpl.h"

static_assert(sizeof(CMaterialImpl) <= TFaceStorage<CMaterialImpl>::kSize, "CMaterialImpl does not fit its face");

CMaterialImpl::CMaterialImpl(CMaterial* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CMaterial, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

void CMaterialImpl::SetColor(const OrvexColorRGBAf& color)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Color = color;
    }
    // Fired after the scope has released the lock: a listener that calls GetColor would otherwise
    // lock the same non-recursive mutex again. Setting an equal colour fires as well, since
    // nothing is compared.
    m_ChangeListeners.Fire();
}

OrvexColorRGBAf CMaterialImpl::GetColor() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Color;
}

void CMaterialImpl::SetTexture(CTexture* pTexture)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_pTexture = pTexture;
    }
    m_ChangeListeners.Fire();
}

CTexture* CMaterialImpl::GetTexture() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_pTexture;
}

void CMaterialImpl::SetBlending(const SMaterialBlending& blending)
{
    // No listeners fire for blending, so a user has to fetch it with GetBlending when it is
    // needed.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Blending = blending;
}

SMaterialBlending CMaterialImpl::GetBlending() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Blending;
}

void CMaterialImpl::SetMaterialValue(int32_t iValue)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_iMaterialValue = iValue;
    }
    m_ChangeListeners.Fire();
}

int32_t CMaterialImpl::GetMaterialValue() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_iMaterialValue;
}

void CMaterialImpl::SetSecondTexture(CTexture* pTexture)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_pSecondTexture = pTexture;
    }
    m_ChangeListeners.Fire();
}

CTexture* CMaterialImpl::GetSecondTexture() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_pSecondTexture;
}
