#include "OrvexEngine/Implementation/Managers/SoundManager/SoundManagerImpl.h"

void CSoundManagerImpl::SetMasterVolume(float fVolume)
{
    if (!(fVolume > 0.0f))
        fVolume = 0.0f;
    else if (fVolume > 1.0f)
        fVolume = 1.0f;
    m_fMasterVolume = fVolume;
}
