// The error manager: the 3D engine's error and message output relayed to a list of message
// filters. Constructing it registers the relay with the engine's error object (the manager is
// the callback's user pointer); destroying it removes the relay. Nothing in the game's flow
// makes one. Reports reach the filters on the reporting thread.
#pragma once

#include <cstddef>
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
    int GetFilterCount() const { return static_cast<int>(m_Filters.size()); }
    IBaseFilter* GetFilter(int iIndex) const { return m_Filters[static_cast<size_t>(iIndex)]; }

    // The relay: hands the text and its kind to every filter of the manager (the user pointer);
    // types other than 0, 1 and 2 are errors. Always 1, also without a manager.
    static int EngineErrorRelay(const char* szMessage, VisMessageType_e eType, void* pUserData);

private:
    std::vector<IBaseFilter*> m_Filters;
};
