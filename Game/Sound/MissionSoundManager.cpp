/*
 * Runs a mission's sound on top of the engine's sound manager: spoken lines, music, single events,
 * category mutes and pauses, and sounds that scripts hold by number. InitSoundSystem loads the
 * sound project once for the process; a manager object then adds the mission's event groups and
 * frees them when it is released. Speech goes through five channels that check one another before
 * they speak: story lines cut in on the others, orders follow, and hit remarks and chatter fill
 * the gaps. Hits are turned into numbered remark kinds, the path resolver turns a kind into a
 * file, and the kind last spoken is remembered against repeats.
 */
#include "Game/Sound/MissionSoundManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/PlaneSoundModel.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Sound/VoiceSound.h"
#include "Game/Sound/VoiceSoundPathResolver.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace
{
// Set only once the engine's sound manager has been found, so a call that comes too early leaves
// it false and a later call can still load the project.
std::atomic<bool> s_bMissionSoundInitialised{false};

// The banks of the mission project, with the stream instance each is loaded with.
struct SMissionSoundBank
{
    const char* m_szFile;
    int32_t m_iStreamInstance;
};
constexpr SMissionSoundBank MISSION_SOUND_BANKS[] = {
    {"Sound/MissionSounds/PC/sound_bank.fsb", 0},
    {"Sound/MissionSounds/PC/streamed_sound_bank.fsb", 4},
    {"Sound/MissionSounds/PC/music_bank.fsb", 3},
};
// The event groups the menus and the music play from, loaded with the project and freed
// before it goes.
constexpr const char* MENU_SOUNDS_GROUP = "menu sounds";
constexpr const char* MUSIC_GROUP = "music";

// True when the voice line names a wave file of the data; else said as the script function's
// unknown name.
bool MissionVoiceKnown(const char* szFunction, const char* szVoice)
{
    // A name fails in two ways, by having no path or by having a path with no file behind it; both
    // give the same report and false.
    const std::string sPath = CVoiceSoundPathResolver::GetVoicePath(szVoice);
    if (!sPath.empty() && CDataFile::Exists(sPath.c_str()))
        return true;
    CLuaCall::ReportUnknownName(szFunction, 1, szVoice, "voice line of the data", "nothing is played");
    return false;
}
} // namespace

// Does nothing on a second call. The profile volumes are applied last and are optional: without
// profile data the project is still loaded and the category volumes are left as they are.
void CMissionSoundManager_XPW::InitSoundSystem()
{
    if (s_bMissionSoundInitialised.load())
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr;
    if (!pSound)
        return;
    s_bMissionSoundInitialised.store(true);
    // The project comes before the banks and the event groups. ShutdownSoundSystem takes things
    // down from the other end: groups first, then the project, then the banks.
    pSound->LoadProject(PROJECT_FILE);
    pSound->SetReverbPreset(REVERB_PRESET);
    for (const SMissionSoundBank& bank : MISSION_SOUND_BANKS)
        pSound->LoadSoundBank(bank.m_szFile, bank.m_iStreamInstance);
    pSound->LoadEventGroup(MENU_SOUNDS_GROUP);
    pSound->LoadEventGroup(MUSIC_GROUP);
    // Player 0's volumes, kept as whole percentages, once the profiles are there.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SProfile* pProfile =
        pGlobalData && pGlobalData->HasProfileData() ? pGlobalData->GetProfileData()->GetProfile(0) : nullptr;
    if (pProfile)
    {
        // A stored 80 becomes 80 * 0.01 = 0.8 here, since the categories take a fraction and the
        // profile a percentage.
        pSound->SetCategoryVolume("sound effects", static_cast<float>(pProfile->m_iSoundEffectsVolume) * 0.01f);
        pSound->SetCategoryVolume("music", static_cast<float>(pProfile->m_iMusicVolume) * 0.01f);
        pSound->SetCategoryVolume("voices", static_cast<float>(pProfile->m_iVoicesVolume) * 0.01f);
    }
}

bool CMissionSoundManager_XPW::IsSoundSystemInitialised() { return s_bMissionSoundInitialised.load(); }

void CMissionSoundManager_XPW::ShutdownSoundSystem()
{
    if (!s_bMissionSoundInitialised.load())
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr;
    if (!pSound)
        return;
    // The music is stopped with no fade because the group it plays from is freed on the next line.
    pSound->StopMusic(0.0f);
    pSound->FreeEventGroup(MUSIC_GROUP);
    pSound->FreeEventGroup(MENU_SOUNDS_GROUP);
    pSound->UnloadProject();
    pSound->UnloadSoundBanks();
}

