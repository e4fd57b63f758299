#include "Game/GlobalData/FontManager.h"

#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Useful/Report.h"

const char* const CFontManager::FONT_FILES[FONT_COUNT] = {
    "VorennaProject/UI/Fonts/Gill_Sans_MT_26.fnt",
    "VorennaProject/UI/Fonts/japonski.fnt",
    "VorennaProject/UI/Fonts/Meyrio_22.fnt",
};

CFontManager::CFontManager() = default;

CFontManager::~CFontManager() = default;

CFont* CFontManager::GetFont(int32_t iIndex)
{
    if (iIndex < 0 || iIndex >= FONT_COUNT)
    {
        ORVEX_REPORT("CFontManager::GetFont", "There is no font %d (fonts are 0 to %d)", iIndex, FONT_COUNT - 1);
        return nullptr;
    }
    if (!m_apFonts[iIndex])
        m_apFonts[iIndex] = std::make_unique<CFont>(FONT_FILES[iIndex]);
    return m_apFonts[iIndex].get();
}

