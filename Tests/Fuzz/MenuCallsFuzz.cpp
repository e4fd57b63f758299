// What menu movies pass to the program's menu functions: every function the standard, options,
// input, game-menu, mission-data, statistics, credits, content, unlocked-planes, overlay and
// leaderboards components install (but those that open the store's overlay pages on its
// command thread, and the plane preview's, which draws through the engine), called with arguments decoded from the input (up to
// four of any kind: texts, numbers that need not be finite or whole, bools, arrays of texts,
// nothing) in any order, as a movie would call them. Every call ends, answers at most one
// value, and leaves the profiles' indices in their ranges (controller types 0..4, steering
// schemes 0..2, languages 0..7, kill-camera frequencies 0..3). The leaderboards' page holds
// rows of arbitrary names, ranks and scores taken from the input.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/CreditsDataHandler.h"
#include "Game/Scenes/FrontEnd/CreditsFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/FakePress.h"
#include "Game/Scenes/FrontEnd/GameMenuFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/InputFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/LeaderboardsComponent.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Scenes/FrontEnd/MissionMenuDataCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/MissionStatisticsFlashCommunicationComponents.h"
#include "Game/Scenes/FrontEnd/OptionsFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/StandardFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/UnlockFlashCommunicationComponents.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Decodes values from the input front to back, each method taking as many bytes as its kind needs.
// The bytes are not copied, so they must outlive the reader. Reading past the end is allowed and
// yields zeros, so a value begun near the end is still completed, the same way on every run.
class CReader
{
public:
    CReader(const uint8_t* pData, size_t uSize) : m_pData(pData), m_uSize(uSize) {}
    bool AtEnd() const { return m_uAt >= m_uSize; }
    // The only place the position moves, and it stops at m_uSize. After that each call returns 0,
    // which makes Number() a NaN, Text() an empty string and Argument() a NaN number.
    uint8_t Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
    // Selectors 0 to 3 give the extreme values, 4 to 7 an ordinary one from a second byte. That
    // byte is read as signed, so results run from -12.8 to 12.7: 0xFF is -1 and gives -0.1.
    float Number()
    {
        switch (Byte() % 8)
        {
        case 0: return std::numeric_limits<float>::quiet_NaN();
        case 1: return std::numeric_limits<float>::infinity();
        case 2: return -std::numeric_limits<float>::infinity();
        // Finite, but beyond the int32_t range of about 2.147e9 on either side, so a handler that
        // turns the number into an integer has to limit it first. An odd byte gives the positive
        // value.
        case 3: return 3.0e9f * (Byte() % 2 ? 1.0f : -1.0f);
        default: return static_cast<float>(static_cast<int8_t>(Byte())) * 0.1f;
        }
    }
    // Builds 0 to 23 characters of any byte value, control characters and bytes above 0x7F
    // included. Callers pass the result on as c_str(), so a zero byte ends the text early for
    // whoever reads it up to the terminator: length 5 with only two non-zero bytes left reads as
    // two characters.
    std::string Text()
    {
        std::string s;
        for (uint8_t uLength = Byte() % 24; uLength > 0; --uLength)
            s += static_cast<char>(Byte());
        return s;
    }
    // Sets the parameter to one of six kinds. The caller has to pass a freshly made one, because
    // the last kind leaves it untouched to stand for an argument without a type.
    void Argument(CVectorAnimationRegisterParameter& value)
    {
        switch (Byte() % 6)
        {
        case 0: value.SetNumber(Number()); break;
        case 1: value.SetString(Text().c_str()); break;
        case 2: value.SetBool(Byte() % 2 != 0); break;
        case 3:
            // Zero to three texts, then the element without a type added below, so the array has
            // one to four elements and its last one is not a text.
            for (uint8_t n = Byte() % 4; n > 0; --n)
            {
                auto* pElement = new CVectorAnimationRegisterParameter;
                pElement->SetString(Text().c_str());
                value.AddArrayElement(pElement);
            }
            value.AddArrayElement(new CVectorAnimationRegisterParameter); // a value of no type
            break;
        case 4: value.SetWString(u"wide"); break;
        default: break; // no type
        }
    }

private:
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uAt = 0;
};

