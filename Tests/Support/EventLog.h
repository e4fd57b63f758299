// A record of events in the order they happened, with the thread each one happened on: the
// tests' one event log. Any thread may add.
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
    // The events so far, which the log then forgets.
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<std::string> events;
        events.swap(m_Events);
        m_Threads.clear();
        return events;
    }
    std::vector<std::thread::id> Threads() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Threads;
    }
    size_t Count() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Events.size();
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
