/*
 * Answers calls from Flash movies: one component switches the music around the credits and passes
 * on credits data, the other gives fixed downloadable-content values. The constructors install
 * each handler under the name the movie calls. A handler reads its arguments by position and puts
 * its result into the same argument object. The credits object is only pointed at, so it has to
 * outlive its component; when it is null the counts are 0, the heading is empty and no names are
 * returned.
 */
#include "Game/Scenes/FrontEnd/CreditsFlashCommunicationComponent.h"

#include "Game/Scenes/FrontEnd/CreditsDataHandler.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"

namespace
{
void CreditsPlayMusic(const char* szEvent)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    // Without an engine or sound manager the call does nothing, so the credits still run, without
    // a change of music.
    if (CSoundManager* pSounds = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSounds->PlayMusic(szEvent, CCreditsFlashCommunicationComponent::MUSIC_FADE,
                           CCreditsFlashCommunicationComponent::MUSIC_FADE);
}
} // namespace

CCreditsFlashCommunicationComponent::CCreditsFlashCommunicationComponent(CVectorAnimation* pMovie,
                                                                         const ICreditsData* pCredits)
    : CBaseFlashCommunicationComponent(pMovie), m_pCredits(pCredits)
{
    typedef CCreditsFlashCommunicationComponent C;
    // In the last string the credits handlers have one "f" for each argument they read: "ff"
    // stands for the block and the entry. A handler that reads another argument needs its string
    // changed with it.
    Install(this, &C::OnCreditsStart, "CreditsStart", "");
    Install(this, &C::OnCreditsEnd, "CreditsEnd", "");
    Install(this, &C::OnGetCreditsEntriesCount, "GetCreditsEntriesCount", "f");
    Install(this, &C::OnGetCreditsBlocksCount, "GetCreditsBlocksCount", "");
    Install(this, &C::OnGetCreditsHeaderLockitId, "GetCreditsHeaderLockitId", "ff");
    Install(this, &C::OnGetCreditsNamesLockitEntries, "GetCreditsNamesLockitEntries", "ff");
}

void CCreditsFlashCommunicationComponent::OnCreditsStart(CVectorAnimationArgs* /*pArgs*/) { CreditsPlayMusic(CREDITS_MUSIC); }

// Switches back from the credits music that OnCreditsStart began to the menu's own.
void CCreditsFlashCommunicationComponent::OnCreditsEnd(CVectorAnimationArgs* /*pArgs*/) { CreditsPlayMusic(MENU_MUSIC); }

void CCreditsFlashCommunicationComponent::OnGetCreditsEntriesCount(CVectorAnimationArgs* pArgs)
{
    // The credits answer blocks outside their list themselves (0 entries).
    const int32_t iBlock = MovieValues::GetInt(pArgs, 0, "GetCreditsEntriesCount");
    MovieValues::ReturnNumber(pArgs, static_cast<float>(m_pCredits ? m_pCredits->GetEntryCount(iBlock) : 0));
}

void CCreditsFlashCommunicationComponent::OnGetCreditsBlocksCount(CVectorAnimationArgs* pArgs)
{
    MovieValues::ReturnNumber(pArgs, static_cast<float>(m_pCredits ? m_pCredits->GetBlockCount() : 0));
}

void CCreditsFlashCommunicationComponent::OnGetCreditsHeaderLockitId(CVectorAnimationArgs* pArgs)
{
    const int32_t iBlock = MovieValues::GetInt(pArgs, 0, "GetCreditsHeaderLockitId");
    const int32_t iEntry = MovieValues::GetInt(pArgs, 1, "GetCreditsHeaderLockitId");
    // The local string keeps the text alive while ReturnString reads it through AsChar.
    const OrvexString sHeader = m_pCredits ? m_pCredits->GetHeader(iBlock, iEntry) : OrvexString();
    MovieValues::ReturnString(pArgs, sHeader.AsChar());
}

void CCreditsFlashCommunicationComponent::OnGetCreditsNamesLockitEntries(CVectorAnimationArgs* pArgs)
{
    const int32_t iBlock = MovieValues::GetInt(pArgs, 0, "GetCreditsNamesLockitEntries");
    const int32_t iEntry = MovieValues::GetInt(pArgs, 1, "GetCreditsNamesLockitEntries");
    CVectorSimple<OrvexString> names(5, 1.5f);
    if (m_pCredits)
        m_pCredits->GetNames(iBlock, iEntry, names);
    // An entry without names, or an index out of range, sets no return value at all, not an empty
    // array.
    if (names.GetCount() == 0)
        return;
    CVectorAnimationRegisterParameter array;
    // The names go into the array in the order in which the credits list them.
    for (int i = 0; i < names.GetCount(); ++i)
        MovieValues::AddString(array, names[i].AsChar());
    MovieValues::ReturnArray(pArgs, array);
}

CDownloadableContentFlashCommunicationComponent::CDownloadableContentFlashCommunicationComponent(CVectorAnimation* pMovie)
    : CBaseFlashCommunicationComponent(pMovie)
{
    typedef CDownloadableContentFlashCommunicationComponent C;
    Install(this, &C::OnGetDownloadableContentCount, "GetDownloadableContentCount", "");
    Install(this, &C::OnGetDownloadableContentInfo, "GetDownloadableContentInfo", "f");
}

void CDownloadableContentFlashCommunicationComponent::OnGetDownloadableContentCount(CVectorAnimationArgs* pArgs)
{
    // Has to agree with OnGetDownloadableContentInfo, which describes a single entry.
    MovieValues::ReturnNumber(pArgs, 1.0f);
}

void CDownloadableContentFlashCommunicationComponent::OnGetDownloadableContentInfo(CVectorAnimationArgs* pArgs)
{
    // One entry, whatever the index.
    CVectorAnimationRegisterParameter array;
    // The values are added without names, so their order alone tells them apart: a text, a number,
    // a flag and a second text.
    MovieValues::AddWString(array, u"DLC");
    MovieValues::AddNumber(array, 10000.0f);
    MovieValues::AddBool(array, false);
    MovieValues::AddWString(array, u"This is fake content info!!!");
    MovieValues::ReturnArray(pArgs, array);
}