namespace
{
// The game's sounds a menu or a skipped cut-scene silences (the mute set): the sound effects
// of the battle and the voices.
constexpr const char* GAME_SOUND_CATEGORIES[] = {
    "sound effects/planes",           "sound effects/guns",           "sound effects/explosions",
    "sound effects/cockpit sounds",   "sound effects/plane collisions", "sound effects/bullet hits",
    "sound effects/rocket engine",    "sound effects/environment",    "sound effects/cars trains ships u-boots",
    "sound effects/player planes",    "voices",
};
// Held rather than muted when the game's sounds are muted: they go on where they stopped.
constexpr const char* MUTED_GAME_SOUNDS_PAUSED[] = {"sound effects/cutscenes", "sound effects/environment"};
// Paused with the game's sounds under the pause menu (with the mute set: the pause set).
constexpr const char* CUTSCENE_SOUND_CATEGORY = "sound effects/cutscenes";

// The mission's event groups loaded with the manager, and those freed at the mission's end.
constexpr const char* MISSION_GROUPS_LOADED[] = {"collisions", "torpedo explosion", "bullet hits", "voices", "other"};
// Wider than the loaded list: it holds all five groups loaded above and others the constructor
// does not load, such as the plane engines and the cut-scenes. A group added to the loaded list
// must be added here too, or it outlives the mission. The music group is left out, so the
// destructor can still start the menu music.
constexpr const char* MISSION_GROUPS_FREED[] = {
    "plane engines", "shots", "collisions", "torpedo explosion", "bullet hits", "torpedo release",
    "environment", "V1 rocket engine", "cars trains ships uboots", "cockpit sounds", "voices", "player", "other",
    "cutscene bigben", "cutscene bridge train", "cutscene dam", "cutscenes"};

// How many of an event may sound at once.
struct SEventPlayLimit
{
    const char* m_szEvent;
    int32_t m_iMaximum;
};
constexpr SEventPlayLimit EVENT_PLAY_LIMITS[] = {
    {"torpedo explosion/flak in air explosion", 20}, {"bullet hits/small, plane", 4},
    {"bullet hits/bullet flyby", 6},                 {"bullet hits/small, water", 20},
    {"bullet hits/small, ground", 20},               {"bullet hits/small, wall", 20},
    {"shots/flak single", 20},                       {"shots/ship aa gun", 20},
    {"bullet hits/big, metal", 20},                  {"shots/tank", 20},
    {"bullet hits/small, metal", 20},                {"torpedo explosion/plane explosion", 6},
    {"torpedo explosion/plane part explosion", 10},  {"shots/plane turret", 20},
};
// Categories whose pitch goes back to unchanged at every mission's start.
constexpr const char* PITCH_RESET_CATEGORIES[] = {
    "sound effects/planes",         "sound effects/guns",          "sound effects/explosions",
    "sound effects/cockpit sounds", "sound effects/plane collisions", "sound effects/bullet hits",
    "sound effects/rocket engine",  "sound effects/environment",   "sound effects/menu sounds",
    "sound effects/cars trains ships u-boots"};

constexpr const char* MENU_MUSIC_EVENT = "music/MenuMusic";
constexpr float MENU_MUSIC_FADE_IN = 4.0f;
constexpr float MUSIC_FADE_OUT = 1.0f;
constexpr uint32_t STREAM_BUFFER_BYTES = 65536;
constexpr const char* NEW_OBJECTIVE_EVENT = "cockpit sounds/new objective";
constexpr const char* OBJECTIVE_COMPLETE_EVENT = "cockpit sounds/objective complete";
constexpr const char* SECONDARY_RELEASE_EVENT = "other/playerSecondaryWeaponRelease";
constexpr const char* SECONDARY_RELOAD_EVENT = "other/playerSecondaryWeaponReload";

// Voice kinds the rules name.
constexpr int32_t KIND_BATTLE_CHATTER = 16;
constexpr int32_t KIND_KILL_BY_AI = 18;
constexpr int32_t KIND_KILL_BY_PLAYER = 19;
// The flying bomb makes no remarks and draws none.
constexpr int32_t FLYING_BOMB_PLANE_TYPE = 10;

// By GetHitVoiceKind, 1 is the player hitting an allied plane, and 7, 8 and 12 are an allied
// shooter destroying a plane of another side. PlayHitRemark lets these cut in on chatter and
// ordinary remarks and lets them repeat.
bool IsUrgentKind(int32_t iKind) { return iKind == 1 || iKind == 7 || iKind == 8 || iKind == 12; }

// Looked up at each use and not stored, so callers must test for null: without an engine there is
// no sound manager, and the sound calls then quietly do nothing.
CSoundManager* MissionSoundEngineManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetSoundManager() : nullptr;
}


// The owner of the weapon that fired the hit's bullet; null without a bullet, weapon or owner.
CInteractiveObject* ShooterOf(const CInteractiveObject::SIOHitInfo& hit)
{
    IWeapon* pWeapon = hit.pBullet ? hit.pBullet->GetWeapon() : nullptr;
    return pWeapon ? pWeapon->GetOwner() : nullptr;
}

// Goes by the type in the object's description and accepts null, so a test of it placed first in a
// condition also guards the uses of the pointer that follow.
bool IsPlane(const CInteractiveObject* pObject)
{
    return pObject && pObject->GetDesc().m_eObjectType == EOT_PLANE;
}

// -1 stands for null and for objects that are not a CBasePlane, so the result can be compared with
// a plane type without a test beforehand.
int32_t PlaneTypeOf(CInteractiveObject* pObject)
{
    const CBasePlane* pPlane = dynamic_cast<const CBasePlane*>(pObject);
    return pPlane ? pPlane->GetPlaneType() : -1;
}

CPlaneSoundModel* SoundModelOf(CInteractiveObject* pObject)
{
    CBasePlane* pPlane = dynamic_cast<CBasePlane*>(pObject);
    return pPlane ? pPlane->GetSoundModel() : nullptr;
}

CGlobalData* MissionGlobalData() { return CGlobalData::GetInstance(); }
} // namespace

// Builds the channels and the path resolver before it joins the script interface's sound
// listeners, so a script's call finds them in place. Without a sound manager the channels are
// still made and only the groups, play limits and pitches are skipped.
CMissionSoundManager_XPW::CMissionSoundManager_XPW()
{
    m_pPathResolver = new CVoiceSoundPathResolver;
    m_pChatterVoice = new CVoiceSound;
    m_pChatterVoice->SetRestTime(CHATTER_REST_TIME);
    m_pChatterVoice->SetLabel("chatter");
    m_pHitVoice = new CVoiceSound;
    m_pHitVoice->SetRestTime(HIT_REST_TIME);
    m_pHitVoice->SetLabel("remark");
    m_pStoryVoice = new CVoiceSound;
    m_pStoryVoice->SetLabel("story");
    // Only the story channel reports its end; the other four finish without telling anyone through
    // this manager.
    m_pStoryVoice->GetEndEvent().Bind(this, &CMissionSoundManager_XPW::OnStoryVoiceEnded);
    m_pReplyVoice = new CVoiceSound;
    m_pReplyVoice->SetLabel("reply");
    m_pOrderVoice = new CVoiceSound;
    m_pOrderVoice->SetLabel("order");
    // Fixed once for orders, whereas SetVoice sets the same flag on the story channel anew for
    // every line.
    m_pOrderVoice->SetNoNoise(true);
    // PlayWingmanOrder gives the reply channel a path but does not play it, so the answer depends
    // on this link.
    m_pOrderVoice->ChainTo(m_pReplyVoice);
    m_pPathResolver->ResetLastLines();

    if (CSoundManager* pSound = MissionSoundEngineManager())
    {
        pSound->SetStreamBufferSize(STREAM_BUFFER_BYTES);
        for (const char* szGroup : MISSION_GROUPS_LOADED)
            pSound->LoadEventGroup(szGroup);
        for (const SEventPlayLimit& limit : EVENT_PLAY_LIMITS)
            pSound->SetEventPlayLimit(limit.m_szEvent, limit.m_iMaximum);
    }
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetInstance())
        pScripts->AddSoundListener(this);
    // The choice among remark kinds and the plane picked for chatter come from MsvcRand; the clock
    // seed makes them differ from one mission to the next.
    MsvcSrand(MsvcClockSeed());
    if (CSoundManager* pSound = MissionSoundEngineManager())
        for (const char* szCategory : PITCH_RESET_CATEGORIES)
            pSound->SetCategoryPitch(szCategory, 0.0f);
}

