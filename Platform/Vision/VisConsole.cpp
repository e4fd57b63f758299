/*
 * Hands out one console object, built on first request, whose atomic enabled flag starts true and
 * needs no lock.
 */
#include "Platform/Vision/VisConsole.h"

#include <atomic>

namespace
{
class VConsoleManager : public IVConsoleManager
{
public:
    void Enable(bool bStatus) override { m_bEnabled = bStatus; }
    bool IsEnabled() const override { return m_bEnabled; }

private:
    std::atomic<bool> m_bEnabled{true};
};
} // namespace

IVConsoleManager* Vision::GetConsoleManager()
{
    static VConsoleManager s_Console;
    return &s_Console;
}
