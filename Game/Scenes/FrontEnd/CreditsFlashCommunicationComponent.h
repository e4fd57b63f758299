// The credits screen's data and music, and the downloadable-content page, for the menu movies.
// The credits component reads the menu data's credits (blocks of entries, each a heading key
// and name keys) and plays the credits music while the movie shows them; the content component
// answers its one fixed entry. Main thread, during the movie's advance.
#pragma once

#include "Game/Scenes/FrontEnd/FlashCommunicationComponent.h"

class ICreditsData;

class CCreditsFlashCommunicationComponent : public CBaseFlashCommunicationComponent
{
public:
    static constexpr int32_t FUNCTIONS = 6;
    static constexpr const char* CREDITS_MUSIC = "music/M_E_Br";
    static constexpr const char* MENU_MUSIC = "music/MenuMusic";
    static constexpr float MUSIC_FADE = 1.0f; // s

    // The credits are kept, not owned (null: no credits).
    CCreditsFlashCommunicationComponent(CVectorAnimation* pMovie, const ICreditsData* pCredits);

    virtual void OnCreditsStart(CVectorAnimationArgs* pArgs);
    virtual void OnCreditsEnd(CVectorAnimationArgs* pArgs);
    virtual void OnGetCreditsEntriesCount(CVectorAnimationArgs* pArgs);
    virtual void OnGetCreditsBlocksCount(CVectorAnimationArgs* pArgs);
    virtual void OnGetCreditsHeaderLockitId(CVectorAnimationArgs* pArgs);
    virtual void OnGetCreditsNamesLockitEntries(CVectorAnimationArgs* pArgs);

private:
    const ICreditsData* m_pCredits; // not owned
};

class CDownloadableContentFlashCommunicationComponent : public CBaseFlashCommunicationComponent
{
public:
    static constexpr int32_t FUNCTIONS = 2;

    explicit CDownloadableContentFlashCommunicationComponent(CVectorAnimation* pMovie);

    virtual void OnGetDownloadableContentCount(CVectorAnimationArgs* pArgs);
    virtual void OnGetDownloadableContentInfo(CVectorAnimationArgs* pArgs);
};
