/*
 * Connects the options screens of a menu movie with the players' profiles and the sound manager.
 * The constructor registers a handler for each movie call; setters check their arguments before
 * they change a profile, and getters read the value back in the form the menu uses. Some settings
 * also act at once: volumes go to the sound manager, and a new subtitles language reloads the
 * texts and restarts the main menu. A changed controller type travels the other way, from the
 * profile's event through a flag to Update, which tells the movie.
 */
#include "Game/Scenes/FrontEnd/OptionsFlashCommunicationComponent.h"

#include "Game/Curtains/VNFadingSceneCurtain.h"
#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/LocalisationPacks.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "Game/Sound/VoiceSound.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cmath>
#include "Platform/Win32/Rand.h"

#include <cstdlib>
#include <string>

namespace
{
// The sound manager finds its volume groups by these names. Getter and setter share one constant,
// so the menu reads back the group it has set.
const char MUSIC_CATEGORY[] = "music";
const char SOUND_CATEGORY[] = "sound effects";
const char VOICES_CATEGORY[] = "voices";

CSoundManager* GetSounds()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetSoundManager() : nullptr;
}

// Null without global data. Settings that are not kept per player use profile 0 for reading.
SProfile* GetProfileOf(int32_t iPlayer)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->GetProfileData()->GetProfile(iPlayer) : nullptr;
}

// Menu value -> stored type; -1 where this platform has no manual controller.
const int32_t MENU_TO_TYPE[COptionsFlashCommunicatonComponent::CONTROLLER_MENU_VALUES] = {3, 0, 1, -1, 4, 1, 1};
// Stored type 0..4 -> menu value.
const int32_t TYPE_TO_MENU[5] = {1, 5, 3, 0, 4};
} // namespace

// These ids are also file names: PreviewSpeechVolume adds the folder and ".wav" to them.
const char* const COptionsFlashCommunicatonComponent::PREVIEW_LINE_IDS[PREVIEW_LINES] = {
    "VO_CONTROL_01", "VO_CONTROL_02", "VO_CONTROL_03", "VO_CONTROL_04", "VO_CONTROL_05"};
// The movie picks a sound by its index here, 0..3, and OnSetSoundVolume plays index 3, so the
// order must stay.
const char* const COptionsFlashCommunicatonComponent::MENU_SOUNDS[4] = {
    "menu sounds/move selection", "menu sounds/select & enter", "menu sounds/close & back",
    "menu sounds/switch option"};