// The mission's sounds go first and the menu music starts after them. If ReleaseMissionSounds has
// already been called, the call here returns at once and only the music is started.
CMissionSoundManager_XPW::~CMissionSoundManager_XPW()
{
    ReleaseMissionSounds();
    if (CSoundManager* pSound = MissionSoundEngineManager())
        pSound->PlayMusic(MENU_MUSIC_EVENT, MENU_MUSIC_FADE_IN, MUSIC_FADE_OUT);
}

// Passes the end of a story line on to whoever waits on m_StoryVoiceFinished; the argument is the
// constant true and says nothing about how the line ended.
void CMissionSoundManager_XPW::OnStoryVoiceEnded(CVoiceSound* /*pChannel*/) { m_StoryVoiceFinished.Call(true); }

// --- story lines and orders

bool CMissionSoundManager_XPW::SetVoice(const char* szVoice, bool bNoNoise)
{
    // Called for its report alone. The answer is not used, so an unknown name is reported even
    // while the voices are muted, and the channels below are still stopped for it.
    MissionVoiceKnown("SND_SetVoice", szVoice);
    if (m_bVoicesMuted || !m_pStoryVoice)
        return false;
    m_pHitVoice->Stop(true);
    m_pOrderVoice->Stop(true);
    m_pReplyVoice->Stop(true);
    m_pChatterVoice->Stop(false);
    m_pStoryVoice->SetNoNoise(bNoNoise);
    // Remarks and chatter are put to rest after being stopped, so that they do not start up again
    // right beside the story line.
    m_pHitVoice->Rest();
    m_pChatterVoice->Rest();
    const std::string sPath = CVoiceSoundPathResolver::GetVoicePath(szVoice);
    // False means that the name has no path or that the channel did not take the line.
    return !sPath.empty() && m_pStoryVoice->Play(sPath.c_str());
}

// Silences the story and remark channels at once. While the flag stays set, SetVoice,
// PlayWingmanOrder and PlayHitRemark turn new lines away. Unmuting only clears the flag; a line
// that was cut off is not resumed.
void CMissionSoundManager_XPW::SetVoiceMute(bool bMute)
{
    m_bVoicesMuted = bMute;
    if (bMute && m_pStoryVoice)
    {
        m_pStoryVoice->Stop(false);
        m_pHitVoice->Stop(false);
    }
}

void CMissionSoundManager_XPW::StopStoryVoice()
{
    if (m_pStoryVoice)
        m_pStoryVoice->Stop(false);
}

void CMissionSoundManager_XPW::PreloadStoryVoice(const char* szVoice)
{
    // An unknown name ends the call here, unlike in SetVoice, which carries on after the report.
    if (!MissionVoiceKnown("SND_PreloadStoryVoice", szVoice))
        return;
    if (m_pStoryVoice)
        m_pStoryVoice->Preload(szVoice);
}

// Every order is counted as given and those that are not said are counted again as dropped, so
// given minus dropped is the number handed to the order channel: 5 given and 2 dropped means 3.
// Once the channels are gone, nothing is counted.
void CMissionSoundManager_XPW::PlayWingmanOrder(int32_t iOrder)
{
    if (!m_pStoryVoice)
        return;
    ++m_iOrdersGiven;
    // The first reason that holds is the one logged, in the order muted, story, earlier order. An
    // order does not queue: one that is held is lost and must be given again.
    const char* szHeld = m_bVoicesMuted             ? "the voices are muted"
                         : m_pStoryVoice->IsBusy()  ? "a story line speaks"
                         : m_pOrderVoice->IsBusy()  ? "an order speaks"
                                                    : nullptr;
    if (szHeld)
    {
        ++m_iOrdersDropped;
        OrvexRunLog("voice order %d not said: %s", static_cast<int>(iOrder), szHeld);
        return;
    }
    // Reached only when the order may speak, so a held order interrupts nobody. Chatter, remarks
    // and the answer to the former order give way to it.
    m_pChatterVoice->Stop(false);
    m_pHitVoice->Stop(true);
    m_pReplyVoice->Stop(true);
    const CGlobalData* pGlobalData = MissionGlobalData();
    // Without global data both numbers are -1 and are still passed to the resolver; an empty order
    // line then ends the call as dropped.
    const int32_t iTheatre = pGlobalData ? pGlobalData->m_session.m_theatre : -1;
    const int32_t iScene = pGlobalData ? pGlobalData->m_session.m_currentScene : -1;
    const std::string sOrder = CVoiceSoundPathResolver::GetWingmanOrderLine(iTheatre, iOrder);
    const std::string sReply = CVoiceSoundPathResolver::GetWingmanReplyLine(iScene);
    if (sOrder.empty())
    {
        ++m_iOrdersDropped;
        OrvexRunLog("voice order %d not said: theatre %d has no line for it", static_cast<int>(iOrder),
                    static_cast<int>(iTheatre));
        return;
    }
    // The reply's path is set before the order starts, because the reply follows from the order's
    // channel. An empty path is set as well, so that the answer to the former order does not stay
    // behind.
    m_pReplyVoice->SetPath(sReply.c_str());
    m_pOrderVoice->Play(sOrder.c_str());
    m_pHitVoice->Rest();
    m_pChatterVoice->Rest();
    if (sReply.empty())
        OrvexRunLog("voice order %d: no wingman answers it in scene %d", static_cast<int>(iOrder),
                    static_cast<int>(iScene));
}

// --- remarks

void CMissionSoundManager_XPW::AddRandomVoice(int32_t iKind, const char* szVoice, const char* szKey)
{
    if (m_pPathResolver)
        m_pPathResolver->AddRandomVoice(iKind, szVoice, szKey);
}

void CMissionSoundManager_XPW::RemoveRandomVoice(int32_t iKind, const char* szVoice)
{
    if (m_pPathResolver)
        m_pPathResolver->RemoveRandomVoice(iKind, szVoice);
}

// The flag turns away the hit and kill remarks before they choose a line. Battle chatter does not
// look at the flag and is held back through its channel's own mute, so both have to be set
// together.
void CMissionSoundManager_XPW::MuteRandomVoices(bool bMuted)
{
    if (m_pHitVoice)
    {
        m_pHitVoice->SetMuted(bMuted);
        m_pChatterVoice->SetMuted(bMuted);
    }
    m_bRandomVoicesMuted = bMuted;
}

