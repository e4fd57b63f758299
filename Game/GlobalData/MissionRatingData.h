// Star ratings of the missions: for each scene, the scores needed for one to five stars on each
// difficulty; a mission score becomes a star index 0 (one star) .. 4 (five stars) on the
// current difficulty. Loaded from the game-data file as one 2,916-byte image; its XML source
// "XML/MissionRatingConfig.xml" is read on first use only when the file's block was never read.
#pragma once

#include "Game/GlobalData/DifficultySource.h"
#include "Game/GlobalData/GDString.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/RecordImageReader.h"

#include <cstddef>
#include <cstdint>

class CIStream;
class COStream;
class TiXmlElement;

struct CMissionRatingDescriptor
{
    static constexpr size_t IMAGE_SIZE = 68;
    static constexpr int STARS_COUNT = 5;

    int32_t m_iStars = -1; // of the last rating asked for
    int32_t m_iScore = 0;  // of the last rating asked for
    int32_t m_aiThresholds[STARS_COUNT][DIFFICULTIES_COUNT] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1},
                                                               {-1, -1, -1}, {-1, -1, -1}};

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        image.Int(0, m_iStars);
        image.Int(4, m_iScore);
        for (size_t s = 0; s < STARS_COUNT; ++s)
            for (size_t d = 0; d < DIFFICULTIES_COUNT; ++d)
                image.Int(8 + (s * DIFFICULTIES_COUNT + d) * 4, m_aiThresholds[s][d]);
    }
};

class CMissionRatingData
{
public:
    static constexpr size_t IMAGE_SIZE = 2916;
    static constexpr const char* RECORD_NAME = "CMissionRatingData";
    static constexpr int32_t XML_MISSIONS_COUNT = 30;

    CMissionRatingData();

    bool ReadBinary(CIStream& stream, const char* szSource = GAME_DATA_FILE_NAME);
    void WriteBinary(COStream& stream) const;

    bool InitializeRatingMissions();
    void ReadXml(const TiXmlElement* pRoot);
    void EnsureInitialized();
    bool IsLoaded() const { return m_bLoaded; }

    // The scene's descriptor holding the rating of the score on the current difficulty. A scene
    // outside 0..38 is reported and gets null.
    CMissionRatingDescriptor* GetRating(int32_t iScene, int32_t iScore, float fUnused = 0.0f);
    // The threshold of star 0..4 on the current difficulty; -1 (reported) outside the tables.
    int32_t GetRatingThreshold(int32_t iScene, int32_t iStar);

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        image.String(0, m_sFileName);
        for (size_t i = 0; i < SCENE_CONFIG_COUNT; ++i)
            image.Record(264 + i * CMissionRatingDescriptor::IMAGE_SIZE, m_aMissions[i]);
    }

    TGDString<256> m_sFileName;
    CMissionRatingDescriptor m_aMissions[SCENE_CONFIG_COUNT];

private:
    bool m_bLoaded = false;
};
