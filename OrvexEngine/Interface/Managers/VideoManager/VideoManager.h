// The video manager: a face over CVideoManagerImpl
// (OrvexEngine/Implementation/Managers/VideoManager/VideoManagerImpl.h), which plays nothing on
// this platform. It keeps three flags and a size; Render draws a black quad of that size. The
// engine object owns it and calls only Update, once per frame. Each face operation forwards to
// the same operation of the implementation, which the face owns.
#pragma once

#include "OrvexEngine/Interface/Managers/VideoManager/VideoManagerInterface.h"

class CVideoManagerImpl;

class CVideoManager : public IVideoManagerInterface
{
public:
    CVideoManager();
    ~CVideoManager() override;
    CVideoManager(const CVideoManager&) = delete;
    CVideoManager& operator=(const CVideoManager&) = delete;

    void SetVideoFile(const char* szFile) override;
    void Update(float fDt) override;
    void Render() override;
    bool PlayLooped() override;
    void Pause() override;
    void Resume() override;
    bool IsPlaying() const override;
    bool IsLooped() const override;
    float GetPosition() const override;
    void SetSize(int32_t iWidth, int32_t iHeight) override;
    bool IsFinished() const override;
    bool Play() override;

    CVideoManagerImpl* GetImpl() const { return m_pImpl; }

private:
    CVideoManagerImpl* m_pImpl; // owned
};
