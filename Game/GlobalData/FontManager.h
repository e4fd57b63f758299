// The fonts of the HUD and the game's texts, handed out by index: font 0 loaded when the manager
// is made, the others on first use; the global game data holds the one of the game. The
// subtitles language of player 0's profile chooses the slot: French texts take font 2 and
// Japanese texts font 1 whatever the index asked for, other languages the slot asked for. The
// fonts are owned and deleted with the manager, so a font handed out stays valid after the
// language changes. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

class CFont;

class CFontManager
{
public:
    static constexpr int32_t FONT_COUNT = 3;
    // The font files of the slots.
    static const char* const FONT_FILES[FONT_COUNT];

    // Loads font 0 when the data holds its file; without it, font 0 is loaded at its first use.
    CFontManager();
    virtual ~CFontManager();
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // The font of the slot, loaded the first time it is asked for (a file the data lacks is a
    // font that draws nothing, reported once); null for an index outside the slots.
    CFont* GetFont(int32_t iIndex);

    // The languages the slots depend on (the profile's numbering).
    static constexpr int32_t LANGUAGE_FRENCH = 1;
    static constexpr int32_t LANGUAGE_JAPANESE = 6;
    // The slot used for index iIndex with subtitles in that language.
    static int32_t GetSlotForLanguage(int32_t iIndex, int32_t iLanguage);
    // Player 0's subtitles language; 0 (English) without a profile manager or profile.
    static int32_t GetSubtitlesLanguage();

private:
    std::unique_ptr<CFont> m_apFonts[FONT_COUNT];
};
