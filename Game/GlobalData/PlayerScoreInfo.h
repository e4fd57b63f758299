// The points a player earns for destroying an object with a kind of weapon, per difficulty.
// The table is filled from the game-data file; its XML source "XML/PlayerKillScoreInfo.xml" is
// read only when a score is asked for before the table was filled. A destroyed aircraft's own
// kill score (its plane record's) is added by the caller.
#pragma once

#include "Game/GlobalData/DifficultySource.h"
#include "Game/GlobalData/RecordImageReader.h"

#include <cstddef>
#include <cstdint>

class CIStream;
class COStream;
class TiXmlElement;

struct SPlayerScoreInfo
{
    static constexpr const char* RECORD_NAME = "SPlayerScoreInfo";
    static constexpr const char* XML_FILE_NAME = "XML/PlayerKillScoreInfo.xml";

    // The kinds of destroyed objects.
    enum EObjectKind
    {
        KIND_PLANE = 0,
        KIND_SHIP,
        KIND_VEHICLE,
        KIND_BUILDING,
        KIND_TRAIN,
        OBJECT_KINDS_COUNT
    };
    // The kinds of weapons, in the table's column order.
    enum EWeaponColumn
    {
        COLUMN_MACHINEGUN = 0,
        COLUMN_ROCKET,
        COLUMN_BOMB,
        COLUMN_TORPEDO,
        WEAPON_COLUMNS_COUNT
    };

    // points: no score of the table (nor a plane record's own kill score) lies further from 0;
    // with it a kill's points, and a chain of kills, stay far inside the score's 32 bits
    static constexpr float MAX_KILL_SCORE = 1000000.0f;

    // bytes of the scores in the game-data file: every real, difficulty outermost, then the
    // object kind, then the weapon column
    static constexpr size_t BINARY_SIZE =
        static_cast<size_t>(DIFFICULTIES_COUNT) * OBJECT_KINDS_COUNT * WEAPON_COLUMNS_COUNT * 4;

    bool m_bFilled = false;
    float m_afScores[DIFFICULTIES_COUNT][OBJECT_KINDS_COUNT][WEAPON_COLUMNS_COUNT] = {};

    // Reads the scores and marks the table filled; false (reported) when the data ends first,
    // the table then unchanged. A score beyond MAX_KILL_SCORE either way is held at it and one
    // that is not a number is 0, each with a bad-input line of szSource.
    bool ReadBinary(CIStream& stream, const char* szSource = GAME_DATA_FILE_NAME);
    bool WriteBinary(COStream& stream) const;

    // Fills the scores from "XML/PlayerKillScoreInfo.xml" found through the engine's data
    // roots; when the document cannot be loaded (reported) the scores keep their values.
    void Initialize();
    // Fills the scores from a "PlayerKillScoreInfo" element: the d-th "ScoreInfo" child holds
    // difficulty d; a missing element or attribute gives 0, a score beyond MAX_KILL_SCORE
    // either way is reported and held at it.
    void ReadXml(const TiXmlElement* pRoot);

    // The points for the current difficulty. The first call on a table not yet filled reads
    // the XML source once (whether that succeeds or not). A kind or column outside the table is
    // reported and scores 0.
    float GetScore(int32_t iObjectKind, int32_t iWeaponColumn);

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        for (auto& aKinds : m_afScores)
            for (auto& aColumns : aKinds)
                for (float& fScore : aColumns)
                    archive.Real(fScore);
    }
};
