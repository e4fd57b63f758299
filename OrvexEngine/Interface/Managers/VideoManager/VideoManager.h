// The video manager: a face over CVideoManagerImpl, which plays nothing on this platform. It
// keeps three flags and a size; Render draws a black quad of that size. The engine object owns
// it and calls only Update, once per frame. Each face operation forwards to the same operation
// of the implementation.
#pragma once

#include "OrvexEngine/Implementation/Managers/VideoManager/VideoManagerImpl.h"
#include "OrvexEngine/Interface/Managers/VideoManager/VideoManagerInterface.h"

class CVideoManager : public IVideoManagerInterface
{
public:
    CVideoManager() : m_Impl() {}
    ~CVideoManager() override = default;
    CVideoManager(const CVideoManager&) = delete;
    CVideoManager& operator=(const CVideoManager&) = delete;

    void SetVideoFile(const char* szFile) override { m_Impl.SetVideoFile(szFile); }
    void Update(float fDt) override { m_Impl.Update(fDt); }
    void Render() override { m_Impl.Render(); }
    bool PlayLooped() override { return m_Impl.PlayLooped(); }
    void Pause() override { m_Impl.Pause(); }
    void Resume() override { m_Impl.Resume(); }
    bool IsPlaying() const override { return m_Impl.IsPlaying(); }
    bool IsLooped() const override { return m_Impl.IsLooped(); }
    float GetPosition() const override { return m_Impl.GetPosition(); }
    void SetSize(int32_t iWidth, int32_t iHeight) override { m_Impl.SetSize(iWidth, iHeight); }
    bool IsFinished() const override { return m_Impl.IsFinished(); }
    bool Play() override { return m_Impl.Play(); }

    CVideoManagerImpl& GetImpl() { return m_Impl; }

private:
    CVideoManagerImpl m_Impl;
};
