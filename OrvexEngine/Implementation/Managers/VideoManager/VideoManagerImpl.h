// The video manager's implementation: plays nothing. Three flags (playing, finished, looped),
// all false after construction, and a size in pixels that only SetSize changes; Render draws a
// black quad of that size through the 3D engine's overlay rendering.
#pragma once

#include "OrvexEngine/Interface/Managers/VideoManager/VideoManagerInterface.h"

class CVideoManagerImpl : public IVideoManagerInterface
{
public:
    CVideoManagerImpl() = default;

    void SetVideoFile(const char*) override {}
    void Update(float) override {}
    // Draws one solid black quad from (0, 0) to the stored size over the 3D scene.
    void Render() override;
    // Flags (1, 0, 1); true.
    bool PlayLooped() override;
    void Pause() override { m_bPlaying = false; }
    void Resume() override { m_bPlaying = true; }
    bool IsPlaying() const override { return m_bPlaying; }
    bool IsLooped() const override { return m_bLooped; }
    float GetPosition() const override { return 0.0f; }
    void SetSize(int32_t iWidth, int32_t iHeight) override;
    bool IsFinished() const override { return m_bFinished; }
    // Flags (1, 0, 0); false.
    bool Play() override;

    int32_t GetWidth() const { return m_iWidth; }
    int32_t GetHeight() const { return m_iHeight; }

private:
    bool m_bPlaying = false;
    bool m_bFinished = false;
    bool m_bLooped = false;
    int32_t m_iWidth = 0;  // pixels
    int32_t m_iHeight = 0; // pixels
};
