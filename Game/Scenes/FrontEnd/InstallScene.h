// The installation scene: checks whether the game's data must be installed to local storage
// and would install it. This platform has nothing to install: starting the check reports
// "nothing to install" (4) at once, from inside the call, and the install operations do
// nothing. The game application owns it while the check runs. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>
#include <string>

class CInstallScene
{
public:
    enum EInstallationCheckResult : int32_t
    {
        ICR_INSTALLED = 0,       // an installed copy is available
        ICR_SPACE_COUNTED = 1,   // the space the installation needs was counted
        ICR_ERROR = 2,           // the installation is broken
        ICR_NOTHING = 4,         // nothing to install
    };

    CInstallScene() = default;
    virtual ~CInstallScene() = default;
    CInstallScene(const CInstallScene&) = delete;
    CInstallScene& operator=(const CInstallScene&) = delete;

    // Raised with the check's result, on the thread that starts the check.
    TFunctorArrayOneArg<EInstallationCheckResult>& GetResultEvent() { return m_ResultEvent; }
    // Runs the check; this platform's raises ICR_NOTHING at once.
    virtual void StartCheck() { m_ResultEvent.Fire(ICR_NOTHING); }
    virtual void StartInstall() {}
    virtual bool IsInstalling() const { return false; }
    // Called every frame while the application waits for the check; nothing to do here.
    virtual void Update() {}
    // This platform's check is over as soon as it has started.
    virtual bool IsFinished() const { return true; }
    // Storage free and needed, in the units the check counts in.
    virtual int32_t GetFreeSpace() const { return 0; }
    virtual int32_t GetRequiredSpace() const { return 0; }
    // Where the installed copy lies; empty when the check names none.
    virtual std::string GetInstallDirectory() const { return std::string(); }
    virtual void ReleaseBuffers() {}

    // The "installation in progress" line in the player's language, chosen by the OS manager's
    // region and language (English without an engine).
    const char16_t* GetInstallMessage() const;
    // The line for a region (0 Europe, 1 America) and a language: the English line for a
    // language the region has no line in, and for any other region (reported).
    static const char16_t* GetInstallMessage(int32_t iRegion, int32_t iLanguage);

private:
    TFunctorArrayOneArg<EInstallationCheckResult> m_ResultEvent{2};
};
