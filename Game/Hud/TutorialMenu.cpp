/*
 * Moves tutorial ids through a chain of lists, from m_ToRequest to m_Preloading, m_Ready and
 * m_Shown, and drives the movie from the last of them. QueueTutorial starts a picture's read,
 * OnPreLoadFinish leaves its name in m_Finished, and Update does the remaining steps.
 * m_FinishedMutex guards m_Finished alone; the other lists have no lock and belong to the main
 * thread. Hiding the pop-up clears m_Shown and may ask for the release, which Update carries out
 * as its last step.
 */
#include "Game/Hud/TutorialMenu.h"

#include "Game/Hud/GameMenuFlash.h"
#include "Game/Scenes/FrontEnd/OptionsFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/StandardFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/TutorialDataResolver.h"
#include "OrvexEngine/Interface/Objects/2D/VectorAnimation.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>

namespace
{
struct SSceneTutorials
{
    int32_t m_iScene;
    std::vector<int32_t> m_Tutorials;
};

// A scene number without a row here has no tutorials. An id may stand in several rows, as 12 does
// for scenes 3, 4 and 23.
const SSceneTutorials SCENE_TUTORIALS[] = {
    {0, {0, 1, 2, 3, 4, 5, 9, 10, 11, 13}}, // Britain_MS_00.vscene
    {1, {7, 6}},                            // Britain_MS_02.vscene
    {2, {5, 10, 9, 8}},                     // Britain_MS_03.vscene
    {3, {12}},                              // Britain_MS_03B.vscene
    {4, {12, 8}},                           // Britain_MS_05.vscene
    {16, {15, 16}},                         // Russia_MS_03.vscene
    {23, {12, 13}},                         // Pacific_MS_02.vscene
    {24, {16}},                             // Pacific_MS_03.vscene
    {25, {2, 14}},                          // Pacific_MS_04.vscene
};

// Removes the element at uAt: the last element takes its place.
void RemoveSwapped(std::vector<int32_t>& list, size_t uAt)
{
    // The list must not be empty and uAt must be inside it. The order is not kept: taking index 0
    // from {0, 1, 2} leaves {2, 1}.
    list[uAt] = list.back();
    list.pop_back();
}

// The result is also the key by which a finished read is matched to its tutorial, so it must equal
// the name OnPreLoadFinish gets, folder included.
std::string PicturePath(const std::string& sGraphics)
{
    return std::string(CTutorialMenu::PICTURE_FOLDER) + sGraphics;
}
} // namespace

std::vector<int32_t> CTutorialMenu::GetSceneTutorials(int32_t iScene)
{
    for (const SSceneTutorials& scene : SCENE_TUTORIALS)
        if (scene.m_iScene == iScene)
            return scene.m_Tutorials;
    return {};
}

CTutorialMenu::CTutorialMenu(CGameMenuFlash* pOwner, const char* szMovie, int32_t iScene, int32_t iPlatform,
                             CScaleFormFileSystem* pFlashFiles)
    : m_pOwner(pOwner), m_pFlashFiles(pFlashFiles)
{
    // Filled before the movie is made, so a scene with tutorials but a null szMovie keeps its ids
    // here while the menu stays inert.
    m_ToRequest = GetSceneTutorials(iScene);
    if (m_ToRequest.empty() || !szMovie)
        return;
    m_pMovie = new CVectorAnimation(szMovie, true, 0);
    m_pResolver = new CTutorialDataResolver(CTutorialDataResolver::FILE_NAME);
    m_pResolver->Load();
    m_pMovie->SetVisible(false);
    m_pMovie->RegisterCallback(this, &CTutorialMenu::OnShowTutorialDetails, "_root.CFunctions", "ShowTutorialDetails", "");
    m_pMovie->RegisterCallback(this, &CTutorialMenu::OnHideTutorialDetails, "_root.CFunctions", "HideTutorialDetails", "");
    m_pStandard = new CStandardFlashCommunicatonComponent(m_pMovie, iPlatform);
    m_pOptions = new COptionsFlashCommunicatonComponent(m_pMovie);
}

