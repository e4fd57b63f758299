// The options pages of every menu: sound volumes (into the sound manager's categories and player
// 0's profile), speech and text languages, subtitles, vibration, the pad and keyboard steering
// schemes, Y-axis inversion, the controller, mouse sensitivity, kill camera and hardcore mode
// (into the players' profiles), the menu's navigation sounds and a profile save on request. A
// change of the text language reloads the texts and, when the language really changed, saves
// the profile and restarts the main menu behind the loading curtain at start point 3.
//
// Movie numbers used as a player, a language, a scheme or a frequency go through
// MovieValues::GetIndex: one outside its range changes nothing (reported) and a getter then
// answers nothing. Controller types without a manual controller on this platform (2, and the
// keyboard schemes past 4) are refused; the controls event still fires.
#pragma once

#include "Game/Controllers/ControllerManager.h"
#include "Game/Scenes/FrontEnd/FlashCommunicationComponent.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <atomic>

class CVoiceSound;
struct SProfile;

class COptionsFlashCommunicatonComponent : public CBaseFlashCommunicationUpdatedComponent
{
public:
    static constexpr int32_t FUNCTIONS = 32;
    // The menu's values of the controller, 0..6, and the menu value of each stored type 0..4.
    static constexpr int32_t CONTROLLER_MENU_VALUES = 7;
    // The start point of the main menu that a language change restarts.
    static constexpr int32_t LANGUAGE_RESTART_START_POINT = 3;
    // The voice lines the speech volume is previewed with ("Sound\<id>.wav").
    static constexpr int32_t PREVIEW_LINES = 5;
    static const char* const PREVIEW_LINE_IDS[PREVIEW_LINES];
    static const char* const MENU_SOUNDS[4];

    explicit COptionsFlashCommunicatonComponent(CVectorAnimation* pMovie);
    ~COptionsFlashCommunicatonComponent() override;

    // Updates the voice channel; tells a visible movie "OnControllerChange" once for the
    // controller changes since the last update.
    void Update(float fDt) override;

    virtual void OnGetMusicVolume(CVectorAnimationArgs* pArgs);
    virtual void OnGetSoundVolume(CVectorAnimationArgs* pArgs);
    virtual void OnGetSpeechVolume(CVectorAnimationArgs* pArgs);
    virtual void OnSetMusicVolume(CVectorAnimationArgs* pArgs);
    virtual void OnSetSoundVolume(CVectorAnimationArgs* pArgs);
    virtual void OnSetSpeechVolume(CVectorAnimationArgs* pArgs);
    virtual void OnSetSpeechLanguage(CVectorAnimationArgs* pArgs);
    virtual void OnGetAvailableSpeechLanguages(CVectorAnimationArgs* pArgs);
    virtual void OnGetSpeechLanguage(CVectorAnimationArgs* pArgs);
    virtual void OnSetSubtitlesLanguage(CVectorAnimationArgs* pArgs);
    virtual void OnGetAvailableSubtitlesLanguages(CVectorAnimationArgs* pArgs);
    virtual void OnGetSubtitlesLanguage(CVectorAnimationArgs* pArgs);
    virtual void OnSetShowSubtitles(CVectorAnimationArgs* pArgs);
    virtual void OnGetShowSubtitles(CVectorAnimationArgs* pArgs);
    virtual void OnSetVibrations(CVectorAnimationArgs* pArgs);
    virtual void OnGetVibrations(CVectorAnimationArgs* pArgs);
    virtual void OnSetPadSteeringScheme(CVectorAnimationArgs* pArgs);
    virtual void OnGetPadSteeringScheme(CVectorAnimationArgs* pArgs);
    virtual void OnSetKeyboardSteeringScheme(CVectorAnimationArgs* pArgs);
    virtual void OnGetKeyboardSteeringScheme(CVectorAnimationArgs* pArgs);
    virtual void OnSetInvertYAxis(CVectorAnimationArgs* pArgs);
    virtual void OnGetInvertYAxis(CVectorAnimationArgs* pArgs);
    virtual void OnSetController(CVectorAnimationArgs* pArgs);
    virtual void OnGetController(CVectorAnimationArgs* pArgs);
    virtual void OnSetMouseSensivity(CVectorAnimationArgs* pArgs);
    virtual void OnGetMouseSensivity(CVectorAnimationArgs* pArgs);
    virtual void OnSetHardcoreMode(CVectorAnimationArgs* pArgs);
    virtual void OnGetHardcoreMode(CVectorAnimationArgs* pArgs);
    virtual void OnSetKillCamFrequency(CVectorAnimationArgs* pArgs);
    virtual void OnGetKillCamFrequency(CVectorAnimationArgs* pArgs);
    virtual void OnPlayMenuSound(CVectorAnimationArgs* pArgs);
    void OnSaveOptionsChanges(CVectorAnimationArgs* pArgs);

    // The profile's controller-type event (both players'): noted while the movie is visible.
    void OnControllerTypeChanged(const CControllerManager::EManualControllerType& eType);

    // The menu value of player p's stored controller type; 0 for a type outside 0..4.
    static int32_t GetControllerMenuValue(int32_t iPlayer);
    // The type a menu value selects, or -1 for a value outside 0..6 or a type this platform has
    // no manual controller for.
    static int32_t GetControllerTypeOfMenuValue(int32_t iMenuValue);

    // Fired with the player after every "SetController" and "SetKeyboardSteeringScheme".
    TFunctorArrayOneArg<int>& GetControlsChangedEvent() { return m_ControlsChangedEvent; }
    CVoiceSound* GetVoiceSound() const { return m_pVoiceSound; }
    bool IsControllerChanged() const { return m_bControllerChanged.load(); }

private:
    // Player p's profile for argument i (0 or 1), null (reported) when it is out of range.
    SProfile* GetPlayerProfile(const CVectorAnimationArgs* pArgs, int i, const char* szFunction);
    void PreviewSpeechVolume();
    void SetVolume(CVectorAnimationArgs* pArgs, const char* szCategory, int32_t SProfile::*pField, const char* szFunction);

    CVoiceSound* m_pVoiceSound = nullptr; // owned
    // Set by the profiles' event on whatever thread changes a controller, taken by Update.
    std::atomic<bool> m_bControllerChanged{false};
    TFunctorArrayOneArg<int> m_ControlsChangedEvent{5};
};
