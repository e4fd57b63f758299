// Trophy files ("TROPDIR\Trophy.xml" of the file-based trophy system): the bytes are read as
// the trophy system reads its file. A refused file leaves the achievements read before it as
// they were; an accepted one holds no more achievements than allowed, each with a grade its
// type gives and the icon path its id gives, and written back it reads again the same.
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem_W.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>
#include <string>

namespace
{
const char* const KNOWN =
    "<trophyconf><trophy id=\"1\" ttype=\"G\" unlocked=\"TRUE\" name=\"One\"/><trophy id=\"2\"/></trophyconf>";

bool SameAchievements(const CTrophySystem_W& a, const CTrophySystem_W& b)
{
    if (a.GetAchievementCount() != b.GetAchievementCount())
        return false;
    for (int32_t i = 0; i < a.GetAchievementCount(); ++i)
    {
        const CTrophySystem_W::SAchievement* pA = a.GetAchievement(i);
        const CTrophySystem_W::SAchievement* pB = b.GetAchievement(i);
        if (pA->m_bUnlocked != pB->m_bUnlocked || !(pA->m_sName == pB->m_sName) || !(pA->m_sId == pB->m_sId) ||
            !(pA->m_sType == pB->m_sType) || pA->m_iGrade != pB->m_iGrade || !(pA->m_sIconPath == pB->m_sIconPath))
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > CTrophySystem_W::MAX_FILE_SIZE + 4096)
        return -1;
    CTrophySystem_W trophies;
    SKARROW_FUZZ_CHECK(trophies.ReadTrophies(KNOWN, std::char_traits<char>::length(KNOWN), "known.xml"));
    CTrophySystem_W known;
    SKARROW_FUZZ_CHECK(known.ReadTrophies(KNOWN, std::char_traits<char>::length(KNOWN), "known.xml"));

    if (!trophies.ReadTrophies(reinterpret_cast<const char*>(pData), uSize, "fuzz.xml"))
    {
        SKARROW_FUZZ_CHECK(SameAchievements(trophies, known));
        return 0;
    }
    SKARROW_FUZZ_CHECK(trophies.GetAchievementCount() <= CTrophySystem_W::MAX_ACHIEVEMENTS);
    for (int32_t i = 0; i < trophies.GetAchievementCount(); ++i)
    {
        const CTrophySystem_W::SAchievement* pAchievement = trophies.GetAchievement(i);
        SKARROW_FUZZ_CHECK(pAchievement->m_iGrade == CTrophySystem_W::GradeOfType(pAchievement->m_sType.GetBuffer()));
        const std::string sIconPath = std::string("TROPDIR/Icons/TROP") + pAchievement->m_sId.GetBuffer() + ".PNG";
        SKARROW_FUZZ_CHECK(sIconPath == pAchievement->m_sIconPath.GetBuffer());
    }
    // Written and read again: the same achievements.
    const std::string sWritten = trophies.FormatTrophies();
    CTrophySystem_W reread;
    SKARROW_FUZZ_CHECK(reread.ReadTrophies(sWritten.data(), sWritten.size(), "written.xml"));
    SKARROW_FUZZ_CHECK(SameAchievements(trophies, reread));
    return 0;
}
