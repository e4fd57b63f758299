// The engine's in-game console; the headless engine only keeps whether it is enabled.
#pragma once

class IVConsoleManager
{
public:
    virtual ~IVConsoleManager() = default;
    virtual void Enable(bool bStatus) = 0;
    virtual bool IsEnabled() const = 0;
};

namespace Vision
{
IVConsoleManager* GetConsoleManager();
}
