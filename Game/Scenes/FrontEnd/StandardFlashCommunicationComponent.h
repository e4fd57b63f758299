// What every menu page needs: localised texts by key, singly or in batches ("MISSING LOCKIT ID:
// <key>" for a key without text, "%%Action%%" replaced by the bound key's name in brackets), the
// platform id, the region, player 0's difficulty, a player's name and controller channel, and
// quitting the game. Every menu movie gets one.
#pragma once

#include "Game/Scenes/FrontEnd/FlashCommunicationComponent.h"

#include <string>

class CStandardFlashCommunicatonComponent : public CBaseFlashCommunicationComponent
{
public:
    static constexpr int32_t FUNCTIONS = 7;
    static constexpr const char* MISSING_TEXT_PREFIX = "MISSING LOCKIT ID: ";

    // iPlatformId -1: the operating-system manager's platform.
    CStandardFlashCommunicatonComponent(CVectorAnimation* pMovie, int32_t iPlatformId);
    // Forgets a quit asked for and not yet made.
    ~CStandardFlashCommunicatonComponent() override;

    virtual void OnGetPlatformId(CVectorAnimationArgs* pArgs);
    virtual void OnGetRegion(CVectorAnimationArgs* pArgs);
    virtual void OnGetLockitText(CVectorAnimationArgs* pArgs);
    virtual void OnGetLockitArrayText(CVectorAnimationArgs* pArgs);
    virtual void OnGetDifficultyLevel(CVectorAnimationArgs* pArgs);
    // The game ends at the next engine frame, outside the movie that asked (QuitFromMenu).
    void OnQuitGameFromMenu(CVectorAnimationArgs* pArgs);
    void OnGetPlayerNameAndChannel(CVectorAnimationArgs* pArgs);

    // The text of a key: true with the localised text (key names replaced) in sText, false with
    // "MISSING LOCKIT ID: <key>" in sMissing when no loaded pack holds a non-empty text.
    static bool LookUpText(const char* szKey, std::u16string& sText, std::string& sMissing);

    // Ends the game: the profile saves already queued are written whole first, then the run
    // log says so and the process ends at once.
    static void QuitFromMenu();
    bool IsQuitQueued() const { return m_bQuitQueued; }

private:
    void OnQuitFrame(float fDt);
    // Appends the looked-up text of the key to the array.
    static void AddText(CVectorAnimationRegisterParameter& array, const char* szKey);

    int32_t m_iPlatformId;
    bool m_bQuitQueued = false;
};
