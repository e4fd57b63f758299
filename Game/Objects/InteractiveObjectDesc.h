// The description an interactive object (anything that can be hit) starts from: name, health,
// kind, side and the flags every object of a mission carries. Configuration records hold one
// as the default of every object created from them, and an object copies it whole when it is
// created. Copying a description copies its name into a name of its own.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>
#include <cstring>
#include <memory>

class IInteractiveObjectsGroup;

// What an interactive object is.
enum EObjectType : int32_t
{
    EOT_PLANE = 0,
    EOT_SHIP = 1,
    EOT_VEHICLE = 2,
    EOT_BUILDING = 3,
    EOT_WAYPOINT = 4,
    EOT_AIRVEHICLE = 5,
    EOT_TURRET = 6,
    EOT_TRAIN = 7,
    EOT_PARATROOPER = 8,
    EOT_LANDINGPLACE = 9,
    EOT_RACEPOINT = 10,
    EOT_FRAGOBJECT = 11,
};

// The side an object fights on; two objects are on the same side when the values are equal.
enum EConflictSide : int32_t
{
    ECS_ALLIED = 0,
    ECS_ENEMY = 1,
    ECS_NEUTRAL = 2,
};

// The side of a side name by its first letter: 'A' allied, 'N' neutral, anything else
// (the empty or null text included) enemy.
inline EConflictSide GetConflictSide(const char* szSide)
{
    if (!szSide)
        return ECS_ENEMY;
    if (szSide[0] == 'A')
        return ECS_ALLIED;
    if (szSide[0] == 'N')
        return ECS_NEUTRAL;
    return ECS_ENEMY;
}

// A new narrow text (new[]), first followed by second; a null text counts as empty. The caller
// owns it and frees it with SafeDeleteString.
inline char* ConcatStrings(const char* szFirst, const char* szSecond)
{
    const size_t uFirst = szFirst ? std::strlen(szFirst) : 0;
    const size_t uSecond = szSecond ? std::strlen(szSecond) : 0;
    char* szResult = new char[uFirst + uSecond + 1];
    if (uFirst)
        std::memcpy(szResult, szFirst, uFirst);
    if (uSecond)
        std::memcpy(szResult + uFirst, szSecond, uSecond);
    szResult[uFirst + uSecond] = 0;
    return szResult;
}

// Frees a text made by ConcatStrings and sets the pointer to null.
inline void SafeDeleteString(char*& szText)
{
    delete[] szText;
    szText = nullptr;
}

struct SInteractiveObjectDesc
{
    SInteractiveObjectDesc() = default;
    SInteractiveObjectDesc(const SInteractiveObjectDesc& other) { *this = other; }
    SInteractiveObjectDesc& operator=(const SInteractiveObjectDesc& other)
    {
        if (this == &other)
            return *this;
        m_pName.reset(other.m_pName ? new OrvexString(*other.m_pName) : nullptr);
        m_fHitPoints = other.m_fHitPoints;
        m_fMaxHitPoints = other.m_fMaxHitPoints;
        m_bDestroyed = other.m_bDestroyed;
        m_bEnabled = other.m_bEnabled;
        m_eObjectType = other.m_eObjectType;
        m_iTypeIndex = other.m_iTypeIndex;
        m_iSceneValue = other.m_iSceneValue;
        m_fExplosionRange = other.m_fExplosionRange;
        m_fExplosionDamage = other.m_fExplosionDamage;
        m_uExplosionKind = other.m_uExplosionKind;
        m_iPlayer = other.m_iPlayer;
        m_uFlags = other.m_uFlags;
        m_uSavedFlags = other.m_uSavedFlags;
        m_pGroup = other.m_pGroup;
        m_eConflictSide = other.m_eConflictSide;
        m_bImmortal = other.m_bImmortal;
        m_bArmed = other.m_bArmed;
        m_bKillCamEnforced = other.m_bKillCamEnforced;
        m_bKillCamNotEnforced = other.m_bKillCamNotEnforced;
        return *this;
    }

    // Creates the name (empty) when there is none and returns it.
    OrvexString& MakeName()
    {
        if (!m_pName)
            m_pName.reset(new OrvexString);
        return *m_pName;
    }

    // Flag bits.
    static constexpr uint32_t FLAG_TARGETABLE = 0x1; // the object's HUD marker is shown
    static constexpr uint32_t FLAG_OBJECTIVE = 0x2;  // marked as a mission objective

    std::unique_ptr<OrvexString> m_pName;      // the object's name; none in the game's records
    float m_fHitPoints = 50.0f;                // current total hit points
    float m_fMaxHitPoints = 50.0f;             // the denominator of every hit-point ratio
    bool m_bDestroyed = false;
    bool m_bEnabled = true;                    // takes part in the mission
    int32_t m_eObjectType = EOT_PLANE;         // EObjectType
    int32_t m_iTypeIndex = 0;                  // the record index of the object's type in its kind
    int32_t m_iSceneValue = 0;                 // a value from the scene file
    float m_fExplosionRange = 0.0f;            // of the explosion the object's destruction starts
    float m_fExplosionDamage = 0.0f;
    uint8_t m_uExplosionKind = 0;
    int32_t m_iPlayer = 0;                     // the human player controlling it; 0 for the AI
    uint32_t m_uFlags = FLAG_TARGETABLE;
    uint32_t m_uSavedFlags = 0;                // the flags kept while the object is disabled
    IInteractiveObjectsGroup* m_pGroup = nullptr; // the innermost group, not owned
    int32_t m_eConflictSide = ECS_ENEMY;       // EConflictSide
    bool m_bImmortal = false;
    bool m_bArmed = true;                      // its weapons may fire
    bool m_bKillCamEnforced = false;           // destroying it always starts the kill camera
    bool m_bKillCamNotEnforced = false;        // the negation of the above once enforced
};