CTutorialMenu::~CTutorialMenu()
{
    // Set before the cancel, so that a read ending meanwhile is dropped by OnPreLoadFinish.
    m_bReleased.store(true);
    // No preload may tell this object anything once it is gone.
    if (m_pFlashFiles)
        m_pFlashFiles->CancelAllPreloads();
    // Both components were given the movie's pointer, so they go before it.
    delete m_pOptions;
    delete m_pStandard;
    delete m_pMovie;
    delete m_pResolver;
}

void CTutorialMenu::QueueTutorial(int32_t iTutorial)
{
    m_Requested.push_back(iTutorial);
    if (!m_pMovie)
        return;
    // Only the first match is taken out, and an id that is not in the scene's list is still read
    // ahead and shown.
    const auto itAt = std::find(m_ToRequest.begin(), m_ToRequest.end(), iTutorial);
    if (itAt != m_ToRequest.end())
        RemoveSwapped(m_ToRequest, static_cast<size_t>(itAt - m_ToRequest.begin()));
    // The resolver reports an id it has no entry or no message for.
    const std::string sGraphics = m_pResolver->GetGraphics(iTutorial);
    if (sGraphics.empty())
    {
        // The id has already left m_ToRequest, so a tutorial without a picture cannot hold up the
        // release.
        ORVEX_REPORT_BAD_INPUT("CTutorialMenu::QueueTutorial", CTutorialDataResolver::FILE_NAME,
                               "tutorial %d has no picture for this player; not shown", iTutorial);
        return;
    }
    // The picture asked for is kept: the player's controller may change before it is read.
    m_Preloading.push_back(iTutorial);
    m_PreloadingPictures.push_back(PicturePath(sGraphics));
    if (m_pFlashFiles)
        m_pFlashFiles->PreloadFile(m_PreloadingPictures.back().c_str(), this);
}

void CTutorialMenu::OnPreLoadFinish(const char* szFileName)
{
    if (m_bReleased.load() || !szFileName)
        return;
    // The worker only adds a name here. Changing m_Preloading or m_Ready from this thread would
    // race with Update.
    std::lock_guard<std::mutex> lock(m_FinishedMutex);
    m_Finished.emplace_back(szFileName);
}

void CTutorialMenu::TakeFinishedPreloads()
{
    std::vector<std::string> finished;
    {
        std::lock_guard<std::mutex> lock(m_FinishedMutex);
        // The swap empties the shared list in one short step, so a worker does not wait while the
        // names are matched below.
        finished.swap(m_Finished);
    }
    for (const std::string& sName : finished)
        for (size_t u = 0; u < m_Preloading.size(); ++u)
            if (m_PreloadingPictures[u] == sName)
            {
                // One finished name readies one tutorial, the first waiting for that picture; a
                // name nobody waits for is ignored.
                m_Ready.push_back(m_Preloading[u]);
                RemoveSwapped(m_Preloading, u);
                // The same swap as RemoveSwapped made in m_Preloading. Without it the two lists
                // would no longer agree by index.
                m_PreloadingPictures[u] = m_PreloadingPictures.back();
                m_PreloadingPictures.pop_back();
                break;
            }
}