bool CMissionSoundManager_XPW::IsBadlyDamaged(CInteractiveObject& object)
{
    // Objects without a positive maximum count as undamaged, which also keeps the division below
    // from dividing by zero. With 30 of 100 points left the ratio is 0.3, and it must lie strictly
    // below the limit.
    const float fMax = object.GetDesc().m_fMaxHitPoints;
    if (fMax <= 0.0f)
        return false;
    return object.GetTotalHitPoints() / fMax < BADLY_DAMAGED_RATIO;
}

// Works out the remark kind from three things: the sides, whether the target is destroyed or badly
// damaged, and whether the shooter is the player. Planes hitting their own side are remarked on
// only when that side is the allied one.
int32_t CMissionSoundManager_XPW::GetHitVoiceKind(const CInteractiveObject::SIOHitInfo& hit)
{
    CInteractiveObject* pTarget = hit.pTarget;
    CInteractiveObject* pShooter = ShooterOf(hit);
    // A hit without a bullet (a script's kill, a collision) names no shooter.
    if (!IsPlane(pTarget) || !pShooter)
        return KIND_NONE;
    const int32_t iTargetSide = pTarget->GetDesc().m_eConflictSide;
    const int32_t iShooterSide = pShooter->GetDesc().m_eConflictSide;
    const bool bSame = iTargetSide == iShooterSide;
    // Squeezed to 0 or 1 because it is added to a base kind: the base is the kind for other
    // shooters and base + 1 the one for the player.
    const int32_t iPlayer = pShooter->GetDesc().m_iPlayer != 0 ? 1 : 0;
    if (pTarget->IsDestroyed())
    {
        if (bSame && iTargetSide != ECS_ALLIED)
            return KIND_NONE;
        // An odd draw gives a kind that depends on the shooter, an even one a general kind. When
        // the allied player destroys a plane of another side, odd gives 7 + 1 = 8 and even gives
        // 12; when another side's shooter destroys an allied plane it is 9 or 13.
        const bool bOdd = (MsvcRand() & 1) != 0;
        if (bSame)
            return bOdd ? 5 + iPlayer : 13;
        if (iShooterSide != ECS_ALLIED)
            return bOdd ? 9 : 13;
        return bOdd ? 7 + iPlayer : 12;
    }
    if (bSame && iTargetSide != ECS_ALLIED)
        return KIND_NONE;
    // Allied plane hit by an allied shooter: 1 for the player, who gets the urgent kind, and 0 for
    // others.
    if (bSame)
        return iPlayer;
    // Heavy damage has a first kind and a later one. For an allied shooter it is 10 until the
    // target's sound model is marked as warned and 14 afterwards; for other shooters it is 11 and
    // then 15. A target without a sound model stays at the first kind.
    const bool bBad = IsBadlyDamaged(*pTarget);
    const CPlaneSoundModel* pModel = SoundModelOf(pTarget);
    const bool bWarned = pModel && pModel->IsDamageWarned();
    if (iShooterSide == ECS_ALLIED)
        return bBad ? (bWarned ? 14 : 10) : 2 + iPlayer;
    return bBad ? (bWarned ? 15 : 11) : 4;
}

void CMissionSoundManager_XPW::OnPlaneHit(const CInteractiveObject::SIOHitInfo& hit)
{
    // Counted ahead of all the tests, so the number tells how many hits arrived and not how many
    // were remarked on.
    ++m_iPlaneHitsHeard;
    if (m_bRandomVoicesMuted || !m_pHitVoice || !IsPlane(hit.pTarget) ||
        PlaneTypeOf(hit.pTarget) == FLYING_BOMB_PLANE_TYPE)
        return;
    const int32_t iKind = GetHitVoiceKind(hit);
    const char* szKey = nullptr;
    // Picks whose name the line may be chosen by. Kinds 5, 7 and 9 are kills by someone other than
    // the allied player and use the shooter's name; 3, 6 and 8 are the player's own hits and kills
    // and use none; the rest use the target's. These kinds come only with a shooter present.
    if (iKind == 5 || iKind == 7 || iKind == 9)
        szKey = NameOf(ShooterOf(hit));
    else if (iKind != 3 && iKind != 6 && iKind != 8)
        szKey = NameOf(hit.pTarget);
    // The target is marked as warned only if the line really started. If kind 11 is held back
    // because a story line speaks, the next bad hit asks for 11 again and not for 15.
    if (PlayHitRemark(iKind, szKey) && (iKind == 10 || iKind == 11))
        if (CPlaneSoundModel* pModel = SoundModelOf(hit.pTarget))
            pModel->SetDamageWarned(true);
}

// Says one line of the kind if the channels allow it, and returns true only when the line has
// started. OnPlaneHit and OnObjectHit both come through here, so the rules on urgency and repeats
// are kept in one place.
bool CMissionSoundManager_XPW::PlayHitRemark(int32_t iKind, const char* szKey)
{
    if (iKind == KIND_NONE || m_pPathResolver->HasLines(iKind) == 0)
        return false;
    const bool bUrgent = IsUrgentKind(iKind);
    if (bUrgent)
    {
        m_pChatterVoice->Stop(false);
        // An urgent remark cuts off an ordinary one but is not itself stopped for the next urgent
        // one. The kind compared may also be chatter or a kill remark, since all of them write the
        // same field.
        if (!IsUrgentKind(m_iLastRandomKind))
            m_pHitVoice->Stop(true);
    }
    else if (iKind == m_iLastRandomKind)
        return false;
    // An ordinary remark needs the hit channel idle as well; an urgent one is spared that test
    // alone. Muted voices or a busy story, chatter, order or reply channel hold back both.
    if (m_bVoicesMuted || IsAnyBusy(m_pStoryVoice, m_pChatterVoice, m_pOrderVoice, m_pReplyVoice) ||
        (!m_pHitVoice->IsIdle() && !bUrgent))
        return false;
    const std::string sLine = m_pPathResolver->GetRandomLine(iKind, szKey);
    if (sLine.empty() || !m_pHitVoice->Play(sLine.c_str()))
        return false;
    m_pChatterVoice->Rest();
    // Stored only after the line has started, so a refused line does not block its kind. For
    // ordinary kinds 4 followed by 4 is refused, while 4, 16, 4 is allowed.
    m_iLastRandomKind = iKind;
    return true;
}

