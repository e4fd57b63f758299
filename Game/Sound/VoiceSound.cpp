#include "Game/Sound/VoiceSound.h"

#include "OrvexEngine/Interface/Engine/DataFile.h"

bool CVoiceSound::PlayFile(const char* szWaveFile)
{
    if (!IsIdle() || !szWaveFile || !CDataFile::Exists(szWaveFile))
        return false;
    m_fRemaining = LINE_TIME;
    ++m_iStarted;
    return true;
}

void CVoiceSound::Update(float fDt)
{
    if (fDt > 0.0f && m_fRemaining > 0.0f)
        m_fRemaining -= fDt;
}
