// The sound manager's implementation over the sound system: starts it at engine start-up,
// stops it at shutdown, updates it every frame and keeps the master volume.
#pragma once

class CSoundManagerImpl
{
public:
    CSoundManagerImpl() = default;
    virtual ~CSoundManagerImpl() = default;
    CSoundManagerImpl(const CSoundManagerImpl&) = delete;
    CSoundManagerImpl& operator=(const CSoundManagerImpl&) = delete;

    virtual void Init() {}
    virtual void Shutdown() {}
    virtual void Update(float fDt) { (void)fDt; }
    // Clamps to 0..1 and remembers the value.
    virtual void SetMasterVolume(float fVolume);
    virtual float GetMasterVolume() const { return m_fMasterVolume; }

private:
    float m_fMasterVolume = 1.0f;
};