COptionsFlashCommunicatonComponent::COptionsFlashCommunicatonComponent(CVectorAnimation* pMovie)
    : CBaseFlashCommunicationUpdatedComponent(pMovie)
{
    // The last text lists the arguments the movie passes: "b" a yes or no, "f" a number. Their
    // order has to agree with the positions the handler reads, as in "bf" with the switch at 0 and
    // the player at 1.
    typedef COptionsFlashCommunicatonComponent C;
    Install(this, &C::OnGetMusicVolume, "GetMusicVolume", "");
    Install(this, &C::OnGetSoundVolume, "GetSoundVolume", "");
    Install(this, &C::OnGetSpeechVolume, "GetSpeechVolume", "");
    Install(this, &C::OnSetMusicVolume, "SetMusicVolume", "f");
    Install(this, &C::OnSetSoundVolume, "SetSoundVolume", "f");
    Install(this, &C::OnSetSpeechVolume, "SetSpeechVolume", "f");
    Install(this, &C::OnSetSpeechLanguage, "SetSpeechLanguage", "f");
    Install(this, &C::OnGetAvailableSpeechLanguages, "GetAvailableSpeechLanguages", "");
    Install(this, &C::OnGetSpeechLanguage, "GetSpeechLanguage", "");
    Install(this, &C::OnSetSubtitlesLanguage, "SetSubtitlesLanguage", "f");
    Install(this, &C::OnGetAvailableSubtitlesLanguages, "GetAvailableSubtitlesLanguages", "");
    Install(this, &C::OnGetSubtitlesLanguage, "GetSubtitlesLanguage", "");
    Install(this, &C::OnSetShowSubtitles, "SetShowSubtitles", "b");
    Install(this, &C::OnGetShowSubtitles, "GetShowSubtitles", "");
    Install(this, &C::OnSetVibrations, "SetVibrations", "bf");
    Install(this, &C::OnGetVibrations, "GetVibrations", "f");
    Install(this, &C::OnSetPadSteeringScheme, "SetPadSteeringScheme", "ff");
    Install(this, &C::OnGetPadSteeringScheme, "GetPadSteeringScheme", "f");
    Install(this, &C::OnSetKeyboardSteeringScheme, "SetKeyboardSteeringScheme", "ff");
    Install(this, &C::OnGetKeyboardSteeringScheme, "GetKeyboardSteeringScheme", "f");
    Install(this, &C::OnSetInvertYAxis, "SetInvertYAxis", "bf");
    Install(this, &C::OnGetInvertYAxis, "GetInvertYAxis", "f");
    Install(this, &C::OnSetController, "SetController", "ff");
    Install(this, &C::OnGetController, "GetController", "f");
    Install(this, &C::OnSetMouseSensivity, "SetMouseSensivity", "ff");
    Install(this, &C::OnGetMouseSensivity, "GetMouseSensivity", "f");
    Install(this, &C::OnSetKillCamFrequency, "SetKillCamFrequency", "f");
    Install(this, &C::OnGetKillCamFrequency, "GetKillCamFrequency", "");
    Install(this, &C::OnSetHardcoreMode, "SetHardcoreMode", "b");
    Install(this, &C::OnGetHardcoreMode, "GetHardcoreMode", "");
    Install(this, &C::OnPlayMenuSound, "PlayMenuSound", "f");
    Install(this, &C::OnSaveOptionsChanges, "SaveOptionsChanges", "");
    // Both players are listened to, since either one's controller can change while the menu is
    // open. The destructor undoes exactly these registrations.
    for (int32_t i = 0; i < 2; ++i)
        if (SProfile* pProfile = GetProfileOf(i))
            pProfile->m_ControllerTypeChanged.Add(this, &C::OnControllerTypeChanged);
    // Owned by this component and deleted in the destructor. Update and the preview use it without
    // a null check, so it has to exist from here on.
    m_pVoiceSound = new CVoiceSound;
}

COptionsFlashCommunicatonComponent::~COptionsFlashCommunicatonComponent()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // The events keep a pointer to this component, so it must be taken out before it dies, or a
    // later change would call a destroyed object. When the profile data is already gone there is
    // nothing left to unregister from.
    if (pGlobalData && pGlobalData->HasProfileData())
        for (int32_t i = 0; i < 2; ++i)
            pGlobalData->GetProfileData()->GetProfile(i)->m_ControllerTypeChanged.Remove(
                this, &COptionsFlashCommunicatonComponent::OnControllerTypeChanged);
    delete m_pVoiceSound;
}

void COptionsFlashCommunicatonComponent::Update(float fDt)
{
    m_pVoiceSound->Update(fDt);
    // Reads and clears the flag in one step, so a change reported in between is not lost. Several
    // changes before one Update lead to a single call of the movie.
    const bool bChanged = m_bControllerChanged.exchange(false);
    // The flag is cleared even when the movie is hidden by now: such a change is dropped, not kept
    // until the movie is shown again.
    if (bChanged && m_pMovie && m_pMovie->IsVisible())
        InvokeMovieFunction(m_pMovie, "OnControllerChange", "");
}

void COptionsFlashCommunicatonComponent::OnControllerTypeChanged(const CControllerManager::EManualControllerType& /*eType*/)
{
    // Only a note is left here and Update makes the call, so the movie is not entered from the
    // middle of a profile event.
    if (m_pMovie && m_pMovie->IsVisible())
        m_bControllerChanged.store(true);
}

// Null means either a refused player number or no global data. The getters that use it then set no
// return value, and the setters change nothing.
SProfile* COptionsFlashCommunicatonComponent::GetPlayerProfile(const CVectorAnimationArgs* pArgs, int i,
                                                               const char* szFunction)
{
    int32_t iPlayer = 0;
    if (!MovieValues::GetIndex(pArgs, i, 0, 1, iPlayer, szFunction))
        return nullptr;
    return GetProfileOf(iPlayer);
}

// --- volumes

void COptionsFlashCommunicatonComponent::OnGetMusicVolume(CVectorAnimationArgs* pArgs)
{
    CSoundManager* pSounds = GetSounds();
    // Full volume is the answer without a sound manager, here and in the two getters below.
    MovieValues::ReturnNumber(pArgs, pSounds ? pSounds->GetCategoryVolume(MUSIC_CATEGORY) : 1.0f);
}

