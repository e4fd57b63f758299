/*
 * Answers the calls a menu movie makes into the game. The constructor registers one handler for
 * each function name, and a handler reads its arguments from pArgs and hands its result back
 * through MovieValues. Both text handlers go through LookUpText, so a key gives the same result
 * alone or in a batch. Quitting takes two steps: the movie's call only queues OnQuitFrame, and
 * that later call runs QuitFromMenu. m_bQuitQueued links the two steps and tells the destructor
 * whether a queued call still points at this object.
 */
#include "Game/Scenes/FrontEnd/StandardFlashCommunicationComponent.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/LocalisationPacks.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

CStandardFlashCommunicatonComponent::CStandardFlashCommunicatonComponent(CVectorAnimation* pMovie, int32_t iPlatformId)
    : CBaseFlashCommunicationComponent(pMovie), m_iPlatformId(iPlatformId)
{
    // The seven installs below match FUNCTIONS in the header; keep the two in step when a handler
    // is added or removed.
    typedef CStandardFlashCommunicatonComponent C;
    Install(this, &C::OnGetPlatformId, "GetPlatformId", "");
    Install(this, &C::OnGetLockitText, "GetLockitText", "s");
    Install(this, &C::OnGetLockitArrayText, "GetLockitArrayText", "a");
    Install(this, &C::OnGetDifficultyLevel, "GetDifficultyLevel", "");
    Install(this, &C::OnQuitGameFromMenu, "QuitGameFromMenu", "");
    Install(this, &C::OnGetPlayerNameAndChannel, "GetPlayerNameAndChannel", "f");
    Install(this, &C::OnGetRegion, "GetRegion", "");
}

void CStandardFlashCommunicatonComponent::OnGetPlatformId(CVectorAnimationArgs* pArgs)
{
    int32_t iPlatform = m_iPlatformId;
    // The -1 is kept in the member, so the manager is asked again on each call. Without an engine
    // or a manager the constant PLATFORM_TYPE answers instead.
    if (iPlatform == -1)
    {
        COrvexEngine* pEngine = GetOrvexEngine();
        COSManager* pOS = pEngine ? pEngine->GetOSManager() : nullptr;
        iPlatform = pOS ? pOS->GetPlatformType() : COSManager::PLATFORM_TYPE;
    }
    MovieValues::ReturnNumber(pArgs, static_cast<float>(iPlatform));
}

void CStandardFlashCommunicatonComponent::OnGetRegion(CVectorAnimationArgs* pArgs)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    COSManager* pOS = pEngine ? pEngine->GetOSManager() : nullptr;
    // Region 0 is also the answer when there is no engine or OS manager, so the movie gets a
    // number in either case.
    MovieValues::ReturnNumber(pArgs, static_cast<float>(pOS ? pOS->GetRegion() : 0));
}

bool CStandardFlashCommunicatonComponent::LookUpText(const char* szKey, std::u16string& sText, std::string& sMissing)
{
    // A null key is turned into an empty one because it is also appended to a std::string below,
    // which must not be given a null pointer.
    const char* szSafeKey = szKey ? szKey : "";
    COrvexEngine* pEngine = GetOrvexEngine();
    const CTextManager* pTexts = pEngine ? pEngine->GetTextManager() : nullptr;
    const char16_t* szText = pTexts ? pTexts->GetText(szSafeKey) : nullptr;
    // An empty text counts as missing, so a blank entry shows up in the menu as its key. Only one
    // of the two outputs is written on each path, and the caller must pick by the result.
    if (szText && *szText)
    {
        sText = szText;
        // The replacement works on the caller's copy, so the text manager's own string stays as it
        // was loaded.
        LocalisationPacks::ReplaceKeyNamesInText(sText);
        return true;
    }
    sMissing = std::string(MISSING_TEXT_PREFIX) + szSafeKey;
    return false;
}

void CStandardFlashCommunicatonComponent::OnGetLockitText(CVectorAnimationArgs* pArgs)
{
    const OrvexString sKey(VectorAnimationArgs::GetString(pArgs, 0, "GetLockitText"));
    std::u16string sText;
    std::string sMissing;
    // A found text is UTF-16 and the missing marker is a narrow string, hence two outputs and two
    // return calls.
    if (LookUpText(sKey.AsChar(), sText, sMissing))
        MovieValues::ReturnWString(pArgs, sText.c_str());
    else
        MovieValues::ReturnString(pArgs, sMissing.c_str());
}

