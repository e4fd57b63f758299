/*
 * Connects two menu-movie components to the player profiles and to the leaderboards interface.
 * Each constructor registers the functions the movie may call, and the first component also
 * subscribes to the profiles' plane-unlocked event until its destructor runs. Planes come in
 * through that event and leave in one batch when the movie asks, with a mutex guarding the list
 * between the two. The second component keeps no state of its own: it forwards the movie's calls
 * to CLeaderboardsInterface, using the profiles where a controller channel is needed.
 */
#include "Game/Scenes/FrontEnd/UnlockFlashCommunicationComponents.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/VNManagers/Leaderboards/LeaderboardsInterface.h"

#include <algorithm>

namespace
{
// The result is null when there is no global data, so callers test it before use.
CProfileData* UnlockProfiles()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->GetProfileData() : nullptr;
}
} // namespace

CUnlockFlashCommunicationComponent::CUnlockFlashCommunicationComponent(CVectorAnimation* pMovie)
    : CBaseFlashCommunicationComponent(pMovie)
{
    Install(this, &CUnlockFlashCommunicationComponent::OnGetUnlockedPlanes, "GetUnlockedPlanes", "");
    if (CProfileData* pProfiles = UnlockProfiles())
        pProfiles->GetPlaneUnlockedFunctors().Add(this, &CUnlockFlashCommunicationComponent::OnPlaneUnlocked);
}

// The functor refers to this object, so it has to leave the event before the object dies;
// otherwise the next unlock would call into a destroyed component.
CUnlockFlashCommunicationComponent::~CUnlockFlashCommunicationComponent()
{
    if (CProfileData* pProfiles = UnlockProfiles())
        pProfiles->GetPlaneUnlockedFunctors().Remove(this, &CUnlockFlashCommunicationComponent::OnPlaneUnlocked);
}

void CUnlockFlashCommunicationComponent::OnPlaneUnlocked(EPlanes ePlane)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The profile announces a plane once; a second one of the same plane is not listed again.
    if (std::find(m_Planes.begin(), m_Planes.end(), ePlane) == m_Planes.end())
        m_Planes.push_back(ePlane);
}

size_t CUnlockFlashCommunicationComponent::GetListedCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Planes.size();
}

void CUnlockFlashCommunicationComponent::OnGetUnlockedPlanes(CVectorAnimationArgs* pArgs)
{
    std::vector<EPlanes> planes;
    {
        // Swapping under the lock keeps the mutex held only briefly. A plane unlocked while the
        // answer is being built goes into the emptied m_Planes and waits for the next query.
        std::lock_guard<std::mutex> lock(m_Mutex);
        planes.swap(m_Planes);
    }
    if (planes.empty())
        return;
    CVectorAnimationRegisterParameter array;
    for (EPlanes ePlane : planes)
    {
        // Two collected planes give an array of two pairs: [[model, camouflage], [model,
        // camouflage]].
        auto* pPair = new CVectorAnimationRegisterParameter;
        MovieValues::AddString(*pPair, GetPlaneModelId(ePlane));
        MovieValues::AddString(*pPair, GetPlaneCamoId(ePlane));
        array.AddArrayElement(pPair);
    }
    MovieValues::ReturnArray(pArgs, array);
}

CXBoxArcadeCommunicationComponent::CXBoxArcadeCommunicationComponent(CVectorAnimation* pMovie)
    : CBaseFlashCommunicationComponent(pMovie)
{
    typedef CXBoxArcadeCommunicationComponent C;
    Install(this, &C::OnShowAchievements, "ShowXLBAAchievements", "f");
    Install(this, &C::OnShowDownloadDLCUI, "ShowDownloadDLCUI", "f");
    Install(this, &C::OnTryAccessLiveFeature, "TryAccessLiveFeature", "f");
}

void CXBoxArcadeCommunicationComponent::OnShowAchievements(CVectorAnimationArgs* /*pArgs*/)
{
    CLeaderboardsInterface::GetInstance()->ShowAchievements();
}

void CXBoxArcadeCommunicationComponent::OnShowDownloadDLCUI(CVectorAnimationArgs* /*pArgs*/)
{
    // Channel -1 stands for "no profiles to ask".
    const CProfileData* pProfiles = UnlockProfiles();
    CLeaderboardsInterface::GetInstance()->ShowDownloadableItems(pProfiles ? pProfiles->GetPlayerChannel(0) : -1);
}

void CXBoxArcadeCommunicationComponent::OnTryAccessLiveFeature(CVectorAnimationArgs* pArgs)
{
    int32_t iPlayer = 0;
    if (!MovieValues::GetIndex(pArgs, 0, 0, 1, iPlayer, "TryAccessLiveFeature"))
    {
        // An index that cannot be read still gets an answer: false, the same as for a player who
        // is not signed in.
        MovieValues::ReturnBool(pArgs, false);
        return;
    }
    const CProfileData* pProfiles = UnlockProfiles();
    const int32_t iChannel = pProfiles ? pProfiles->GetPlayerChannel(iPlayer) : -1;
    MovieValues::ReturnBool(pArgs, CLeaderboardsInterface::GetInstance()->IsUserSignedIn(iChannel));
}