void COptionsFlashCommunicatonComponent::OnGetSoundVolume(CVectorAnimationArgs* pArgs)
{
    CSoundManager* pSounds = GetSounds();
    MovieValues::ReturnNumber(pArgs, pSounds ? pSounds->GetCategoryVolume(SOUND_CATEGORY) : 1.0f);
}

void COptionsFlashCommunicatonComponent::OnGetSpeechVolume(CVectorAnimationArgs* pArgs)
{
    CSoundManager* pSounds = GetSounds();
    MovieValues::ReturnNumber(pArgs, pSounds ? pSounds->GetCategoryVolume(VOICES_CATEGORY) : 1.0f);
}

void COptionsFlashCommunicatonComponent::SetVolume(CVectorAnimationArgs* pArgs, const char* szCategory,
                                                   int32_t SProfile::*pField, const char* szFunction)
{
    const float fVolume = VectorAnimationArgs::GetNumber(pArgs, 0, szFunction);
    // The finite test is needed for NaN, which would pass both comparisons because each of them is
    // false for it.
    if (!std::isfinite(fVolume) || fVolume < 0.0f || fVolume > 1.0f)
    {
        ORVEX_REPORT("COptionsFlashCommunicatonComponent::SetVolume", "%s: %f is not a volume of 0..1; nothing changes",
                     szFunction, static_cast<double>(fVolume));
        return;
    }
    if (CSoundManager* pSounds = GetSounds())
        pSounds->SetCategoryVolume(szCategory, fVolume);
    // The sound manager works with 0..1 while the profile stores whole percent: 0.5 is set as it
    // is and saved as 50. Volumes belong to player 0's profile, and pField says which of its
    // fields is written.
    if (SProfile* pProfile = GetProfileOf(0))
        pProfile->*pField = MovieValues::ToInt(fVolume * 100.0f);
}

void COptionsFlashCommunicatonComponent::OnSetMusicVolume(CVectorAnimationArgs* pArgs)
{
    SetVolume(pArgs, MUSIC_CATEGORY, &SProfile::m_iMusicVolume, "SetMusicVolume");
}

void COptionsFlashCommunicatonComponent::OnSetSoundVolume(CVectorAnimationArgs* pArgs)
{
    SetVolume(pArgs, SOUND_CATEGORY, &SProfile::m_iSoundEffectsVolume, "SetSoundVolume");
    // Played after SetVolume so that the player hears a sound once the new value is in force.
    if (CSoundManager* pSounds = GetSounds())
        pSounds->PlayEvent(MENU_SOUNDS[3], 1.0f, 0.0f);
}

void COptionsFlashCommunicatonComponent::OnSetSpeechVolume(CVectorAnimationArgs* pArgs)
{
    // The voices are unmuted before the preview line below is started; on a muted category it
    // would not be heard.
    if (CSoundManager* pSounds = GetSounds())
        pSounds->SetCategoryMute(VOICES_CATEGORY, false);
    SetVolume(pArgs, VOICES_CATEGORY, &SProfile::m_iVoicesVolume, "SetSpeechVolume");
    PreviewSpeechVolume();
}

void COptionsFlashCommunicatonComponent::PreviewSpeechVolume()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // While a line is still playing, further calls start no second one, so dragging the slider
    // does not pile up or cut off voices. The flag test limits the preview to the front end; with
    // options opened during a mission no line is spoken.
    if (!m_pVoiceSound->IsIdle() || !pGlobalData || (pGlobalData->m_session.m_gameType & GAME_TYPE_FRONT_END) == 0)
        return;
    // The remainder picks one of the five ids: a random value of 7 gives 7 % 5 = 2, the third id,
    // and so the file Sound\VO_CONTROL_03.wav.
    const std::string sFile = std::string("Sound\\") + PREVIEW_LINE_IDS[MsvcRand() % PREVIEW_LINES] + ".wav";
    m_pVoiceSound->Play(sFile.c_str()); // a refused line is skipped
}

// --- languages

