#include "Game/GlobalData/FontManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Useful/Report.h"

const char* const CFontManager::FONT_FILES[FONT_COUNT] = {
    "VorennaProject/UI/Fonts/Gill_Sans_MT_26.fnt",
    "VorennaProject/UI/Fonts/japonski.fnt",
    "VorennaProject/UI/Fonts/Meyrio_22.fnt",
};

// Font 0 is the one every HUD text and system message writes with: it is there from the start.
// Without it in the data (a tool's game data, a test's) it is loaded, or said to be missing, at
// its first use instead, once the data may hold it.
CFontManager::CFontManager()
{
    if (CDataFile::Exists(FONT_FILES[0]))
        m_apFonts[0] = std::make_unique<CFont>(FONT_FILES[0]);
}

CFontManager::~CFontManager() = default;

CFont* CFontManager::GetFont(int32_t iIndex)
{
    if (iIndex < 0 || iIndex >= FONT_COUNT)
    {
        ORVEX_REPORT("CFontManager::GetFont", "There is no font %d (fonts are 0 to %d)", iIndex, FONT_COUNT - 1);
        return nullptr;
    }
    iIndex = GetSlotForLanguage(iIndex, GetSubtitlesLanguage());
    if (!m_apFonts[iIndex])
        m_apFonts[iIndex] = std::make_unique<CFont>(FONT_FILES[iIndex]);
    return m_apFonts[iIndex].get();
}

int32_t CFontManager::GetSlotForLanguage(int32_t iIndex, int32_t iLanguage)
{
    if (iLanguage == LANGUAGE_FRENCH)
        return 2;
    if (iLanguage == LANGUAGE_JAPANESE)
        return 1;
    return iIndex;
}

int32_t CFontManager::GetSubtitlesLanguage()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData && pGlobalData->HasProfileData() ? pGlobalData->GetProfileData() : nullptr;
    const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr;
    return pProfile ? pProfile->GetSubtitlesLanguage() : 0;
}
