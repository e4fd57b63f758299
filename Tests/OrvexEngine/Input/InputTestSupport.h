// Shared pieces of the input tests: a recorder of events in firing order, with the thread
// each one fired on. Tests that need an engine object use the engine fixture
// (Tests/OrvexEngine/Engine/EngineFixture.h) and its input device manager.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CEventLog
{
public:
    void Add(const std::string& sEvent)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.push_back(sEvent);
        m_Threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Events() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Events;
    }
    std::vector<std::thread::id> Threads() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Threads;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.clear();
        m_Threads.clear();
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Events;
    std::vector<std::thread::id> m_Threads;
};
