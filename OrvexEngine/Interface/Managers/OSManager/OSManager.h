// The OS manager: the user's language (from Config.xml) and region, whether the Steam overlay
// or a system message is on screen (the game pauses while one is), the pump of Steam's
// callbacks on the engine's secondary thread, and the delegates through which platform events
// would reach subscribers. Owned by the engine object. The flags are written on one thread and
// polled on another, so they are atomics; the delegates have their own locks.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CConfigData;
struct GameOverlayActivated_t;
template <class T, class P>
class CCallback;

class COSManager
{
public:
    enum ELanguage : int32_t
    {
        LANGUAGE_ENGLISH = 0,
        LANGUAGE_FRENCH = 1,
        LANGUAGE_GERMAN = 2,
        LANGUAGE_SPANISH = 3,
        LANGUAGE_ITALIAN = 4,
        LANGUAGE_POLISH = 5,
        LANGUAGE_JAPANESE = 6,
        LANGUAGE_RUSSIAN = 7,
        LANGUAGE_NOT_READ = 9,
    };
    // The region of this platform's build.
    static constexpr int32_t REGION = 3;
    // The platform type of the PC.
    static constexpr int32_t PLATFORM_TYPE = 2;

    // A platform event; subscribers act on kinds 1 and 2. Nothing raises one on this platform.
    struct SSystemEvent
    {
        int32_t m_iKind = 0;
    };

    COSManager();
    virtual ~COSManager();
    COSManager(const COSManager&) = delete;
    COSManager& operator=(const COSManager&) = delete;

    // The language; read from Config.xml on the first call.
    int32_t GetLanguage();
    // Reads the language from the configuration's language text by its first letter: "F" 1,
    // "G" 2, "S" 3, "I" 4, "P" 5, "R" 7, anything else (empty included) 0.
    void ReadLanguageFromConfig();
    void ReadLanguageFromConfig(const CConfigData& config);
    int32_t GetRegion() const { return m_iRegion; }
    int32_t GetPlatformType() const { return PLATFORM_TYPE; }
    // The language code of a language in a region (region 0 Europe, 1 America); null, with a
    // report, for another region.
    static const char* GetLanguageAsChar(int32_t iLanguage, int32_t iRegion);

    // Main thread: while the overlay or a system message is shown (once rendering is allowed),
    // pauses and mutes the engine and runs idle frames until it is gone.
    void Update(float fDt);
    // Secondary thread: pumps Steam's callbacks unless a quit was requested. The only place
    // where Steam callbacks are delivered.
    void SecondaryUpdate(float fDt);

    // The Steam overlay or a system message is shown.
    bool IsSystemUIActive() const { return m_bOverlayActive.load() || m_bSystemMessageShown.load(); }
    // Set and cleared by the system message screens while one is shown.
    void SetSystemMessageShown(bool bShown) { m_bSystemMessageShown.store(bShown); }
    bool IsSystemMessageShown() const { return m_bSystemMessageShown.load(); }
    bool IsOverlayActive() const { return m_bOverlayActive.load(); }
    // Steam's overlay notification (secondary thread).
    void OnGameOverlayActivated(GameOverlayActivated_t* pCallback);

    // Subscribers of platform events.
    TFunctorArrayOneArg<const SSystemEvent&>& GetSystemEvents() { return m_SystemEvents; }
    // Bound by the sound implementation; nothing calls it on this platform.
    TFunctorSingleOneArg<bool>& GetOverlayChanged() { return m_OverlayChanged; }

protected:
    std::atomic<int32_t> m_iLanguage{LANGUAGE_NOT_READ};
    int32_t m_iRegion = REGION;
    TFunctorArrayOneArg<const SSystemEvent&> m_SystemEvents;
    std::atomic<bool> m_bSystemMessageShown{false};
    TFunctorSingleOneArg<bool> m_OverlayChanged;
    std::atomic<bool> m_bOverlayActive{false}; // last state reported by Steam
    std::unique_ptr<CCallback<COSManager, GameOverlayActivated_t>> m_pOverlayCallback;
};
