// The main menu's background preload: while the player picks a plane for the campaign mission
// just chosen, a task of the engine's worker pool gets the mission ready (the physics module,
// and in archive mode the all-planes and theatre archives). It adds nothing to the pre-cached
// resources, so the next mission chosen in the same menu visit is preloaded in its turn. The
// task embeds its worker record (the plane pre-cacher: its cancel flag and the file layer's
// pre-cached resources), whose flag the menu sets to stop it. One task at most is held at a
// time, process-wide, so that it outlives the menu scene that started it; the world's first
// frames delete it once it has finished when no menu did. The deadline that stops it holding
// the menu's curtain is kept on a monotonic clock, so a change of the calendar time cannot
// shorten or stretch it.
//
// Main thread, except the task's work, which runs on a worker and reads only the scene name
// it was given and its worker record's cancel flag.
#pragma once

#include <cstdint>
#include <functional>

class CPlanePreCacher;

// (The held task itself is GetHeldPreloadTask of Game/World/VorennaWorld.h.)

namespace MenuPreload
{
// Seconds the menu waits behind its curtain for a preload at most.
constexpr int64_t DEADLINE_SECONDS = 55;
// ms between two looks at a cancelled task while the main thread waits for it.
constexpr int CANCEL_WAIT_STEP_MS = 5;

// What the held task is doing.
enum EHeldState
{
    HELD_NONE = 0,
    HELD_RUNNING = 1,  // scheduled or running
    HELD_FINISHED = 2, // ran to its end, not deleted yet
};

// Makes the task of the scene, holds it and schedules it; the deadline becomes now plus
// DEADLINE_SECONDS. False (reported, nothing started) when a task is held already or the
// task cannot be made or scheduled.
bool Start(const char* szScene);
EHeldState GetHeldState();
// Deletes the held task when it has finished; true when it did.
bool DeleteIfFinished();
// Asks the held task to stop (its worker record's cancel flag and the pre-cached resources'
// flag); it is left to end by itself and stays held.
void RequestStop();
// RequestStop, then waits in CANCEL_WAIT_STEP_MS sleeps while the pre-cached resources are
// busy and until the task has ended, then deletes it. Nothing when no task is held.
void CancelAndWait();

// The monotonic clock, in ms, and the deadline on it.
int64_t NowMs();
int64_t GetDeadlineMs();
void SetDeadlineMs(int64_t iMs);
bool IsPastDeadline();

// The task's work on its worker: unless the worker record is cancelled, the physics module and
// the archives of the scene. Answers the pre-cached entries held at its end.
int RunPreload(const char* szScene, const CPlanePreCacher& worker);
// Replaces the work (null: RunPreload), for the tests that need a task that takes its time.
using TWork = std::function<int(const char*, const CPlanePreCacher&)>;
void SetWorkForTests(TWork work);
} // namespace MenuPreload
