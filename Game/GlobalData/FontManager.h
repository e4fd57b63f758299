// The fonts of the HUD and the game's texts, handed out by index and loaded on first use; the
// global game data holds the one of the game. For now the shell its callers use (the start-up
// hands font 0 to the system messages): the choice of another font for the subtitles language
// of the player's profile comes with the HUD. The fonts are owned and deleted with the manager.
// Main thread only.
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

    CFontManager();
    virtual ~CFontManager();
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // The font of the slot, loaded the first time it is asked for (a file the data lacks is a
    // font that draws nothing, reported once); null for an index outside the slots.
    CFont* GetFont(int32_t iIndex);

private:
    std::unique_ptr<CFont> m_apFonts[FONT_COUNT];
};