// Covers hits on allied objects other than planes, made by planes of another side that are not
// flying bombs. The plane test on the shooter comes before its description is read, because a hit
// without a bullet has a null shooter.
int32_t CMissionSoundManager_XPW::GetObjectHitVoiceKind(const CInteractiveObject::SIOHitInfo& hit)
{
    CInteractiveObject* pTarget = hit.pTarget;
    CInteractiveObject* pShooter = ShooterOf(hit);
    if (!pTarget || IsPlane(pTarget) || pTarget->IsDestroyed() || pTarget->GetDesc().m_eConflictSide != ECS_ALLIED ||
        !IsPlane(pShooter) || PlaneTypeOf(pShooter) == FLYING_BOMB_PLANE_TYPE ||
        pShooter->GetDesc().m_eConflictSide == ECS_ALLIED)
        return KIND_NONE;
    return IsBadlyDamaged(*pTarget) ? KIND_ENEMY_BADLY_DAMAGES : KIND_ENEMY_HITS;
}

// Remarks on a target of the enemy side destroyed by an allied plane. It waits for silence on all
// five channels and interrupts nothing, and a kill that comes at a busy moment is not remarked on
// later.
void CMissionSoundManager_XPW::OnObjectDestroyed(const CInteractiveObject::SIOHitInfo& hit)
{
    if (m_bRandomVoicesMuted || !m_pHitVoice || !m_pHitVoice->IsIdle() ||
        IsAnyBusy(m_pStoryVoice, m_pChatterVoice, m_pOrderVoice, m_pReplyVoice))
        return;
    CInteractiveObject* pShooter = ShooterOf(hit);
    CInteractiveObject* pTarget = hit.pTarget;
    if (!IsPlane(pShooter) || PlaneTypeOf(pShooter) == FLYING_BOMB_PLANE_TYPE || !pTarget ||
        pShooter->GetDesc().m_eConflictSide != ECS_ALLIED || pTarget->GetDesc().m_eConflictSide != ECS_ENEMY ||
        !pTarget->IsDestroyed())
        return;
    const int32_t iKind = pShooter->GetDesc().m_iPlayer != 0 ? KIND_KILL_BY_PLAYER : KIND_KILL_BY_AI;
    // Two kills of the same kind in a row get one remark; some other remark or chatter has to be
    // spoken before that kind is heard again.
    if (iKind == m_iLastRandomKind)
        return;
    // The line is chosen by the target's group, where the hit remarks choose by a plane's name.
    const std::string sLine = m_pPathResolver->GetRandomLineForGroup(iKind, pTarget->GetDesc().m_pGroup);
    if (sLine.empty() || !m_pHitVoice->Play(sLine.c_str()))
        return;
    m_iLastRandomKind = iKind;
    m_pChatterVoice->Rest();
}

void CMissionSoundManager_XPW::OnObjectHit(const CInteractiveObject::SIOHitInfo& hit)
{
    ++m_iObjectHitsHeard;
    if (m_bRandomVoicesMuted || !m_pHitVoice)
        return;
    // The kind may be KIND_NONE here; PlayHitRemark turns that away before it touches a channel.
    PlayHitRemark(GetObjectHitVoiceKind(hit), NameOf(hit.pTarget));
}

// Null channels count as not busy.
bool CMissionSoundManager_XPW::IsAnyBusy(const CVoiceSound* pA, const CVoiceSound* pB, const CVoiceSound* pC,
                                         const CVoiceSound* pD) const
{
    for (const CVoiceSound* p : {pA, pB, pC, pD})
        if (p && p->IsBusy())
            return true;
    return false;
}

// --- the frame

void CMissionSoundManager_XPW::Update(float fDt)
{
    // The five channels are made together and deleted together, so this one test stands for all of
    // them once the mission's sounds are released.
    if (!m_pStoryVoice)
        return;
    m_pChatterVoice->Update(fDt);
    m_pHitVoice->Update(fDt);
    m_pOrderVoice->Update(fDt);
    m_pReplyVoice->Update(fDt);
    m_pStoryVoice->Update(fDt);
    // Comes after the channels have moved on, so chatter is judged by their state in this frame.
    UpdateBattleChatter();
}

void CMissionSoundManager_XPW::UpdateBattleChatter()
{
    if (!m_pChatterVoice->IsIdle() || !m_pObjectAccess)
        return;
    CObjectColection<CBasePlane>* pPlanes = m_pObjectAccess->GetPlanes();
    // An empty collection must leave here, as the count is the divisor of the draw below.
    if (!pPlanes || pPlanes->GetCount() <= 0)
        return;
    // One plane is tried per call. With 5 planes a draw of 17 gives index 17 % 5 = 2; if that
    // plane is disabled or destroyed nothing is said, and the next frame draws again.
    CBasePlane* pPlane = pPlanes->GetAt(MsvcRand() % pPlanes->GetCount());
    if (!pPlane || !pPlane->IsEnabled() || pPlane->IsDestroyed())
        return;
    PlayChatter(pPlane->GetDesc().m_eConflictSide, NameOf(pPlane));
}

// Needs m_pObjectAccess to be set, which UpdateBattleChatter has tested before the call.
void CMissionSoundManager_XPW::PlayChatter(int32_t iSide, const char* szPlaneName)
{
    if (!m_pChatterVoice->IsIdle() || IsAnyBusy(m_pStoryVoice, m_pHitVoice, m_pOrderVoice, m_pReplyVoice))
        return;
    bool bEnemyAround = false;
    // Looks for one object, not necessarily a plane, that is still alive and not on the speaker's
    // side, and stops at the first. Any other side will do, so a neutral object counts as well if
    // its side value differs.
    for (CInteractiveObject* p = m_pObjectAccess->GetFirstObject(0); p && !bEnemyAround;
         p = m_pObjectAccess->GetNextObject(p))
        bEnemyAround = !p->IsDestroyed() && p->GetDesc().m_eConflictSide != iSide;
    // Chatter does not follow chatter: after one line m_iLastRandomKind stays at 16 until a hit or
    // kill remark has been spoken.
    if (!bEnemyAround || m_iLastRandomKind == KIND_BATTLE_CHATTER ||
        m_pPathResolver->HasLines(KIND_BATTLE_CHATTER) == 0)
        return;
    const std::string sLine = m_pPathResolver->GetRandomLine(KIND_BATTLE_CHATTER, szPlaneName);
    if (sLine.empty() || !m_pChatterVoice->Play(sLine.c_str()))
        return;
    m_iLastRandomKind = KIND_BATTLE_CHATTER;
    m_pHitVoice->Rest();
}

// --- events, music and categories

