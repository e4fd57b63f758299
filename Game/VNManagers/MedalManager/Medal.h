// The 28 medals, each a class named after the medal (CMedal::Create makes them by medal id). A
// mission offers three; each medal holds its descriptor in the medal data (id and value: a
// threshold, or the plane of the plane medals) and whether it was won. Evaluate sets the won
// flag from Check: a medal with a condition is won only when the condition holds at the
// mission's end, whatever a script awarded; a medal without one (the base's Check) keeps what a
// script awarded. Main thread.
#pragma once

#include <cstdint>

class CStatistics;
struct SMissionMedalEntry;
struct SProfile;

// What the medals are judged on at a mission's end: player 0's statistics and profile, the
// mission and the plane player 0 flew (EPlanes).
struct SMedalJudgement
{
    const CStatistics* m_pStatistics = nullptr;
    const SProfile* m_pProfile = nullptr;
    int32_t m_iMission = -1;
    int32_t m_iPlane = -1;
};

// The medals in id order.
#define SKARROW_MEDAL_LIST(X)                                                                                    \
    X(SILVER_COMBAT)                                                                                             \
    X(GOLD_COMBAT)                                                                                               \
    X(ORDNANCE_TORPEDO)                                                                                          \
    X(NAVAL_OPERATIONS)                                                                                          \
    X(COMBAT_EFFICIENCY)                                                                                         \
    X(ANTI_ARMOUR_SERVICE)                                                                                       \
    X(GUNNER_PIN)                                                                                                \
    X(SELFLESS_SERVICE)                                                                                          \
    X(BRITISH_VERSA_I)                                                                                           \
    X(BRITISH_VERSA_II)                                                                                          \
    X(SOVIET_VERSA_I)                                                                                            \
    X(SOVIET_VERSA_II)                                                                                           \
    X(AMERICAN_VERSA_I)                                                                                          \
    X(AMERICAN_VERSA_II)                                                                                         \
    X(AERIAL_COMBAT)                                                                                             \
    X(ANTI_BOMBER_SERVICE)                                                                                       \
    X(VIGILANCE_BADGE)                                                                                           \
    X(EXCELLENT_AERIAL)                                                                                          \
    X(ORDNANCE_ROCKETSA)                                                                                         \
    X(ORDNANCE_BOMBS)                                                                                            \
    X(TACTICAL_BADGE)                                                                                            \
    X(ANTIPODEAN_ACE)                                                                                            \
    X(PURSUIT_OF_EXCELLENCE)                                                                                     \
    X(OPERATIONAL_EFFICIENCY)                                                                                    \
    X(PERSEVERANCE_MEDAL)                                                                                        \
    X(EXPERIENCED_PILOT)                                                                                         \
    X(RECONNAISSANCE_PIN)                                                                                        \
    X(EXEPTIONAL_BRAVERY)

class CMedal
{
public:
#define SKARROW_MEDAL_ENUM(NAME) NAME,
    enum EMedal : int32_t
    {
        SKARROW_MEDAL_LIST(SKARROW_MEDAL_ENUM) MEDAL_COUNT
    };
#undef SKARROW_MEDAL_ENUM
    // The model group of a plane type (0 .. 48; 48 for anything outside the game's planes).
    static constexpr int32_t NO_MODEL_GROUP = 48;
    static int32_t GetModelGroup(int32_t iPlane);
    // The name of a medal id (spelled like its class); null outside 0 .. 27.
    static const char* GetMedalName(int32_t iId);
    // A new medal of the descriptor's id, or null when the id is outside 0 .. 27.
    static CMedal* Create(const SMissionMedalEntry* pDescriptor);

    explicit CMedal(const SMissionMedalEntry* pDescriptor) : m_pDescriptor(pDescriptor) {}
    virtual ~CMedal() = default;
    CMedal(const CMedal&) = delete;
    CMedal& operator=(const CMedal&) = delete;

    // Whether the medal is won at the mission's end; the base keeps what a script awarded.
    virtual bool Check(const SMedalJudgement& /*judgement*/) const { return m_bAchieved != 0; }
    void Evaluate(const SMedalJudgement& judgement) { m_bAchieved = Check(judgement) ? 1 : 0; }
    void SetAchieved() { m_bAchieved = 1; }
    bool IsAchieved() const { return m_bAchieved != 0; }
    int32_t GetId() const;
    int32_t GetValue() const;

private:
    uint8_t m_bAchieved = 0;
    const SMissionMedalEntry* m_pDescriptor; // the medal data's, not owned
};

#define SKARROW_SCRIPT_MEDAL(NAME)                                                                               \
    class NAME final : public CMedal                                                                             \
    {                                                                                                            \
    public:                                                                                                      \
        explicit NAME(const SMissionMedalEntry* pDescriptor) : CMedal(pDescriptor) {}                            \
    };
#define SKARROW_CONDITION_MEDAL(NAME)                                                                            \
    class NAME final : public CMedal                                                                             \
    {                                                                                                            \
    public:                                                                                                      \
        explicit NAME(const SMissionMedalEntry* pDescriptor) : CMedal(pDescriptor) {}                            \
        bool Check(const SMedalJudgement& judgement) const override;                                             \
    };

SKARROW_CONDITION_MEDAL(SILVER_COMBAT)
SKARROW_CONDITION_MEDAL(GOLD_COMBAT)
SKARROW_CONDITION_MEDAL(ORDNANCE_TORPEDO)
SKARROW_CONDITION_MEDAL(NAVAL_OPERATIONS)
SKARROW_SCRIPT_MEDAL(COMBAT_EFFICIENCY)
SKARROW_CONDITION_MEDAL(ANTI_ARMOUR_SERVICE)
SKARROW_CONDITION_MEDAL(GUNNER_PIN)
SKARROW_SCRIPT_MEDAL(SELFLESS_SERVICE)
SKARROW_CONDITION_MEDAL(BRITISH_VERSA_I)
SKARROW_CONDITION_MEDAL(BRITISH_VERSA_II)
SKARROW_CONDITION_MEDAL(SOVIET_VERSA_I)
SKARROW_CONDITION_MEDAL(SOVIET_VERSA_II)
SKARROW_CONDITION_MEDAL(AMERICAN_VERSA_I)
SKARROW_CONDITION_MEDAL(AMERICAN_VERSA_II)
SKARROW_CONDITION_MEDAL(AERIAL_COMBAT)
SKARROW_CONDITION_MEDAL(ANTI_BOMBER_SERVICE)
SKARROW_CONDITION_MEDAL(VIGILANCE_BADGE)
SKARROW_SCRIPT_MEDAL(EXCELLENT_AERIAL)
SKARROW_CONDITION_MEDAL(ORDNANCE_ROCKETSA)
SKARROW_CONDITION_MEDAL(ORDNANCE_BOMBS)
SKARROW_CONDITION_MEDAL(TACTICAL_BADGE)
SKARROW_CONDITION_MEDAL(ANTIPODEAN_ACE)
SKARROW_CONDITION_MEDAL(PURSUIT_OF_EXCELLENCE)
SKARROW_CONDITION_MEDAL(OPERATIONAL_EFFICIENCY)
SKARROW_CONDITION_MEDAL(PERSEVERANCE_MEDAL)
SKARROW_CONDITION_MEDAL(EXPERIENCED_PILOT)
SKARROW_SCRIPT_MEDAL(RECONNAISSANCE_PIN)
SKARROW_SCRIPT_MEDAL(EXEPTIONAL_BRAVERY)

#undef SKARROW_SCRIPT_MEDAL
#undef SKARROW_CONDITION_MEDAL
