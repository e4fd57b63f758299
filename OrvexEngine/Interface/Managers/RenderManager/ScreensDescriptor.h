// What the engine object hands to the render manager to describe the screens it builds:
// a count of screens, each with its extent in 2D reference units and a render-context
// description. CStandardScreensDescriptor (the application's) is the one the program uses.
#pragma once

#include <cstdint>

// Extent of a screen in 2D reference units.
struct SScreenExtent
{
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
};

// A screen's render-context description. Its two values are the renderer's own; the render
// manager of this system reads neither.
class IScreenDescriptor
{
public:
    virtual int32_t GetRenderContextKind() const = 0;
    virtual int32_t GetRenderContextFlags() const = 0;

protected:
    ~IScreenDescriptor() = default;
};

class IMainScreensDescriptor
{
public:
    // The number of screens.
    virtual int32_t GetScreenCount() const = 0;
    // The render-context description of a screen.
    virtual const IScreenDescriptor* GetScreenDescriptor(int32_t iScreen) const = 0;
    // The extent of a screen.
    virtual SScreenExtent GetScreenExtent(int32_t iScreen) const = 0;

protected:
    ~IMainScreensDescriptor() = default;
};