void CMissionSoundManager_XPW::PlaySound(const char* szEvent, float fVolume, bool /*bFlag*/, float fDuration)
{
    CSoundManager* pSound = MissionSoundEngineManager();
    // The script hears of a name that could not be played, but a missing sound manager is passed
    // over in silence. PlaySound3D makes no such report.
    if (pSound && !pSound->PlayEvent(szEvent, fVolume, fDuration))
        CLuaCall::ReportUnknownName("SND_PlaySound", 1, szEvent, "sound event of the sound project", "nothing is played");
}

void CMissionSoundManager_XPW::PlaySound3D(const char* szEvent, OrvexVector3f vPosition, float fVolume, bool /*bFlag*/,
                                           float fDuration)
{
    if (CSoundManager* pSound = MissionSoundEngineManager())
        pSound->PlayEvent3D(szEvent, vPosition, fVolume, fDuration);
}

void CMissionSoundManager_XPW::SetDopplerFactor(float fFactor)
{
    if (CSoundManager* pSound = MissionSoundEngineManager())
        pSound->SetDopplerScale(fFactor);
}

// A null or empty name leaves the present music playing, which lets the terrain methods below pass
// null when there is no terrain.
void CMissionSoundManager_XPW::PlayMusic(const OrvexString* pName, float fFade)
{
    CSoundManager* pSound = MissionSoundEngineManager();
    if (!pSound || !pName || pName->IsEmpty())
        return;
    // The bare name is kept for DescribeMissionSound, while the event gets the group in front:
    // "calm" is played as "music/calm".
    m_sMusic = pName->AsChar();
    pSound->PlayMusic(("music/" + m_sMusic).c_str(), fFade, MUSIC_FADE_OUT);
}

namespace
{
const STerrainInfo* MissionTerrain()
{
    const CGlobalData* pGlobalData = MissionGlobalData();
    return pGlobalData ? pGlobalData->m_session.m_pTerrainInfo : nullptr;
}
} // namespace

void CMissionSoundManager_XPW::PlayBattleMusic(float fFade)
{
    const STerrainInfo* pTerrain = MissionTerrain();
    PlayMusic(pTerrain ? &pTerrain->m_sBattleMusic : nullptr, fFade);
}

void CMissionSoundManager_XPW::PlayCalmMusic(float fFade)
{
    const STerrainInfo* pTerrain = MissionTerrain();
    PlayMusic(pTerrain ? &pTerrain->m_sCalmMusic : nullptr, fFade);
}

void CMissionSoundManager_XPW::PlayEpicMusic(float fFade)
{
    const STerrainInfo* pTerrain = MissionTerrain();
    PlayMusic(pTerrain ? &pTerrain->m_sEpicMusic : nullptr, fFade);
}

void CMissionSoundManager_XPW::SetSoundCategoryMute(const char* szCategory, bool bMute)
{
    if (CSoundManager* pSound = MissionSoundEngineManager())
        pSound->SetCategoryMute(szCategory, bMute);
}

void CMissionSoundManager_XPW::SetMusicVolume(float fVolume)
{
    if (CSoundManager* pSound = MissionSoundEngineManager())
        pSound->SetCategoryVolume("music", fVolume);
}

void CMissionSoundManager_XPW::SetVoicesVolume(float fVolume)
{
    if (CSoundManager* pSound = MissionSoundEngineManager())
        pSound->SetCategoryVolume("voices", fVolume);
}

void CMissionSoundManager_XPW::SetSoundEffectsVolume(float fVolume)
{
    if (CSoundManager* pSound = MissionSoundEngineManager())
        pSound->SetCategoryVolume("sound effects", fVolume);
}

void CMissionSoundManager_XPW::SetGameSoundsMuted(bool bMuted)
{
    CSoundManager* pSound = MissionSoundEngineManager();
    if (!pSound)
        return;
    for (const char* szCategory : GAME_SOUND_CATEGORIES)
        pSound->SetCategoryMute(szCategory, bMuted);
    // The environment sounds are in both lists, so they are muted and paused together; the
    // cut-scene sounds are paused only.
    for (const char* szCategory : MUTED_GAME_SOUNDS_PAUSED)
        pSound->SetCategoryPaused(szCategory, bMuted);
}

// No record is kept of who paused a category. A call with false therefore also releases the
// environment and cut-scene sounds that SetGameSoundsMuted(true) had paused.
void CMissionSoundManager_XPW::SetGameSoundsPaused(bool bPaused)
{
    CSoundManager* pSound = MissionSoundEngineManager();
    if (!pSound)
        return;
    for (const char* szCategory : GAME_SOUND_CATEGORIES)
        pSound->SetCategoryPaused(szCategory, bPaused);
    pSound->SetCategoryPaused(CUTSCENE_SOUND_CATEGORY, bPaused);
}

// Stops no plane itself: the flag is sent through m_PlaneSoundsEvent and its listeners act on it.
// The two channels are put to rest for true and false alike.
void CMissionSoundManager_XPW::StopPlaneSounds(bool bStop)
{
    if (m_pHitVoice)
    {
        m_pHitVoice->Rest();
        m_pChatterVoice->Rest();
    }
    m_PlaneSoundsEvent.Fire(bStop);
}

void CMissionSoundManager_XPW::PlayObjectiveSound(int32_t iStatus)
{
    // Status 0 is a new objective and 1 a completed one; any other status plays nothing.
    const char* szEvent = iStatus == 0 ? NEW_OBJECTIVE_EVENT : iStatus == 1 ? OBJECTIVE_COMPLETE_EVENT : nullptr;
    CSoundManager* pSound = MissionSoundEngineManager();
    if (szEvent && pSound)
        pSound->PlayEvent(szEvent, 1.0f, 0.0f);
}

void CMissionSoundManager_XPW::PlaySecondaryWeaponSound(IWeapon::SWeaponAmmoChangeDesc* pChange)
{
    // The sign alone decides: a change of -2 plays the release sound once, +2 the reload sound
    // once, and a change of 0 or a null description nothing.
    const int iDelta = pChange ? pChange->m_iDelta : 0;
    const char* szEvent = iDelta < 0 ? SECONDARY_RELEASE_EVENT : iDelta > 0 ? SECONDARY_RELOAD_EVENT : nullptr;
    CSoundManager* pSound = MissionSoundEngineManager();
    if (szEvent && pSound)
        pSound->PlayEvent(szEvent, 1.0f, 0.0f);
}

// --- the script's sounds

ISoundObject* CMissionSoundManager_XPW::HeldSound(int32_t iSound) const
{
    // The script's ids pass through here, so -1 from a failed creation, an id out of range or a
    // slot already emptied gives null and the caller does nothing.
    return iSound >= 0 && iSound < LUA_SOUNDS ? m_LuaSounds[iSound] : nullptr;
}

