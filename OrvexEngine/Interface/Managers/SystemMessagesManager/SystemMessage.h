// A system message: a screen with which the engine layer tells the player about a platform
// condition and, for some, asks a question. The system messages manager owns one object per
// table slot; the game shows them by index, often with a blocking call.
#pragma once

#include <cstdint>
#include <functional>

class COSManager;
class CTextManager;
struct CRITICAL_SECTION;

class ISystemMessage
{
public:
    // GetState while hidden or finished; any other value while shown.
    static constexpr int32_t STATE_HIDDEN = 1;

    virtual int32_t GetState() const = 0;
    virtual void Show() = 0;  // shows the message and returns
    virtual void Hide() = 0;
    // Hides it when it is shown, without animation.
    virtual void HideIfShown() = 0;
    // Shows it and waits until it is hidden; returns at once when it is shown already.
    virtual void ShowAndBlockUntilFinished() = 0;
    // Hides it and waits until it is gone; kinds without it report and do nothing.
    virtual void HideAndBlockUntilFinished();
    // Per-tick animation, on the engine's secondary thread.
    virtual void Update(float fDt) = 0;
    // The answer assumed when none is given.
    virtual int32_t GetDefaultAnswer() const = 0;
    virtual ~ISystemMessage() = default;
};

// The modal wait shared by every blocking operation: the engine is paused and muted, the
// waiting thread runs idle frames (only the main thread draws them) with 5 ms sleeps until the
// condition holds, then the engine is unmuted and unpaused. The wait ends early, leaving the
// counters alone, when the engine object no longer exists.
namespace SystemMessageWait
{
// Pauses and mutes the engine; false when there is no engine object.
bool Begin();
// Waits until bFinished answers true. With bRunSecondaryUpdate the waiting thread also runs
// the engine's secondary update on every step. False when the engine object went away.
bool WaitUntil(const std::function<bool()>& bFinished, bool bRunSecondaryUpdate = false);
// Unmutes and unpauses the engine.
void End();
// Begin, WaitUntil and End in one.
void Run(const std::function<bool()>& bFinished);
} // namespace SystemMessageWait

// The process-wide lock of the message table: the rebuild, the secondary update, lookups and
// the state changes of Show and Hide take it (never a wait or a message box). Re-entrant.
CRITICAL_SECTION& GetSystemMessagesLock();

// The engine's managers the messages use; null while there is no engine object.
COSManager* GetSystemMessagesOSManager();
CTextManager* GetSystemMessagesTextManager();