void CStandardFlashCommunicatonComponent::AddText(CVectorAnimationRegisterParameter& array, const char* szKey)
{
    std::u16string sText;
    std::string sMissing;
    if (LookUpText(szKey, sText, sMissing))
        MovieValues::AddWString(array, sText.c_str());
    else
        MovieValues::AddString(array, sMissing.c_str());
}

void CStandardFlashCommunicatonComponent::OnGetLockitArrayText(CVectorAnimationArgs* pArgs)
{
    const CVectorAnimationRegisterParameter& keys = VectorAnimationArgs::Get(pArgs, 0);
    // Anything but a filled array ends here without a return value being set, so the movie's
    // script must not count on getting an empty array back.
    if (keys.GetType() != CVectorAnimationRegisterParameter::TYPE_ARRAY || keys.GetArraySize() == 0)
        return;
    CVectorAnimationRegisterParameter result;
    // Every key adds exactly one element, in order, and a missing one adds its marker. Element i
    // of the result therefore belongs to key i.
    for (int i = 0; i < keys.GetArraySize(); ++i)
    {
        const OrvexString sKey(keys.GetArrayElement(i)->GetString());
        AddText(result, sKey.AsChar());
    }
    MovieValues::ReturnArray(pArgs, result);
}

void CStandardFlashCommunicatonComponent::OnGetDifficultyLevel(CVectorAnimationArgs* pArgs)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SProfile* pProfile = pGlobalData ? pGlobalData->GetProfileData()->GetProfile(0) : nullptr;
    // Without global data or a profile the difficulty is reported as 1.
    MovieValues::ReturnNumber(pArgs, static_cast<float>(pProfile ? pProfile->GetDifficulty() : 1));
}

CStandardFlashCommunicatonComponent::~CStandardFlashCommunicatonComponent()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    // The function caller holds a pointer to this object. A queued call left behind would run
    // OnQuitFrame on a destroyed component, for example when the menu movie closes before the next
    // frame.
    if (CFunctionCaller* pCaller = m_bQuitQueued && pEngine ? pEngine->GetFunctionCaller() : nullptr)
        pCaller->Remove(this, &CStandardFlashCommunicatonComponent::OnQuitFrame);
}

void CStandardFlashCommunicatonComponent::OnQuitGameFromMenu(CVectorAnimationArgs* /*pArgs*/)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CFunctionCaller* pCaller = pEngine ? pEngine->GetFunctionCaller() : nullptr;
    // A second request while one is queued is dropped, which keeps a single entry for the
    // destructor to remove. Without a function caller the request is dropped too, and the flag
    // stays false.
    if (!pCaller || m_bQuitQueued)
        return;
    m_bQuitQueued = true;
    pCaller->AddTimed(this, &CStandardFlashCommunicatonComponent::OnQuitFrame, 0.0f, true);
}

void CStandardFlashCommunicatonComponent::OnQuitFrame(float /*fDt*/)
{
    // Cleared before quitting, so the destructor does not try to remove a call that has already
    // been made.
    m_bQuitQueued = false;
    QuitFromMenu();
}

void CStandardFlashCommunicatonComponent::QuitFromMenu()
{
    // A save the options just queued, or one being written, ends before the process does.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData && pGlobalData->HasProfileData())
        pGlobalData->GetProfileData()->Join();
    // Logged before the quit request, since nothing after that request can be relied on to run.
    OrvexRunLog("the run ends: quit from the menu");
    if (COrvexEngine* pEngine = GetOrvexEngine())
        pEngine->RequestQuit(ORVEX_QUIT_IMMEDIATE);
}

void CStandardFlashCommunicatonComponent::OnGetPlayerNameAndChannel(CVectorAnimationArgs* pArgs)
{
    int32_t iPlayer = 0;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || !MovieValues::GetIndex(pArgs, 0, 0, 1, iPlayer, "GetPlayerNameAndChannel"))
        return;
    CProfileData* pProfiles = pGlobalData->GetProfileData();
    CVectorAnimationRegisterParameter result;
    // The movie reads the pair by position: element 0 is the name and element 1 the controller
    // channel. Keep this order.
    MovieValues::AddString(result, pProfiles->GetProfile(iPlayer)->GetPilotName().AsChar());
    MovieValues::AddNumber(result, static_cast<float>(pProfiles->GetPlayerChannel(iPlayer)));
    MovieValues::ReturnArray(pArgs, result);
}
