// The mission's scrap manager: a thin owner of the platform's scrap (wreckage debris)
// implementation, which it makes when constructed, steps each frame and deletes with itself.
#pragma once

class IScrapManager_ImplInterface
{
public:
    virtual ~IScrapManager_ImplInterface() = default;
    virtual void Update(float fDt) = 0;
};

// The platform's implementation; null when it cannot be made.
IScrapManager_ImplInterface* CreateScrapManagerImpl();

class CScrapManager
{
public:
    CScrapManager() : m_pImpl(CreateScrapManagerImpl()) {}
    virtual ~CScrapManager() { delete m_pImpl; }
    CScrapManager(const CScrapManager&) = delete;
    CScrapManager& operator=(const CScrapManager&) = delete;

    // Forwards dt to the implementation.
    void Update(float fDt)
    {
        if (m_pImpl)
            m_pImpl->Update(fDt);
    }
    IScrapManager_ImplInterface* GetImpl() const { return m_pImpl; }

private:
    IScrapManager_ImplInterface* m_pImpl; // owned
};
