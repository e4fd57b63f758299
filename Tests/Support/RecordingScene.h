// A scene that records what is done to it (into an event log, as "<name> Init", "<name> DeInit",
// "<name> OnNextFrame", "<name> Render 1", "<name> deleted") and runs a test's action at each
// of its frames.
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"
#include "Tests/Support/EventLog.h"

#include <functional>
#include <string>

class CRecordingScene : public COrvexScene
{
public:
    CRecordingScene(std::string sName, CEventLog* pLog) : m_sName(std::move(sName)), m_pLog(pLog) {}
    ~CRecordingScene() override { Log("deleted"); }

    const char* GetName() const override { return m_sName.c_str(); }
    void Init() override
    {
        Log("Init");
        if (m_OnInit)
            m_OnInit();
    }
    void DeInit() override
    {
        Log("DeInit");
        if (m_OnDeInit)
            m_OnDeInit();
        COrvexScene::DeInit();
    }
    void OnNextFrame(float fDt) override
    {
        Log("OnNextFrame");
        if (m_OnFrame)
            m_OnFrame(fDt);
    }
    void Render(int32_t iScreenIndex) override { Log("Render " + std::to_string(iScreenIndex)); }

    // Run inside Init, DeInit and each OnNextFrame.
    CRecordingScene* OnInit(std::function<void()> action)
    {
        m_OnInit = std::move(action);
        return this;
    }
    CRecordingScene* OnDeInit(std::function<void()> action)
    {
        m_OnDeInit = std::move(action);
        return this;
    }
    CRecordingScene* OnFrame(std::function<void(float)> action)
    {
        m_OnFrame = std::move(action);
        return this;
    }

private:
    void Log(const std::string& sWhat)
    {
        if (m_pLog)
            m_pLog->Add(m_sName + " " + sWhat);
    }

    std::string m_sName;
    CEventLog* m_pLog;
    std::function<void()> m_OnInit;
    std::function<void()> m_OnDeInit;
    std::function<void(float)> m_OnFrame;
};