// Hides the component's class, so that member functions of unrelated components fit in one vector
// and a single input byte can choose among them.
typedef std::function<void(CVectorAnimationArgs*)> THandler;

// Two missions that differ in what they carry: M_A has a description key, an objective and a
// default plane, M_B has none of these. The keys are three characters long, short enough for a
// decoded text to match one.
const char FUZZ_MISSIONS[] = R"(<MissionObjectivesMapping>
  <Mission campaign="0" act="0" lockitId="M_A" descLockitId="D" scene="Britain_MS_00.vscene">
    <Objective type="0" lockitId="O"/><Plane xml="XML\PlaneConfig\ENG_Hurricane.xml" default="true"/></Mission>
  <Mission campaign="1" act="1" lockitId="M_B" scene="NoScene.vscene"/></MissionObjectivesMapping>)";
// The smallest full tree, one block with one entry holding one header and one name, so block and
// entry index 0 exist and larger ones do not.
const char FUZZ_CREDITS[] = "<Credits><Block><Entry><Header lockit=\"H\"/><Name lockit=\"N\"/></Entry></Block></Credits>";

// Appends one handler per member, in the order listed, so list order decides the index that an
// input byte selects. The handlers keep the bare component pointer, so the component must live as
// long as the vector; here both are static.
template <class C>
void AddAll(std::vector<THandler>& vHandlers, C* pComponent, std::initializer_list<void (C::*)(CVectorAnimationArgs*)> members)
{
    for (auto pMember : members)
        vHandlers.push_back([pComponent, pMember](CVectorAnimationArgs* pArgs) { (pComponent->*pMember)(pArgs); });
}
} // namespace

