/*
 * Guards the colour and both textures with one mutex and fires the listeners after each set, even
 * if the value is the same. The mutex is released before Fire because a listener may call the
 * getters, and a std::mutex must not be locked twice by one thread.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/Material.h"

CMaterial::CMaterial() : m_Color(1.0f, 1.0f, 1.0f, 1.0f), m_ChangeListeners(5) {}

CMaterial::~CMaterial() = default;

void CMaterial::SetColor(const OrvexColorRGBAf& color)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Color = color;
    }
    m_ChangeListeners.Fire();
}

OrvexColorRGBAf CMaterial::GetColor() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Color;
}

void CMaterial::SetTexture(CTexture* pTexture)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_pTexture = pTexture;
    }
    m_ChangeListeners.Fire();
}

CTexture* CMaterial::GetTexture() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_pTexture;
}

void CMaterial::SetSecondTexture(CTexture* pTexture)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_pSecondTexture = pTexture;
    }
    m_ChangeListeners.Fire();
}

CTexture* CMaterial::GetSecondTexture() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_pSecondTexture;
}
