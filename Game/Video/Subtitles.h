// The subtitles of a movie: its timed entries (XML/Subtitles/<name>, read once) shown in a
// three-line text box near the bottom of the first screen while the movie plays. Each entry's
// text is a localisation key; a text longer than three lines is shown page after page within the
// entry's time. Update compares the movie's time with the next entry's begin and starts at most
// one entry per call; a new entry replaces the one shown. Main thread.
#pragma once

#include "Game/Useful/XMLConfigLoader.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CSimpleScrollableTextBox;

class CSubtitles
{
public:
    // Lines the box shows at once, and the blank lines it may scroll past the end.
    static constexpr int PAGE_LINES = 3;
    static constexpr int EXTRA_LINES = 2;
    // The box's width as a share of the first screen's.
    static constexpr float WIDTH_SHARE = 0.75f;
    static constexpr int PRIORITY = -10;
    static constexpr float LINE_SPACING = 2.0f;
    static constexpr int ALIGN_CENTRE = 1;
    static constexpr float TEXT_SCALE = 1.5f;
    // Line height of a font that draws nothing, so the box keeps its three lines.
    static constexpr float FALLBACK_LINE_HEIGHT = 20.0f;

    // Reads the entries of "XML/Subtitles/" + szFileName and builds the hidden box.
    explicit CSubtitles(const char* szFileName);
    virtual ~CSubtitles();
    CSubtitles(const CSubtitles&) = delete;
    CSubtitles& operator=(const CSubtitles&) = delete;

    // dt and the movie's time in seconds: advances the pages of the entry shown, then starts
    // the next entry when the movie has passed its begin.
    void Update(float fDt, float fMovieTime);

    int GetEntryCount() const { return m_vEntries.GetCount(); }
    // The entry started last (-1 before the first), whether it shows, its page and pages.
    int GetCurrentEntry() const { return m_iCurrentEntry; }
    bool IsShowing() const { return m_bShowing; }
    int GetPage() const { return m_iPage; }
    int GetPageCount() const { return m_iPageCount; }
    // Entries started so far.
    int GetStartedCount() const { return m_iStarted; }
    const CSimpleScrollableTextBox* GetTextBox() const { return m_pTextBox; }

private:
    void StartEntry(int iEntry);

    OrvexString m_sFileName;
    CVectorSimple<SSubtitle> m_vEntries{31, 1.5f};
    CSimpleScrollableTextBox* m_pTextBox = nullptr; // owned
    float m_fTimeLeft = 0.0f;  // s, of the entry shown
    float m_fPageTime = 0.0f;  // s, of one page
    float m_fPageTimer = 0.0f; // s, left of the page shown
    int32_t m_iPage = 0;
    int32_t m_iPageCount = 0;
    int32_t m_iCurrentEntry = -1;
    int32_t m_iStarted = 0;
    bool m_bShowing = false;
};