void COptionsFlashCommunicatonComponent::OnSetSpeechLanguage(CVectorAnimationArgs* pArgs)
{
    int32_t iLanguage = 0;
    SProfile* pProfile = GetProfileOf(0);
    // The profile is tested first, so without one the argument is not looked at. Unlike the
    // subtitles language, this change neither requests a save nor restarts the menu here.
    if (pProfile && MovieValues::GetIndex(pArgs, 0, 0, SProfile::LANGUAGES - 1, iLanguage, "SetSpeechLanguage"))
        pProfile->SetSpeechLanguage(iLanguage);
}

void COptionsFlashCommunicatonComponent::OnGetAvailableSpeechLanguages(CVectorAnimationArgs* pArgs)
{
    // The answer is an array even for one entry, because the movie asks for a list; it offers
    // language 0 alone.
    CVectorAnimationRegisterParameter result;
    MovieValues::AddNumber(result, 0.0f);
    MovieValues::ReturnArray(pArgs, result);
}

void COptionsFlashCommunicatonComponent::OnGetSpeechLanguage(CVectorAnimationArgs* pArgs)
{
    const SProfile* pProfile = GetProfileOf(0);
    MovieValues::ReturnNumber(pArgs, static_cast<float>(pProfile ? pProfile->GetSpeechLanguage() : 0));
}

void COptionsFlashCommunicatonComponent::OnSetSubtitlesLanguage(CVectorAnimationArgs* pArgs)
{
    int32_t iNew = 0;
    SProfile* pProfile = GetProfileOf(0);
    if (!pProfile || !MovieValues::GetIndex(pArgs, 0, 0, SProfile::LANGUAGES - 1, iNew, "SetSubtitlesLanguage"))
        return;
    // The old language has to be read before the new one is stored, as the comparison below
    // decides about saving and restarting.
    const int32_t iOld = pProfile->GetSubtitlesLanguage();
    pProfile->SetSubtitlesLanguage(iNew);
    // Takes no language as argument, so the profile must already hold the new one at this point.
    LocalisationPacks::LoadLockitFiles();
    COrvexEngine* pEngine = GetOrvexEngine();
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (CSystemMessagesManager* pMessages = pEngine ? pEngine->GetSystemMessagesManager() : nullptr)
    {
        // The font is handed over before RebuildScreens so that the rebuilt screens use it. The
        // global data needs no check: pProfile was reached through it.
        if (CFontManager* pFonts = pGlobalData->GetFontManager())
            pMessages->SetScreenParameter(pFonts->GetFont(0));
        pMessages->RebuildScreens();
    }
    // Choosing the language already in use ends here, with texts and screens refreshed but no save
    // and no restart.
    if (iNew == iOld)
        return;
    pGlobalData->GetProfileData()->RequestSave();
    COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    // Texts already on the menu were made in the old language, so the whole scene is built anew,
    // with a start point of its own for this case. If no scene can be made, the new language still
    // stays set and its save requested.
    CMainMenuFlashScene* pMenu = pScenes ? CreateMainMenuScene(LANGUAGE_RESTART_START_POINT) : nullptr;
    if (!pMenu)
        return;
    OrvexRunLog("options: the text language is now %d; the main menu restarts", iNew);
    // The curtain goes in before ChangeScene so that the change uses it. Curtain and scene are
    // passed to the scene manager and not deleted here.
    pScenes->SetCurtain(new CVNFadingSceneCurtain);
    pScenes->ChangeScene(pMenu);
}

void COptionsFlashCommunicatonComponent::OnGetAvailableSubtitlesLanguages(CVectorAnimationArgs* pArgs)
{
    CVectorAnimationRegisterParameter result;
    // The numbers are language indices and not positions in the list: they jump from 5 to 7, so
    // the seventh entry stands for language 7. The movie must send the number back, not its place.
    for (int32_t iLanguage : {0, 1, 2, 3, 4, 5, 7})
        MovieValues::AddNumber(result, static_cast<float>(iLanguage));
    MovieValues::ReturnArray(pArgs, result);
}

void COptionsFlashCommunicatonComponent::OnGetSubtitlesLanguage(CVectorAnimationArgs* pArgs)
{
    const SProfile* pProfile = GetProfileOf(0);
    MovieValues::ReturnNumber(pArgs, static_cast<float>(pProfile ? pProfile->GetSubtitlesLanguage() : 0));
}

