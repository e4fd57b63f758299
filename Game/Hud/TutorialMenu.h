// The tutorial pop-ups of a campaign mission: the pause menu's small second movie that shows
// the tutorials the mission script asks for, one at a time, each with a title, a picture and a
// text. A requested tutorial's picture is read ahead by the Flash file system; once it is
// there the tutorial is ready, and ready tutorials come up one after another while nothing
// holds them back (a cinematic, a paused player, a kill effect). When the last tutorial of the
// scene has been seen the movie and the data are freed.
//
// A preload ends on a worker thread: its name is only noted there, and the lists change in
// the next Update on the main thread. After the release (or the menu's deletion) a preload's
// end changes nothing. Owned by the pause menu. Main thread, but for OnPreLoadFinish.
#pragma once

#include "Game/FileSystem/ScaleFormFileSystem.h"
#include "OrvexEngine/Interface/Objects/2D/VectorAnimationRegisterParameter.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CGameMenuFlash;
class COptionsFlashCommunicatonComponent;
class CStandardFlashCommunicatonComponent;
class CTutorialDataResolver;
class CVectorAnimation;

class CTutorialMenu : public CScaleFormFileSystem::IOnPreLoadFinish
{
public:
    // The folder the pictures are read from.
    static constexpr const char* PICTURE_FOLDER = "MenuScaleform/";

    // An inert menu: no movie, no scene; it only notes the ids asked for.
    CTutorialMenu() = default;
    // The menu of scene iScene (the scene table's number) with the movie szMovie; pFlashFiles
    // reads the pictures ahead (null: the pictures' ends are told by whoever reads them). A
    // scene without tutorials makes an inert menu.
    CTutorialMenu(CGameMenuFlash* pOwner, const char* szMovie, int32_t iScene, int32_t iPlatform,
                  CScaleFormFileSystem* pFlashFiles);
    // Cancels and waits for the preloads, then frees the movie and the data.
    ~CTutorialMenu() override;
    CTutorialMenu(const CTutorialMenu&) = delete;
    CTutorialMenu& operator=(const CTutorialMenu&) = delete;

    // The tutorial ids of a scene, in order; empty for a scene without tutorials.
    static std::vector<int32_t> GetSceneTutorials(int32_t iScene);

    // Asks for the tutorial: its picture is read ahead. Nothing without a movie (an inert or
    // released menu); an id the data has no picture for is reported and dropped.
    void QueueTutorial(int32_t iTutorial);
    // Every id asked for, in order (also those an inert menu drops).
    const std::vector<int32_t>& GetQueuedTutorials() const { return m_Requested; }

    // A picture has been read (any thread): the tutorial becomes ready in the next Update.
    void OnPreLoadFinish(const char* szFileName) override;

    // Takes finished preloads into the ready list, takes a shown tutorial back while held or
    // suppressed, brings up the next ready one, advances the movie, frees it when released.
    void Update(float fDt);
    // Shows or hides the pop-up; hiding it ends the shown tutorial, and when none is left to
    // ask for or to show the movie and data go in the next Update.
    void SetVisible(bool bVisible);
    bool IsVisible() const;
    // A menu press while the pop-up is up.
    void OnInputEvent(int32_t iSignal, int32_t iPlayer);

    void SetSuppressed(bool bSuppressed) { m_bSuppressed = bSuppressed; }
    bool IsSuppressed() const { return m_bSuppressed; }
    void SetHeld(bool bHeld) { m_bHeld = bHeld; }
    bool IsHeld() const { return m_bHeld; }

    bool HasMovie() const { return m_pMovie != nullptr; }
    CVectorAnimation* GetMovie() const { return m_pMovie; }
    bool IsReleased() const { return m_bReleased.load(); }
    const std::vector<int32_t>& GetToRequest() const { return m_ToRequest; }
    const std::vector<int32_t>& GetPreloading() const { return m_Preloading; }
    const std::vector<int32_t>& GetReady() const { return m_Ready; }
    const std::vector<int32_t>& GetShown() const { return m_Shown; }
    // How many times a tutorial came up.
    int32_t GetShowCount() const { return m_iShowCount; }
    const CTutorialDataResolver* GetResolver() const { return m_pResolver; }

private:
    void OnShowTutorialDetails(CVectorAnimationArgs* pArgs);
    void OnHideTutorialDetails(CVectorAnimationArgs* pArgs);
    void TakeFinishedPreloads();
    void Release();

    CVectorAnimation* m_pMovie = nullptr; // owned; null for an inert or released menu
    CStandardFlashCommunicatonComponent* m_pStandard = nullptr; // owned
    COptionsFlashCommunicatonComponent* m_pOptions = nullptr; // owned
    CTutorialDataResolver* m_pResolver = nullptr; // owned
    CGameMenuFlash* m_pOwner = nullptr; // not owned
    CScaleFormFileSystem* m_pFlashFiles = nullptr; // not owned
    std::vector<int32_t> m_ToRequest;
    std::vector<int32_t> m_Preloading;
    std::vector<std::string> m_PreloadingPictures; // the picture asked for, by m_Preloading's index
    std::vector<int32_t> m_Ready;
    std::vector<int32_t> m_Shown;
    std::vector<int32_t> m_Requested;
    bool m_bReleasePending = false;
    bool m_bSuppressed = false;
    bool m_bHeld = false;
    int32_t m_iShowCount = 0;
    std::atomic<bool> m_bReleased{false};
    std::mutex m_FinishedMutex;
    std::vector<std::string> m_Finished; // pictures read, not yet taken; guarded
};