ISoundObject* CMissionSoundManager_XPW::GetLuaSound(int32_t iSound) const { return HeldSound(iSound); }

int32_t CMissionSoundManager_XPW::GetHeldLuaSounds() const
{
    return static_cast<int32_t>(std::count_if(m_LuaSounds, m_LuaSounds + LUA_SOUNDS, [](ISoundObject* p) { return p; }));
}

// Takes the lowest empty slot, so ids are used again: with 0, 1 and 2 held, releasing 1 makes 1
// the next id. A full table is reported and gives -1.
int32_t CMissionSoundManager_XPW::FindFirstFreeLUASoundID() const
{
    for (int32_t i = 0; i < LUA_SOUNDS; ++i)
        if (!m_LuaSounds[i])
            return i;
    ORVEX_REPORT("CMissionSoundManager_XPW::FindFirstFreeLUASoundID",
                 "there is no free LUA sound ID left, sounds buffer size : %d", static_cast<int>(LUA_SOUNDS));
    return -1;
}

// Takes ownership of the object. It stays in the table until ReleaseSound, or is released and
// deleted here when no slot is free, so the caller must not keep or delete it.
int32_t CMissionSoundManager_XPW::HoldSound(ISoundObject* pSound, float fVolume)
{
    // An event that cannot be had gives no id: two script handles would share one slot.
    if (!pSound)
        return -1;
    const int32_t iSound = FindFirstFreeLUASoundID();
    if (iSound < 0)
    {
        pSound->Release();
        delete pSound;
        return -1;
    }
    m_LuaSounds[iSound] = pSound;
    pSound->SetVolume(fVolume);
    return iSound;
}

// Only creates and stores the sound; StartSound is what plays it. A missing sound manager becomes
// a null object, and so the id -1.
int32_t CMissionSoundManager_XPW::CreateSound(const char* szEvent, float fVolume)
{
    CSoundManager* pSound = MissionSoundEngineManager();
    return HoldSound(pSound ? pSound->CreateSoundObject(szEvent, false, true) : nullptr, fVolume);
}

int32_t CMissionSoundManager_XPW::CreateSound3D(const char* szEvent, const OrvexVector3f& vPosition, float fVolume)
{
    CSoundManager* pSound = MissionSoundEngineManager();
    return HoldSound(pSound ? pSound->CreateSoundObject3DAtPosition(szEvent, vPosition, false, false) : nullptr,
                     fVolume);
}

void CMissionSoundManager_XPW::StartSound(int32_t iSound)
{
    if (ISoundObject* p = HeldSound(iSound))
        p->Play();
}

void CMissionSoundManager_XPW::StopSound(int32_t iSound)
{
    if (ISoundObject* p = HeldSound(iSound))
        p->Stop(true);
}

void CMissionSoundManager_XPW::KeyOffSound(int32_t iSound, const char* szParameter)
{
    if (ISoundObject* p = HeldSound(iSound))
        p->KeyOff(szParameter);
}

void CMissionSoundManager_XPW::SetSoundVolume(int32_t iSound, float fVolume)
{
    if (ISoundObject* p = HeldSound(iSound))
        p->SetVolume(fVolume);
}

void CMissionSoundManager_XPW::SetSoundPitch(int32_t iSound, float fPitch)
{
    if (ISoundObject* p = HeldSound(iSound))
        p->SetPitch(fPitch);
}

void CMissionSoundManager_XPW::ReleaseSound(int32_t iSound)
{
    ISoundObject* p = HeldSound(iSound);
    if (!p)
        return;
    // Release has to come before delete, and the slot is emptied last so that a second release of
    // the same id finds nothing. ReleaseMissionSounds relies on this when it runs over all the
    // slots.
    p->Release();
    delete p;
    m_LuaSounds[iSound] = nullptr;
}

// --- the mission's start and end

void CMissionSoundManager_XPW::InitMissionSounds()
{
    // Asked for before the scene is looked up, so the calm music starts even in a scene without a
    // configuration; only the compressors depend on it.
    PlayCalmMusic(2.0f);
    CSoundManager* pSound = MissionSoundEngineManager();
    CGlobalData* pGlobalData = MissionGlobalData();
    const SSceneConfig* pScene = pGlobalData ? pGlobalData->m_gameData.GetSceneConfig(pGlobalData->m_session.m_currentScene)
                                             : nullptr;
    if (!pSound || !pScene)
        return;
    for (const SSceneCompressorConfig& compressor : pScene->m_aCompressors)
        if (compressor.m_bEnabled)
            pSound->CreateCompressor(compressor.m_sChannelGroup.AsChar(), compressor.m_fThreshold, compressor.m_fAttack,
                                     compressor.m_fRelease, compressor.m_fMakeUpGain, compressor.m_bDebugModify);
}

// The outputs are treated differently: iStarted is overwritten, while the other two are added to.
// With iTimedOut at 2 and a channel that timed out once it becomes 3. A null channel gives 0
// started and leaves the sums alone.
void CMissionSoundManager_XPW::CountLines(const CVoiceSound* pChannel, int32_t& iStarted, int32_t& iTimedOut,
                                          int32_t& iRefused) const
{
    iStarted = pChannel ? pChannel->GetStartedCount() : 0;
    iTimedOut += pChannel ? pChannel->GetTimedOutCount() : 0;
    iRefused += pChannel ? pChannel->GetRefusedCount() : 0;
}

// Saves the channels' counts before deleting them, so that DescribeMissionSound can still give the
// totals afterwards. Slots 0 to 4 are the lines started by story, order, reply, remarks and
// chatter, 5 is timed out and 6 is refused; DescribeMissionSound must use the same order.
void CMissionSoundManager_XPW::DeleteChannels()
{
    int32_t* a = m_aiLinesKept;
    int32_t iStarted = 0;
    const CVoiceSound* apChannels[] = {m_pStoryVoice, m_pOrderVoice, m_pReplyVoice, m_pHitVoice, m_pChatterVoice};
    for (int i = 0; i < 5; ++i)
    {
        CountLines(apChannels[i], iStarted, a[5], a[6]);
        a[i] += iStarted;
    }
    // The order channel goes before the reply channel it is chained to. The pointers are cleared
    // because the other methods test them to learn whether the channels are there.
    for (CVoiceSound** pp : {&m_pChatterVoice, &m_pHitVoice, &m_pStoryVoice, &m_pOrderVoice, &m_pReplyVoice})
    {
        delete *pp;
        *pp = nullptr;
    }
}

