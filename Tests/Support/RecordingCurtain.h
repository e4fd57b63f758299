// A curtain that records what is done to it (into an event log, as "<name> Init", ...) and
// the steps it is updated with, and whose state a test sets. With FollowFades it covers at once
// on FadeIn and is hidden at once on FadeOut.
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"
#include "Tests/Support/EventLog.h"

#include <mutex>
#include <string>
#include <vector>

class CRecordingCurtain : public COverlayCurtain
{
public:
    CRecordingCurtain(std::string sName, CEventLog* pLog) : m_sName(std::move(sName)), m_pLog(pLog) {}
    ~CRecordingCurtain() override { Log("deleted"); }

    void Init() override { Log("Init"); }
    void DeInit() override { Log("DeInit"); }
    void Update(float fDt) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_vSteps.push_back(fDt);
    }
    void FadeIn() override
    {
        Log("FadeIn");
        if (m_bFollowFades)
            m_iState.store(CURTAIN_COVERING);
    }
    void FadeOut() override
    {
        Log("FadeOut");
        if (m_bFollowFades)
            m_iState.store(CURTAIN_HIDDEN);
    }
    void HideImmediately() override
    {
        Log("HideImmediately");
        m_iState.store(CURTAIN_HIDDEN);
    }
    void ShowImmediately() override
    {
        Log("ShowImmediately");
        m_iState.store(CURTAIN_COVERING);
    }

    void SetState(int32_t iState) { m_iState.store(iState); }
    CRecordingCurtain* FollowFades()
    {
        m_bFollowFades = true;
        return this;
    }
    // The steps of every Update so far, s.
    std::vector<float> Steps() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_vSteps;
    }

private:
    void Log(const char* szWhat)
    {
        if (m_pLog)
            m_pLog->Add(m_sName + " " + szWhat);
    }

    std::string m_sName;
    CEventLog* m_pLog;
    bool m_bFollowFades = false;
    mutable std::mutex m_Mutex;
    std::vector<float> m_vSteps;
};
