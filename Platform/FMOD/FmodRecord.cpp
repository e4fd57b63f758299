/*
 * Holds a bounded history of sound events in a deque. Add appends at the back and drops from the
 * front, while the other functions copy out or reset the state under the same mutex.
 */
#include "Platform/FMOD/FmodRecord.h"

#include "Platform/FMOD/FmodClock.h"

#include <deque>
#include <mutex>

namespace
{
std::mutex g_FmodRecordMutex;
std::deque<SFmodRecord> s_Records;
uint64_t s_uDropped = 0;
} // namespace

namespace FmodRecord
{
void Add(SFmodRecord::EKind eKind, const std::string& sEvent, uint32_t uSerial)
{
    SFmodRecord record;
    record.m_eKind = eKind;
    record.m_fTime = FmodClockNow();
    record.m_sEvent = sEvent;
    record.m_uSerial = uSerial;
    std::lock_guard<std::mutex> lock(g_FmodRecordMutex);
    s_Records.push_back(std::move(record));
    // Each call adds one record, so removing one is enough: the 4097th leaves 4096 and one counted
    // as dropped.
    if (s_Records.size() > MAX_RECORDS)
    {
        s_Records.pop_front();
        ++s_uDropped;
    }
}

std::vector<SFmodRecord> Get()
{
    std::lock_guard<std::mutex> lock(g_FmodRecordMutex);
    return std::vector<SFmodRecord>(s_Records.begin(), s_Records.end());
}

uint64_t GetDropped()
{
    std::lock_guard<std::mutex> lock(g_FmodRecordMutex);
    return s_uDropped;
}

void Clear()
{
    std::lock_guard<std::mutex> lock(g_FmodRecordMutex);
    std::deque<SFmodRecord>().swap(s_Records);
    s_uDropped = 0;
}
} // namespace FmodRecord