void COptionsFlashCommunicatonComponent::OnSetShowSubtitles(CVectorAnimationArgs* pArgs)
{
    if (SProfile* pProfile = GetProfileOf(0))
        pProfile->m_bShowSubtitles = VectorAnimationArgs::GetBool(pArgs, 0, "SetShowSubtitles") ? 1 : 0;
}

void COptionsFlashCommunicatonComponent::OnGetShowSubtitles(CVectorAnimationArgs* pArgs)
{
    const SProfile* pProfile = GetProfileOf(0);
    MovieValues::ReturnBool(pArgs, pProfile && pProfile->m_bShowSubtitles != 0);
}

// --- controls of one player

void COptionsFlashCommunicatonComponent::OnSetVibrations(CVectorAnimationArgs* pArgs)
{
    // Setters on this page take the value first and the player second, while the getters have the
    // player as their one argument. OnSetMouseSensivity is the exception, with the player first.
    if (SProfile* pProfile = GetPlayerProfile(pArgs, 1, "SetVibrations"))
        pProfile->SetVibration(VectorAnimationArgs::GetBool(pArgs, 0, "SetVibrations"));
}

void COptionsFlashCommunicatonComponent::OnGetVibrations(CVectorAnimationArgs* pArgs)
{
    if (const SProfile* pProfile = GetPlayerProfile(pArgs, 0, "GetVibrations"))
        MovieValues::ReturnBool(pArgs, pProfile->GetVibration());
}

void COptionsFlashCommunicatonComponent::OnSetPadSteeringScheme(CVectorAnimationArgs* pArgs)
{
    SProfile* pProfile = GetPlayerProfile(pArgs, 1, "SetPadSteeringScheme");
    int32_t iScheme = 0;
    // Both ends of the range are allowed. The cast to the enum below relies on this check, since
    // it would accept any integer.
    if (pProfile && MovieValues::GetIndex(pArgs, 0, CControllerManager::EMCM_ARCADE, CControllerManager::EMCM_POINTER,
                                          iScheme, "SetPadSteeringScheme"))
        pProfile->SetPadSteeringScheme(static_cast<CControllerManager::EManualControllerMode>(iScheme));
}

void COptionsFlashCommunicatonComponent::OnGetPadSteeringScheme(CVectorAnimationArgs* pArgs)
{
    if (const SProfile* pProfile = GetPlayerProfile(pArgs, 0, "GetPadSteeringScheme"))
        MovieValues::ReturnNumber(pArgs, static_cast<float>(pProfile->GetPadSteeringScheme()));
}

int32_t COptionsFlashCommunicatonComponent::GetControllerMenuValue(int32_t iPlayer)
{
    const SProfile* pProfile = GetProfileOf(iPlayer);
    const int32_t iType = pProfile ? static_cast<int32_t>(pProfile->GetControllerType()) : -1;
    // Stored types and menu values are numbered differently, so the table translates: type 3 shows
    // as menu value 0, type 4 as 4. A type outside 0..4 or a missing profile shows as 0.
    return iType >= 0 && iType < 5 ? TYPE_TO_MENU[iType] : 0;
}

int32_t COptionsFlashCommunicatonComponent::GetControllerTypeOfMenuValue(int32_t iMenuValue)
{
    // Several menu values share a stored type: 2, 5 and 6 all give type 1, and
    // GetControllerMenuValue turns that back into 5. The menu may therefore read a different value
    // than it set. Values outside the table give -1, just like the entry for 3.
    return iMenuValue >= 0 && iMenuValue < CONTROLLER_MENU_VALUES ? MENU_TO_TYPE[iMenuValue] : -1;
}

