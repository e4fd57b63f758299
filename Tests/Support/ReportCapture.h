// Collects the reports made while it lives, so a test can check that a fault was reported.
#pragma once

#include "OrvexEngine/Interface/Useful/Report.h"

#include <mutex>
#include <string>
#include <vector>

class CReportCapture
{
public:
    struct SReport
    {
        std::string m_sMethod;
        std::string m_sMessage;
    };

    CReportCapture()
    {
        m_PreviousSink = OrvexSetReportSink([this](const char*, const char* szMethod, int, const char* szMessage) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Reports.push_back({szMethod, szMessage});
        });
    }
    ~CReportCapture() { OrvexSetReportSink(m_PreviousSink); }

    std::vector<SReport> Reports() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Reports;
    }
    size_t Count() const { return Reports().size(); }
    // True when a report's message or method contains the text.
    bool Contains(const std::string& sText) const
    {
        for (const SReport& report : Reports())
            if (report.m_sMessage.find(sText) != std::string::npos || report.m_sMethod.find(sText) != std::string::npos)
                return true;
        return false;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Reports.clear();
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<SReport> m_Reports;
    OrvexReportSink m_PreviousSink;
};
