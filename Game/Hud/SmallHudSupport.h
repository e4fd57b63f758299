// What the small text components of the HUD share: font 0 and its line height, the first
// player's profile settings that change their layouts, texts built from keys and numbers (UTF-16;
// a key without text shows the key, never a missing text). Main thread only.
#pragma once

#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"

#include <cstdint>
#include <string>

namespace SmallHud
{
// The subtitles language of the Japanese layouts.
constexpr int32_t LANGUAGE_JAPANESE = 6;

inline CFont* Font0()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr;
    return pFonts ? pFonts->GetFont(0) : nullptr;
}

// Font 0's line height (30 units without a font).
inline float FontHeight()
{
    const CFont* pFont = Font0();
    return pFont && pFont->GetHeight() > 0 ? static_cast<float>(pFont->GetHeight()) : 30.0f;
}

inline const SProfile* Profile0()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData && pGlobalData->HasProfileData() ? pGlobalData->GetProfileData() : nullptr;
    return pProfiles ? pProfiles->GetProfile(0) : nullptr;
}

inline bool IsJapanese()
{
    const SProfile* pProfile = Profile0();
    return pProfile && pProfile->GetSubtitlesLanguage() == LANGUAGE_JAPANESE;
}

inline bool HasGameType(int32_t iBit) { return (HudEnv::GetGameType() & iBit) != 0; }

inline bool IsCinematicMode()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData && pGlobalData->m_session.m_bCinematicMode;
}

inline std::u16string Number(int64_t iValue)
{
    const std::string s = std::to_string(iValue);
    return std::u16string(s.begin(), s.end());
}

// The key's text; the empty text for a key without one (or a null key).
inline std::u16string TextOrEmpty(const char* szKey)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const CTextManager* pTexts = pEngine ? pEngine->GetTextManager() : nullptr;
    const char16_t* szText = pTexts && szKey ? pTexts->GetText(szKey) : nullptr;
    return szText ? std::u16string(szText) : std::u16string();
}
} // namespace SmallHud