void COptionsFlashCommunicatonComponent::OnSetKeyboardSteeringScheme(CVectorAnimationArgs* pArgs)
{
    // The player's number is read here, not a profile through GetPlayerProfile, because the event
    // at the end needs the number.
    int32_t iPlayer = 0;
    if (!MovieValues::GetIndex(pArgs, 1, 0, 1, iPlayer, "SetKeyboardSteeringScheme"))
        return;
    const int32_t iMenuValue = GetControllerMenuValue(iPlayer);
    const int32_t iScheme = MovieValues::GetInt(pArgs, 0, "SetKeyboardSteeringScheme");
    // The scheme counts upward from the type behind the current menu value. From menu value 0 it
    // can reach the keyboard and mouse type, from menu value 4 only scheme 0 fits. With any other
    // controller the base is -1 and the stored type is left alone.
    const int32_t iBase = iMenuValue == 0 ? CControllerManager::EMCT_KEYBOARD
                          : iMenuValue == 4 ? CControllerManager::EMCT_KEYBOARD_MOUSE
                                            : -1;
    if (iBase >= 0)
    {
        // Only the two keyboard types have controllers: a scheme past them is refused.
        if (iScheme >= 0 && iScheme <= CControllerManager::EMCT_KEYBOARD_MOUSE - iBase)
            GetProfileOf(iPlayer)->SetControllerType(static_cast<CControllerManager::EManualControllerType>(iBase + iScheme));
        else
            ORVEX_REPORT("COptionsFlashCommunicatonComponent::OnSetKeyboardSteeringScheme",
                         "scheme %d gives no keyboard controller; nothing changes", iScheme);
    }
    // Fires for each call with a valid player, also when the scheme was refused or the controller
    // is no keyboard. Listeners must not take it as proof of a change.
    m_ControlsChangedEvent.Fire(iPlayer);
}

void COptionsFlashCommunicatonComponent::OnGetKeyboardSteeringScheme(CVectorAnimationArgs* pArgs)
{
    int32_t iPlayer = 0;
    if (!MovieValues::GetIndex(pArgs, 0, 0, 1, iPlayer, "GetKeyboardSteeringScheme"))
        return;
    const int32_t iMenuValue = GetControllerMenuValue(iPlayer);
    const int32_t iType = static_cast<int32_t>(GetProfileOf(iPlayer)->GetControllerType());
    // Takes the first type of the menu value away again. Type 3 is menu value 0 and gives 3 - 3 =
    // 0; type 4 is menu value 4 and gives 4 - 4 = 0. Other controllers answer 0 as well.
    const int32_t iScheme = iMenuValue == 0 ? iType - 3 : iMenuValue == 4 ? iType - 4 : 0;
    MovieValues::ReturnNumber(pArgs, static_cast<float>(iScheme));
}

void COptionsFlashCommunicatonComponent::OnSetInvertYAxis(CVectorAnimationArgs* pArgs)
{
    if (SProfile* pProfile = GetPlayerProfile(pArgs, 1, "SetInvertYAxis"))
        pProfile->SetInvertYAxis(VectorAnimationArgs::GetBool(pArgs, 0, "SetInvertYAxis"));
}

void COptionsFlashCommunicatonComponent::OnGetInvertYAxis(CVectorAnimationArgs* pArgs)
{
    if (const SProfile* pProfile = GetPlayerProfile(pArgs, 0, "GetInvertYAxis"))
        MovieValues::ReturnBool(pArgs, pProfile->GetInvertYAxis());
}

void COptionsFlashCommunicatonComponent::OnSetController(CVectorAnimationArgs* pArgs)
{
    int32_t iPlayer = 0;
    if (!MovieValues::GetIndex(pArgs, 1, 0, 1, iPlayer, "SetController"))
        return;
    int32_t iMenuValue = 0;
    if (MovieValues::GetIndex(pArgs, 0, 0, CONTROLLER_MENU_VALUES - 1, iMenuValue, "SetController"))
    {
        // Menu value 3 is inside the allowed range but has no type here, so -1 must be caught
        // before the cast to the enum.
        const int32_t iType = GetControllerTypeOfMenuValue(iMenuValue);
        if (iType >= 0)
            GetProfileOf(iPlayer)->SetControllerType(static_cast<CControllerManager::EManualControllerType>(iType));
        else
            ORVEX_REPORT("COptionsFlashCommunicatonComponent::OnSetController",
                         "menu value %d selects a device without a plane controller here; nothing changes", iMenuValue);
    }
    // Comes after the new type is stored, so listeners that read the profile see it. It fires
    // after a refused menu value too.
    m_ControlsChangedEvent.Fire(iPlayer);
}

void COptionsFlashCommunicatonComponent::OnGetController(CVectorAnimationArgs* pArgs)
{
    int32_t iPlayer = 0;
    if (MovieValues::GetIndex(pArgs, 0, 0, 1, iPlayer, "GetController"))
        MovieValues::ReturnNumber(pArgs, static_cast<float>(GetControllerMenuValue(iPlayer)));
}