void CTutorialMenu::Update(float fDt)
{
    if (!m_pMovie)
        return;
    // Runs before the hold check, so pictures finished during a hold still make their tutorials
    // ready.
    TakeFinishedPreloads();
    if (m_bSuppressed || m_bHeld)
    {
        // The shown tutorial goes back to wait and comes up again later.
        if (m_pMovie->IsVisible())
        {
            for (const int32_t iTutorial : m_Shown)
                OrvexRunLog("tutorial: %d held back for player 0", iTutorial);
            // Goes to the end of the list, so tutorials that were already ready can come up before
            // it.
            m_Ready.insert(m_Ready.end(), m_Shown.begin(), m_Shown.end());
            m_Shown.clear();
            m_pMovie->SetVisible(false);
        }
        // A pending release waits too, until neither flag is set.
        return;
    }
    // m_Shown stays filled until SetVisible(false) or a hold empties it, which keeps a second
    // tutorial from replacing the one on screen.
    if (!m_Ready.empty() && m_Shown.empty())
    {
        const int32_t iTutorial = m_Ready.front();
        m_Shown.push_back(iTutorial);
        const std::string sTitle = m_pResolver->GetTitle(iTutorial);
        const std::string sGraphics = m_pResolver->GetGraphics(iTutorial);
        const std::string sText = m_pResolver->GetText(iTutorial);
        // The movie gets the bare picture name, without PICTURE_FOLDER.
        m_pMovie->Invoke("ShowTutorial", "%s%s%s", sTitle.c_str(), sGraphics.c_str(), sText.c_str());
        m_pMovie->SetVisible(true);
        RemoveSwapped(m_Ready, 0);
        ++m_iShowCount;
        OrvexRunLog("tutorial: %d shown for player 0 (%s, picture %s)", iTutorial, sTitle.c_str(), sGraphics.c_str());
    }
    if (m_pMovie->IsVisible())
        m_pMovie->Advance(fDt);
    // Done here and not in SetVisible, because the movie's own hide callback can lead there, and
    // the movie must not be deleted inside its own call.
    if (m_bReleasePending)
        Release();
}

void CTutorialMenu::Release()
{
    m_bReleasePending = false;
    m_bReleased.store(true);
    // A picture still being read must not come back to freed data.
    if (m_pFlashFiles)
        m_pFlashFiles->CancelAllPreloads();
    {
        std::lock_guard<std::mutex> lock(m_FinishedMutex);
        // Cleared after the cancel, so names noted before it cannot outlive the lists they belong
        // to.
        m_Finished.clear();
    }
    m_Preloading.clear();
    m_PreloadingPictures.clear();
    m_Ready.clear();
    delete m_pOptions;
    m_pOptions = nullptr;
    delete m_pStandard;
    m_pStandard = nullptr;
    delete m_pMovie;
    m_pMovie = nullptr;
    delete m_pResolver;
    m_pResolver = nullptr;
}

void CTutorialMenu::SetVisible(bool bVisible)
{
    if (!m_pMovie)
        return;
    m_pMovie->SetVisible(bVisible);
    if (bVisible)
        return;
    for (const int32_t iTutorial : m_Shown)
        OrvexRunLog("tutorial: %d hidden for player 0", iTutorial);
    m_Shown.clear();
    // Scene 3 has only tutorial 12: once it has been asked for, shown and hidden, both lists are
    // empty and the next free Update releases the movie.
    if (m_ToRequest.empty() && m_Ready.empty())
        m_bReleasePending = true;
}

bool CTutorialMenu::IsVisible() const
{
    return m_pMovie && m_pMovie->IsVisible();
}

void CTutorialMenu::OnInputEvent(int32_t iSignal, int32_t iPlayer)
{
    if (IsVisible())
        m_pMovie->Invoke("OnInputEvent", "%d%d", iSignal, iPlayer);
}

void CTutorialMenu::OnShowTutorialDetails(CVectorAnimationArgs* /*pArgs*/)
{
    if (m_pOwner)
        m_pOwner->OnShowTutorialDetails();
}

// With an owner the pop-up is not hidden here, the owner is only told; without one the menu ends
// the tutorial itself.
void CTutorialMenu::OnHideTutorialDetails(CVectorAnimationArgs* /*pArgs*/)
{
    if (m_pOwner)
        m_pOwner->OnHideTutorialDetails();
    else
        SetVisible(false);
}
