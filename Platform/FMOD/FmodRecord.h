// What the sound system did, as typed records for tests and the log: each event instance that
// started, began to fade out, stopped sounding or was taken over. The record keeps the newest
// MAX_RECORDS and counts the ones it dropped. Guarded by its own lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SFmodRecord
{
    enum EKind
    {
        KIND_STARTED,    // Event::start (or the update, for an instance that was loading)
        KIND_FADING_OUT, // a stop that runs the event's fade-out
        KIND_FINISHED,   // it stopped sounding (end, fade-out over, immediate stop)
        KIND_STOLEN,     // a new instance of its event took it over
        KIND_LOAD_FAILED // its data could not be loaded
    };

    EKind m_eKind = KIND_STARTED;
    double m_fTime = 0.0;      // sound-clock seconds
    std::string m_sEvent;      // "group/event"
    uint32_t m_uSerial = 0;    // of the handle
};

namespace FmodRecord
{
constexpr size_t MAX_RECORDS = 4096;

void Add(SFmodRecord::EKind eKind, const std::string& sEvent, uint32_t uSerial);
std::vector<SFmodRecord> Get();
uint64_t GetDropped();
void Clear();
} // namespace FmodRecord