void COptionsFlashCommunicatonComponent::OnSetMouseSensivity(CVectorAnimationArgs* pArgs)
{
    SProfile* pProfile = GetPlayerProfile(pArgs, 0, "SetMouseSensivity");
    const float fExponent = VectorAnimationArgs::GetNumber(pArgs, 1, "SetMouseSensivity");
    // The movie sends an exponent and the profile keeps the factor: -1 gives 0.1, 0 gives 1 and 1
    // gives 10. An exponent that is not finite becomes factor 0 and is refused below. So are
    // extreme ones: 50 overflows a float to infinity, -60 shrinks to 0.
    const float fFactor = std::isfinite(fExponent) ? std::pow(10.0f, fExponent) : 0.0f;
    if (!pProfile || !std::isfinite(fFactor) || fFactor <= 0.0f)
    {
        // Without a profile there is no report about the value, as the exponent was not the reason
        // for stopping.
        if (pProfile)
            ORVEX_REPORT("COptionsFlashCommunicatonComponent::OnSetMouseSensivity",
                         "%f gives no sensitivity; nothing changes", static_cast<double>(fExponent));
        return;
    }
    pProfile->m_fMouseSensitivity = fFactor;
}

void COptionsFlashCommunicatonComponent::OnGetMouseSensivity(CVectorAnimationArgs* pArgs)
{
    // The inverse of the setter: a factor of 10 reads back as 1. The logarithm has no finite value
    // at 0 or below, so such a factor answers 0, the exponent of factor 1.
    if (const SProfile* pProfile = GetPlayerProfile(pArgs, 0, "GetMouseSensivity"))
        MovieValues::ReturnNumber(pArgs, pProfile->m_fMouseSensitivity > 0.0f ? std::log10(pProfile->m_fMouseSensitivity) : 0.0f);
}

// --- global options

void COptionsFlashCommunicatonComponent::OnSetKillCamFrequency(CVectorAnimationArgs* pArgs)
{
    int32_t iFrequency = 0;
    if (!MovieValues::GetIndex(pArgs, 0, 0, SProfile::KILL_CAMERA_FREQUENCIES - 1, iFrequency, "SetKillCamFrequency"))
        return;
    // The setting holds for the whole game, so both profiles get the same value and the getter can
    // read player 0's alone. Hardcore mode is handled the same way.
    for (int32_t i = 0; i < 2; ++i)
        if (SProfile* pProfile = GetProfileOf(i))
            pProfile->m_iKillCameraFrequency = iFrequency;
}

void COptionsFlashCommunicatonComponent::OnGetKillCamFrequency(CVectorAnimationArgs* pArgs)
{
    const SProfile* pProfile = GetProfileOf(0);
    MovieValues::ReturnNumber(pArgs, static_cast<float>(pProfile ? pProfile->m_iKillCameraFrequency : 0));
}

void COptionsFlashCommunicatonComponent::OnSetHardcoreMode(CVectorAnimationArgs* pArgs)
{
    const bool bHardcore = VectorAnimationArgs::GetBool(pArgs, 0, "SetHardcoreMode");
    for (int32_t i = 0; i < 2; ++i)
        if (SProfile* pProfile = GetProfileOf(i))
            pProfile->m_bHardcoreMode = bHardcore ? 1 : 0;
}

void COptionsFlashCommunicatonComponent::OnGetHardcoreMode(CVectorAnimationArgs* pArgs)
{
    const SProfile* pProfile = GetProfileOf(0);
    // Without a profile the answer is false, so the movie still gets a value.
    MovieValues::ReturnBool(pArgs, pProfile && pProfile->m_bHardcoreMode != 0);
}

void COptionsFlashCommunicatonComponent::OnPlayMenuSound(CVectorAnimationArgs* pArgs)
{
    int32_t iSound = 0;
    // The upper limit 3 is the last index of MENU_SOUNDS and has to follow its size.
    if (!MovieValues::GetIndex(pArgs, 0, 0, 3, iSound, "PlayMenuSound"))
        return;
    if (CSoundManager* pSounds = GetSounds())
        pSounds->PlayEvent(MENU_SOUNDS[iSound], 1.0f, 0.0f);
}

void COptionsFlashCommunicatonComponent::OnSaveOptionsChanges(CVectorAnimationArgs* /*pArgs*/)
{
    // The save covers the profile data as a whole, so the movie can change several options and
    // call this once at the end.
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
        pGlobalData->GetProfileData()->RequestSave();
}
