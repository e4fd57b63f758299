// The medals a mission awards: one medal object for each of the three of the mission's record
// in the medal data (a record naming no medal gives none). Scripts award a medal or ask about it
// through the script interface's medal listeners ("MEDAL_Achieve", "MEDAL_IsAchieved"), which
// the manager joins while it exists; each award of a medal the mission offers is a run-log line
// "medal <name> awarded by the mission's script". At the mission's completion EvaluateAll judges every medal
// from player 0's statistics and profile; the profile then records which of the mission's three
// were won. A name or id of no medal the mission offers does nothing and answers false. Main
// thread.
#pragma once

#include "Game/VNLuaInterface/Listeners/MedalLuaListener.h"
#include "Game/VNManagers/MedalManager/Medal.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <string>

struct SMissionMedalDesc;

class CMedalManager : public IMedalLuaListener
{
public:
    // Joins the script interface's medal listeners.
    CMedalManager();
    // Leaves them and deletes the medals.
    ~CMedalManager() override;
    CMedalManager(const CMedalManager&) = delete;
    CMedalManager& operator=(const CMedalManager&) = delete;

    // The medals of the scene's mission record (after the ones already made: DeleteMedals
    // first for another mission).
    void TakeMissionMedals(int32_t iScene);
    // The medals of the three descriptors, in order.
    void CreateMissionMedals(const SMissionMedalDesc& mission);
    void DeleteMedals();
    int32_t GetScene() const { return m_iScene; }
    int32_t GetMedalCount() const { return m_vMedals.GetCount(); }
    const CMedal* GetMedal(int32_t iIndex) const;

    void AchieveByName(const char* szName) override;
    void AchieveById(int32_t iId) override;
    bool IsAchievedByName(const char* szName) override;
    bool IsAchievedById(int32_t iId) override;

    // Every medal judged on player 0's statistics and profile, the current scene and player
    // 0's plane (the global game data's).
    void EvaluateAll();
    void EvaluateAll(const SMedalJudgement& judgement);
    // "medals of Britain_MS_00.vscene: SILVER_COMBAT of 3 judged" (or "none of 3 judged").
    std::string DescribeJudged(const char* szMission) const;

private:
    // The first medal of the id; null when the mission has none.
    CMedal* FindMedal(int32_t iId) const;
    int32_t NameToId(const char* szName, const char* szOperation) const;

    CVectorSimple<CMedal*> m_vMedals{5, 1.5f}; // owned
    int32_t m_iScene = -1;
};
