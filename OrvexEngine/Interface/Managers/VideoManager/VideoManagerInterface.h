// The video manager's operations, in slot order. CVideoManager is the face the engine object
// owns; CVideoManagerImpl the implementation it forwards to.
#pragma once

#include <cstdint>

class IVideoManagerInterface
{
public:
    virtual void SetVideoFile(const char* szFile) = 0;
    virtual void Update(float fDt) = 0;
    virtual void Render() = 0;
    virtual bool PlayLooped() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsLooped() const = 0;
    virtual float GetPosition() const = 0;
    virtual void SetSize(int32_t iWidth, int32_t iHeight) = 0;
    virtual bool IsFinished() const = 0;
    virtual bool Play() = 0;
    virtual ~IVideoManagerInterface() = default;
};
