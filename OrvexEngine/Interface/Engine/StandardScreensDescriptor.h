// The screen set the application hands to the engine object and, through it, to the render
// manager: one screen whose 2D reference space is 640 x 456, the coordinate space of all 2D
// drawing.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/ScreensDescriptor.h"

class CStandardScreensDescriptor : public IMainScreensDescriptor
{
public:
    // The render-context description of the one screen; nothing reads its values.
    class CStandardRCDescriptor : public IScreenDescriptor
    {
    public:
        int32_t GetRenderContextKind() const override { return 2; }
        int32_t GetRenderContextFlags() const override { return 0; }
    };

    // 2D reference size of the screen.
    static constexpr int32_t REFERENCE_WIDTH = 640;
    static constexpr int32_t REFERENCE_HEIGHT = 456;

    int32_t GetScreenCount() const override { return 1; }
    const IScreenDescriptor* GetScreenDescriptor(int32_t) const override { return &m_RCDescriptor; }
    SScreenExtent GetScreenExtent(int32_t) const override { return SScreenExtent{m_iReferenceWidth, m_iReferenceHeight}; }

private:
    CStandardRCDescriptor m_RCDescriptor;
    int32_t m_iReferenceWidth = REFERENCE_WIDTH;
    int32_t m_iReferenceHeight = REFERENCE_HEIGHT;
};
