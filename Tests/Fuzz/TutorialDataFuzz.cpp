// The tutorials' data file (MenuScaleform/TutorialsData.xml) read from any text through the one
// XML loader, its size limit checked first. What is read keeps within the table and the
// strings' limits, every stored message names a real situation, and the choice of a message for
// any situation (the first two bytes of the text pick it) is one of the tutorial's own.
#include "Game/Scenes/FrontEnd/TutorialDataResolver.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    SkarrowFuzz::InstallQuietReportSink();
    if (uSize < 2)
        return 0;
    CTutorialDataResolver::SSituation situation;
    situation.m_iPlatform = pData[0] % 3;
    situation.m_iController = (pData[0] / 3) % 6;
    situation.m_iSteerMode = pData[1] % 3;
    situation.m_iNotInverted = (pData[1] / 3) % 2;
    CTutorialDataResolver resolver("fuzz.xml");
    resolver.SetSituation(situation);
    resolver.ReadText(reinterpret_cast<const char*>(pData), uSize, "fuzz.xml");
    for (int32_t iId = -1; iId <= CTutorialDataResolver::MAX_TUTORIALS; ++iId)
    {
        const CTutorialDataResolver::SEntry* pEntry = resolver.GetEntry(iId);
        const CTutorialDataResolver::SMessage* pMessage = resolver.FindTutorialMessage(iId);
        SKARROW_FUZZ_CHECK(pEntry || !pMessage);
        if (!pEntry)
            continue;
        SKARROW_FUZZ_CHECK(iId >= 0 && iId < CTutorialDataResolver::MAX_TUTORIALS);
        SKARROW_FUZZ_CHECK(pEntry->m_sTitle.size() <= CTutorialDataResolver::MAX_TEXT);
        for (const CTutorialDataResolver::SMessage& message : pEntry->m_Messages)
        {
            SKARROW_FUZZ_CHECK(message.m_sText.size() <= CTutorialDataResolver::MAX_TEXT &&
                               message.m_sGraphics.size() <= CTutorialDataResolver::MAX_TEXT);
            const CTutorialDataResolver::SSituation& s = message.m_Situation;
            SKARROW_FUZZ_CHECK(s.m_iPlatform >= 0 && s.m_iPlatform <= 2 && s.m_iController >= 0 && s.m_iController <= 5 &&
                               s.m_iSteerMode >= 0 && s.m_iSteerMode <= 2 && (s.m_iNotInverted == 0 || s.m_iNotInverted == 1));
        }
        if (pMessage)
        {
            SKARROW_FUZZ_CHECK(pMessage >= pEntry->m_Messages.data() &&
                               pMessage < pEntry->m_Messages.data() + pEntry->m_Messages.size());
            SKARROW_FUZZ_CHECK(pMessage->m_Situation.m_iPlatform == situation.m_iPlatform &&
                               pMessage->m_Situation.m_iNotInverted == situation.m_iNotInverted);
        }
    }
    return 0;
}