void CMissionSoundManager_XPW::ReleaseMissionSounds()
{
    // May be called early and again by the destructor; the second call must not free the groups or
    // lift mutes and pauses once more.
    if (m_bReleased)
        return;
    m_bReleased = true;
    delete m_pPathResolver;
    m_pPathResolver = nullptr;
    CSoundManager* pSound = MissionSoundEngineManager();
    if (pSound)
        pSound->ClearEventTables();
    // Leaves the scripts' listeners before the channels and the held sounds are deleted, so no
    // script event reaches them through this manager.
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
        pScripts->RemoveSoundListener(this);
    DeleteChannels();
    for (int32_t i = 0; i < LUA_SOUNDS; ++i)
        ReleaseSound(i);
    // Channels and script sounds are ours and are deleted even without a sound manager; what
    // follows needs one.
    if (!pSound)
        return;
    // Freed only after the channels and the script's sound objects are gone, as those objects are
    // made from events of the sound project.
    for (const char* szGroup : MISSION_GROUPS_FREED)
        pSound->FreeEventGroup(szGroup);
    // This manager's own steps, not a derived manager's.
    CMissionSoundManager_XPW::SetGameSoundsMuted(false);
    CMissionSoundManager_XPW::SetGameSoundsPaused(false);
}

std::string CMissionSoundManager_XPW::DescribeHitsHeard()
{
    return "sound: " + std::to_string(m_iPlaneHitsHeard) + " plane hits and " + std::to_string(m_iObjectHitsHeard) +
           " object hits heard";
}

std::string CMissionSoundManager_XPW::DescribeMissionSound()
{
    int32_t a[7] = {};
    // Works on a copy, so the text can be asked for repeatedly without counting the living
    // channels twice. After DeleteChannels the channels are null and the kept counts alone make up
    // the result.
    std::copy(m_aiLinesKept, m_aiLinesKept + 7, a);
    const CVoiceSound* apChannels[] = {m_pStoryVoice, m_pOrderVoice, m_pReplyVoice, m_pHitVoice, m_pChatterVoice};
    for (int i = 0; i < 5; ++i)
    {
        int32_t iStarted = 0;
        CountLines(apChannels[i], iStarted, a[5], a[6]);
        a[i] += iStarted;
    }
    // Only the started lines are summed: story 3, order 2, reply 2, remarks 6 and chatter 1 give
    // 14. Timed-out and refused lines are shown separately.
    const int32_t iTotal = a[0] + a[1] + a[2] + a[3] + a[4];
    char szLine[384];
    // A line that does not fit, for instance through a long music name, is cut at 383 characters
    // and still ends properly.
    std::snprintf(szLine, sizeof(szLine),
                  "mission sound: music %s, voice lines %d played (story %d, order %d, reply %d, remarks %d, chatter %d), "
                  "%d timed out, %d refused, wingman orders %d given (%d not said), script sounds %d held",
                  m_sMusic.empty() ? "none" : m_sMusic.c_str(), static_cast<int>(iTotal), static_cast<int>(a[0]),
                  static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3]), static_cast<int>(a[4]),
                  static_cast<int>(a[5]), static_cast<int>(a[6]), static_cast<int>(m_iOrdersGiven),
                  static_cast<int>(m_iOrdersDropped), static_cast<int>(GetHeldLuaSounds()));
    return szLine;
}

namespace
{
// The loops of one kind: the distinct event names in the planes' order and what sounds of each.
struct SPlaneLoopTally
{
    std::vector<std::string> m_vNames;
    int32_t m_iTotal = 0;
    std::string m_sDetail;

    void AddName(const OrvexString& sName)
    {
        // A name may be entered once only, because playing events are counted by name over all
        // planes. Two planes sharing an event of which 2 are playing must give 2; with the name
        // entered twice it would be 4.
        if (!sName.IsEmpty() && std::find(m_vNames.begin(), m_vNames.end(), sName.AsChar()) == m_vNames.end())
            m_vNames.emplace_back(sName.AsChar());
    }
    // Adds to the totals, so it is to be called once, after the last name is in. Names of which
    // nothing sounds are left out of the detail; without a sound manager everything counts as 0.
    void Count(const CSoundManager* pSound)
    {
        for (const std::string& sName : m_vNames)
        {
            const int32_t iPlaying = pSound ? pSound->CountPlayingEvents(sName.c_str()) : 0;
            if (iPlaying <= 0)
                continue;
            m_iTotal += iPlaying;
            // Builds a list such as "a x 2, b x 1", with the comma only from the second entry on.
            m_sDetail += (m_sDetail.empty() ? "" : ", ") + sName + " x " + std::to_string(iPlaying);
        }
    }
    std::string Describe(const char* szWhat) const
    {
        std::string sLine = std::to_string(m_iTotal) + " " + szWhat;
        if (!m_sDetail.empty())
            sLine += " (" + m_sDetail + ")";
        return sLine;
    }
};
} // namespace

// The planes supply only the event names; the numbers come from the sound manager. A loop that
// plays without a plane still holding a sound of that name is therefore missed. Null planes give
// two totals of 0.
std::string CMissionSoundManager_XPW::SummarisePlaneLoops(const CObjectColection<CBasePlane>* pPlanes,
                                                          const CSoundManager* pSound)
{
    SPlaneLoopTally engines;
    SPlaneLoopTally guns;
    for (int i = 0; pPlanes && i < pPlanes->GetCount(); ++i)
    {
        CBasePlane* pPlane = pPlanes->GetAt(i);
        const CPlaneSoundModel* pModel = pPlane ? pPlane->GetSoundModel() : nullptr;
        if (!pModel)
            continue;
        // The name is taken only if the model holds the sound object, so a plane that merely has
        // an event name set adds nothing.
        if (pModel->GetEngineSound())
            engines.AddName(pModel->GetEngineEventName());
        if (pModel->GetMachineGunSound())
            guns.AddName(pModel->GetMachineGunEventName());
    }
    engines.Count(pSound);
    guns.Count(pSound);
    return "sound: " + engines.Describe("plane engine loops") + ", " + guns.Describe("machine-gun loops");
}

std::string CMissionSoundManager_XPW::DescribePlaneLoops()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return SummarisePlaneLoops(m_pObjectAccess ? m_pObjectAccess->GetPlanes() : nullptr,
                               pEngine ? pEngine->GetSoundManager() : nullptr);
}