// Reads the input in a fixed order: the leaderboard rows first, then for each call the handler,
// the argument count, the arguments, and the signal and update values that follow it. Components
// and profile data stay from one input to the next; only the reader, the rows and the arguments
// are new.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    // Comes before the static components, so the sink is already in place when the first input
    // constructs them.
    SkarrowFuzz::InstallQuietReportSink();
    // One set of components for the process, without a movie: the calls are the movie's.
    static CStandardFlashCommunicatonComponent s_Standard(nullptr, -1);
    static COptionsFlashCommunicatonComponent s_Options(nullptr);
    static CGameMenuFlashCommunicationComponent s_GameMenu(nullptr);
    static CInputFlashCommunicationComponent s_Input(nullptr, 1);
    // Made once and not deleted, because the two mission components below are given this pointer
    // and live until the process ends. It has to be declared before them.
    static CMainMenuDataHandler* s_pData = [] {
        auto* pData = new CMainMenuDataHandler("MenuScaleform/NoMissions.xml");
        std::string sError;
        // The size leaves out the literal's terminating zero, so the reader is given the text
        // alone.
        pData->ReadText(FUZZ_MISSIONS, sizeof(FUZZ_MISSIONS) - 1, sError);
        return pData;
    }();
    static CCreditsDataHandler s_Credits(FUZZ_CREDITS, sizeof(FUZZ_CREDITS) - 1, "fuzz credits");
    static CMissionMenuDataCommunicationComponent s_MissionData(nullptr, s_pData);
    static CMissionMenuStatisticsFlashCommunicationComponent s_MenuStatistics(nullptr, s_pData);
    static CMissionInGameStatisticsFlashCommunicationComponent s_InGameStatistics(nullptr);
    static CCreditsFlashCommunicationComponent s_CreditsComponent(nullptr, &s_Credits);
    static CDownloadableContentFlashCommunicationComponent s_Content(nullptr);
    static CUnlockFlashCommunicationComponent s_Unlock(nullptr);
    static CXBoxArcadeCommunicationComponent s_Overlay(nullptr);
    static CLeaderboardsFlashCommunicationComponent s_Leaderboards(nullptr, 0);
    // Filled on the first input only, so an index means the same function for every later one.
    // Inserting a member in the middle shifts the indices behind it and changes what stored inputs
    // call.
    static std::vector<THandler> s_vHandlers;
    // The handlers from here on hand out leaderboard rows, whose names are other players'.
    static size_t s_uFirstRowHandler = 0;
    if (s_vHandlers.empty())
    {
        typedef CStandardFlashCommunicatonComponent S;
        typedef COptionsFlashCommunicatonComponent O;
        typedef CGameMenuFlashCommunicationComponent G;
        typedef CInputFlashCommunicationComponent I;
        // Every function but QuitGameFromMenu, which ends the run.
        AddAll<S>(s_vHandlers, &s_Standard,
                  {&S::OnGetPlatformId, &S::OnGetLockitText, &S::OnGetLockitArrayText, &S::OnGetDifficultyLevel,
                   &S::OnGetPlayerNameAndChannel, &S::OnGetRegion});
        AddAll<O>(s_vHandlers, &s_Options,
                  {&O::OnGetMusicVolume, &O::OnGetSoundVolume, &O::OnGetSpeechVolume, &O::OnSetMusicVolume,
                   &O::OnSetSoundVolume, &O::OnSetSpeechVolume, &O::OnSetSpeechLanguage,
                   &O::OnGetAvailableSpeechLanguages, &O::OnGetSpeechLanguage, &O::OnSetSubtitlesLanguage,
                   &O::OnGetAvailableSubtitlesLanguages, &O::OnGetSubtitlesLanguage, &O::OnSetShowSubtitles,
                   &O::OnGetShowSubtitles, &O::OnSetVibrations, &O::OnGetVibrations, &O::OnSetPadSteeringScheme,
                   &O::OnGetPadSteeringScheme, &O::OnSetKeyboardSteeringScheme, &O::OnGetKeyboardSteeringScheme,
                   &O::OnSetInvertYAxis, &O::OnGetInvertYAxis, &O::OnSetController, &O::OnGetController,
                   &O::OnSetMouseSensivity, &O::OnGetMouseSensivity, &O::OnSetKillCamFrequency,
                   &O::OnGetKillCamFrequency, &O::OnSetHardcoreMode, &O::OnGetHardcoreMode, &O::OnPlayMenuSound,
                   &O::OnSaveOptionsChanges});
        AddAll<G>(s_vHandlers, &s_GameMenu,
                  {&G::OnGetObjectivesIds, &G::OnGetObjectivesStates, &G::OnGetGameType, &G::OnGetCampaignId,
                   &G::OnGetCheckpointAvailable});
        AddAll<I>(s_vHandlers, &s_Input, {&I::OnCoopCountDownStarted, &I::OnCoopCountDownBroken});
        typedef CMissionMenuDataCommunicationComponent MD;
        AddAll<MD>(s_vHandlers, &s_MissionData,
                   {&MD::OnGetMissionDescription, &MD::OnGetMissionPlanes, &MD::OnGetMissionPlaneCamos,
                    &MD::OnGetMissionObjectivesState, &MD::OnGetMissionObjectivesId, &MD::OnGetIsMissionUnlocked,
                    &MD::OnGetActMissions, &MD::OnGetMissionCampaingId, &MD::OnGetAllPlanesId, &MD::OnGetAllPlaneCamosId,
                    &MD::OnGetQuickPlayPlanes, &MD::OnGetPlaneStatistics, &MD::OnUnlockMission});
        typedef CMissionMenuStatisticsFlashCommunicationComponent MS;
        AddAll<MS>(s_vHandlers, &s_MenuStatistics,
                   {&MS::OnGetMissionStatistics, &MS::OnGetMissionRating, &MS::OnGetMissionScore,
                    &MS::OnGetMissionMedalStatus, &MS::OnGetMissionMedalLongDescription,
                    &MS::OnGetMissionMedalShortDescription, &MS::OnGetMissionMedalNameId});
        typedef CMissionInGameStatisticsFlashCommunicationComponent GS;
        AddAll<GS>(s_vHandlers, &s_InGameStatistics,
                   {&GS::OnGetCurrentMissionMedalStatus, &GS::OnGetCurrentMissionMedalShortDescription,
                    &GS::OnGetCurrentMissionMedalName, &GS::OnGetCurrentMissionRating, &GS::OnGetCurrentMissionScore,
                    &GS::OnGetCurrentMissionStatistics, &GS::OnGetCurrentMissionStarRatings,
                    &GS::OnGetCurrentMissionSurvivalStats});
        typedef CCreditsFlashCommunicationComponent CR;
        AddAll<CR>(s_vHandlers, &s_CreditsComponent,
                   {&CR::OnCreditsStart, &CR::OnCreditsEnd, &CR::OnGetCreditsEntriesCount, &CR::OnGetCreditsBlocksCount,
                    &CR::OnGetCreditsHeaderLockitId, &CR::OnGetCreditsNamesLockitEntries});
        typedef CDownloadableContentFlashCommunicationComponent DC;
        AddAll<DC>(s_vHandlers, &s_Content, {&DC::OnGetDownloadableContentCount, &DC::OnGetDownloadableContentInfo});
        typedef CUnlockFlashCommunicationComponent UN;
        AddAll<UN>(s_vHandlers, &s_Unlock, {&UN::OnGetUnlockedPlanes});
        typedef CXBoxArcadeCommunicationComponent XB;
        AddAll<XB>(s_vHandlers, &s_Overlay, {&XB::OnTryAccessLiveFeature});
        typedef CLeaderboardsFlashCommunicationComponent LB;
        AddAll<LB>(s_vHandlers, &s_Leaderboards,
                   {&LB::OnLoadLeaderboardsData, &LB::OnLoadFriendsLeaderboardsData, &LB::OnGetLeaderboardRowsCount,
                    &LB::OnGetLeaderboardLoadStatus});
        // Taken between the two groups: 87 handlers come before it, so the row functions are 87
        // and 88. Whatever is appended after this point is held to the row checks below as well.
        s_uFirstRowHandler = s_vHandlers.size();
        AddAll<LB>(s_vHandlers, &s_Leaderboards, {&LB::OnGetLeaderboardsRow, &LB::OnGetLeaderboardsGamerRow});
    }
    CReader reader(pData, uSize);
    // The leaderboards' page: rows of arbitrary names and numbers.
    CLeaderboardRows rows(reader.Byte() % 8);
    for (CLeaderboardRow& row : rows)
    {
        row.m_iRank = static_cast<int32_t>(reader.Byte()) << 24 | reader.Byte();
        // The first byte fills the top eight bits, the second the lowest eight, so scores reach
        // both ends of the range. The bytes 0x80 and 0x01 make 0x80000001, which is -2147483647.
        row.m_iScore = static_cast<int32_t>(static_cast<uint32_t>(reader.Byte()) << 24 | reader.Byte());
        // May hold control characters, which the check after a row call does not accept in the
        // name handed out.
        row.m_sName = reader.Text().c_str();
    }
    // The component outlives the input, so its page is handed over again each time, even when
    // there are no rows.
    s_Leaderboards.TakeRows(rows);
    // The end is tested only between calls. A call that starts on the last byte still runs in
    // full, with zeros for the rest.
    for (int iCall = 0; iCall < 64 && !reader.AtEnd(); ++iCall)
    {
        // One byte reaches all 89 handlers, though not equally often: 87 is chosen by bytes 87 and
        // 176, while 0 is chosen by 0, 89 and 178.
        const size_t uHandler = reader.Byte() % s_vHandlers.size();
        const THandler& handler = s_vHandlers[uHandler];
        CVectorAnimationArgs args(VectorAnimationArgs::ARGS_CAPACITY, 1.5f);
        const int iCount = reader.Byte() % 5;
        for (int i = 0; i < iCount; ++i)
        {
            CVectorAnimationRegisterParameter value;
            reader.Argument(value);
            args.PushBack(value);
        }
        handler(&args);
        // An answer is appended behind the arguments, so it stands at index iCount, where the row
        // check looks for it.
        SKARROW_FUZZ_CHECK(args.GetCount() <= iCount + 1);
        // A row handed out holds four values whatever the page; its name is plain text.
        if (uHandler >= s_uFirstRowHandler && args.GetCount() == iCount + 1 && args[iCount].GetType() == CVectorAnimationRegisterParameter::TYPE_ARRAY &&
            args[iCount].GetArraySize() == 4 && args[iCount].GetArrayElement(1)->GetType() == CVectorAnimationRegisterParameter::TYPE_STRING)
            for (const char* p = args[iCount].GetArrayElement(1)->GetString().AsChar(); *p; ++p)
                SKARROW_FUZZ_CHECK(static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F);
        // Runs up to the count after the call, so an array in the answer is cleared along with
        // those passed in. It has to follow the row check, which still reads the elements.
        for (int i = 0; i < args.GetCount(); ++i)
            args[i].ClearArray();
        // Input and updates between the calls, as frames would bring them.
        s_Input.OnSignal({reader.Byte() % 40, reader.Byte() % 2, reader.Byte() % 3});
        // The time step may be NaN, infinite, negative or huge, whereas the options component gets
        // an ordinary frame of 16 ms.
        s_Input.Update(reader.Number());
        s_Options.Update(0.016f);
        // One byte value in sixteen unlocks a plane numbered 0 to 139, so later calls meet a
        // changed profile. Once the input has run out both bytes are 0 and plane 0 is unlocked.
        if (reader.Byte() % 16 == 0)
            CGlobalData::GetInstance()->GetProfileData()->UnlockPlane(reader.Byte() % 140);
    }
    // Profile data lasts beyond this input, so checking both players after each one ties a bad
    // value to the input that set it.
    for (int32_t iPlayer = 0; iPlayer < 2; ++iPlayer)
    {
        const SProfile& profile = *CGlobalData::GetInstance()->GetProfileData()->GetProfile(iPlayer);
        const int32_t iType = profile.GetControllerType();
        SKARROW_FUZZ_CHECK(iType >= 0 && iType <= CControllerManager::EMCT_NONE);
        // EMCT_NONE is accepted as the upper bound of the range, while EMCT_OTHER is refused by
        // name.
        SKARROW_FUZZ_CHECK(iType != CControllerManager::EMCT_OTHER);
        SKARROW_FUZZ_CHECK(profile.GetPadSteeringScheme() >= 0 && profile.GetPadSteeringScheme() <= 3);
        // The upper bound is exclusive, as LANGUAGES is a count; the volume below includes its
        // upper bound, 100.
        SKARROW_FUZZ_CHECK(profile.m_iSubtitlesLanguage >= 0 && profile.m_iSubtitlesLanguage < SProfile::LANGUAGES);
        SKARROW_FUZZ_CHECK(profile.m_iSpeechLanguage >= 0 && profile.m_iSpeechLanguage < SProfile::LANGUAGES);
        SKARROW_FUZZ_CHECK(profile.m_iKillCameraFrequency >= 0 &&
                           profile.m_iKillCameraFrequency < SProfile::KILL_CAMERA_FREQUENCIES);
        SKARROW_FUZZ_CHECK(profile.m_iMusicVolume >= 0 && profile.m_iMusicVolume <= 100);
        // Infinity would pass the comparison with zero, so finiteness is tested as well. Zero and
        // negative values fail too.
        SKARROW_FUZZ_CHECK(std::isfinite(profile.m_fMouseSensitivity) && profile.m_fMouseSensitivity > 0.0f);
    }
    return 0;
}
