// The error manager: the 3D engine's error and message output relayed to a list of message
// filters. Constructing it registers the relay with the engine's error object (the manager is
// the callback's user pointer); destroying it removes the relay. Nothing in the game's flow
// makes one. Reports reach the filters on the reporting thread, one report at a time; a filter
// may add or remove filters, itself too, while it sees a message.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

// The 3D engine's message types (Platform/Vision/VisError.h).
enum VisMessageType_e : int;

// A message filter: sees each relayed message with its kind (0 a message, 1 a warning, 2 an
// error).
class IBaseFilter
{
public:
    virtual ~IBaseFilter() = default;
    virtual void OnMessage(const char* szText, int iKind) = 0;
};

class CVNErrorManager
{
public:
    CVNErrorManager();
    ~CVNErrorManager();
    CVNErrorManager(const CVNErrorManager&) = delete;
    CVNErrorManager& operator=(const CVNErrorManager&) = delete;

    // Filters are called in the order added; the manager does not own them.
    void AddFilter(IBaseFilter* pFilter);
    void RemoveFilter(IBaseFilter* pFilter);
    int GetFilterCount() const;
    IBaseFilter* GetFilter(int iIndex) const;

    // The relay: hands the text and its kind to every filter of the manager (the user pointer);
    // types other than 0, 1 and 2 are errors. Always 1, also without a manager.
    static int EngineErrorRelay(const char* szMessage, VisMessageType_e eType, void* pUserData);

private:
    mutable std::recursive_mutex m_Lock; // the filter list, and each relayed message
    std::vector<IBaseFilter*> m_Filters;
};
