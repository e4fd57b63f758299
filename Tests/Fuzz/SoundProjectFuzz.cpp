// Sound project files (.fev) of the sound system stand-in, loaded as the sound manager loads
// them. A load that fails leaves no project and gives back every byte it charged; a project
// that loads serves each of its events (start, parameters, updates, stop, release), its groups and its
// categories without fault, and releasing it gives back its memory.
#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodEventCategory.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodProjectFile.h"
#include "Tests/Fuzz/FmodFuzzSupport.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>

namespace
{
// Events and groups tried per input, so that a large project does not slow the search.
constexpr size_t MAX_EVENTS_TRIED = 64;
constexpr size_t MAX_GROUPS_TRIED = 16;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    SkarrowFmodFuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, FmodProjectFile::MAX_FILE_BYTES + SkarrowFuzz::ABOVE_LIMIT);
    SkarrowFmodFuzz::Served() = {pData, uSize, "fuzz.fev"};
    const int iBefore = SkarrowFmodFuzz::CurrentMemory();
    FMOD::EventSystem* pEventSystem = SkarrowFmodFuzz::CreateEventSystem();
    SKARROW_FUZZ_CHECK(pEventSystem != nullptr);

    FMOD::EventProject* pProject = nullptr;
    const FMOD_RESULT eLoad = pEventSystem->load("fuzz.fev", nullptr, &pProject);
    SKARROW_FUZZ_CHECK((eLoad == FMOD_OK) == (pProject != nullptr));
    if (pProject)
    {
        const SFmodProjectData& data = pProject->GetData();
        for (size_t i = 0; i < data.m_vEvents.size() && i < MAX_EVENTS_TRIED; ++i)
        {
            const SFmodEventDef& def = data.m_vEvents[i];
            FMOD::Event* pEvent = nullptr;
            const FMOD_EVENT_MODE uMode = (i & 1) ? FMOD_EVENT_NONBLOCKING : FMOD_EVENT_DEFAULT;
            const FMOD_RESULT eGet = pProject->getEvent(def.GetPath().c_str(), uMode, &pEvent);
            SKARROW_FUZZ_CHECK((eGet == FMOD_OK) == (pEvent != nullptr));
            if (!pEvent)
                continue;
            pEvent->start();
            const FMOD_VECTOR position{1.0f, 2.0f, 3.0f};
            pEvent->set3DAttributes(&position, nullptr);
            for (const SFmodParameterDef& parameterDef : def.m_vParameters)
            {
                FMOD::EventParameter* pParameter = nullptr;
                SKARROW_FUZZ_CHECK(pEvent->getParameter(parameterDef.m_sName.c_str(), &pParameter) == FMOD_OK);
                float fValue = 0.0f;
                pParameter->setValue(parameterDef.m_fMax + 1.0f);
                pParameter->getValue(&fValue);
                SKARROW_FUZZ_CHECK(fValue <= parameterDef.m_fMax && fValue >= parameterDef.m_fMin);
                pParameter->keyOff();
            }
            FMOD_EVENT_STATE uState = 0;
            SKARROW_FUZZ_CHECK(pEvent->getState(&uState) == FMOD_OK);
            // Some handles are given up at once; a programmer-sound event keeps its own.
            if (i % 3 == 2)
            {
                const FMOD_RESULT eRelease = pEvent->release();
                SKARROW_FUZZ_CHECK(eRelease == (def.m_bProgrammer ? FMOD_ERR_INVALID_PARAM : FMOD_OK));
                if (eRelease == FMOD_OK)
                    SKARROW_FUZZ_CHECK(pEvent->start() == FMOD_ERR_INVALID_HANDLE);
            }
        }
        for (int iStep = 0; iStep < 3; ++iStep)
        {
            FmodTestAccess::AdvanceClock(0.75);
            SKARROW_FUZZ_CHECK(pEventSystem->update() == FMOD_OK);
        }
        for (size_t i = 0; i < data.m_vGroups.size() && i < MAX_GROUPS_TRIED; ++i)
        {
            FMOD::EventGroup* pGroup = nullptr;
            SKARROW_FUZZ_CHECK(pProject->getGroup(data.m_vGroups[i].c_str(), true, &pGroup) == FMOD_OK);
            pGroup->loadEventData();
            pGroup->freeEventData();
        }
        for (const SFmodCategoryDef& categoryDef : data.m_vCategories)
        {
            FMOD::EventCategory* pCategory = nullptr;
            SKARROW_FUZZ_CHECK(pEventSystem->getCategory(categoryDef.m_sPath.empty() ? "master" : categoryDef.m_sPath.c_str(),
                                                         &pCategory) == FMOD_OK);
            pCategory->setMute(true);
        }
        pProject->stopAllEvents(true);
        SKARROW_FUZZ_CHECK(pEventSystem->update() == FMOD_OK);
        pProject->release();
    }
    pEventSystem->release();
    SKARROW_FUZZ_CHECK(SkarrowFmodFuzz::CurrentMemory() == iBefore);
    // Nothing of this input stays behind (records and reports are kept for tests).
    FmodTestAccess::ClearRecords();
    FmodTestAccess::ClearReports();
    return 0;
}
