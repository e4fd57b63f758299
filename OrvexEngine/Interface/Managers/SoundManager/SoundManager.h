// The sound manager: a thin face over CSoundManagerImpl, the implementation over the sound
// system. Owned by the engine object and driven from the main thread.
#pragma once

class CSoundManagerImpl;

class CSoundManager
{
public:
    // Creates the implementation and starts the sound system.
    CSoundManager();
    // Stops the sound system and deletes the implementation.
    virtual ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Once per engine frame.
    virtual void Update(float fDt);
    // Clamps to 0..1, sets the "master" category's volume and remembers it.
    virtual void SetMasterVolume(float fVolume);
    // The volume last set.
    virtual float GetMasterVolume() const;

    CSoundManagerImpl* GetImpl() const { return m_pImpl; }

private:
    CSoundManagerImpl* m_pImpl; // owned
};
