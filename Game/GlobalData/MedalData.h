// The game's 28 medals (identifier and localisation keys of name and descriptions) and, for each
// scene, the up to three medals its mission can award with their parameters (a count, a target
// name) that the medal manager interprets. Loaded from the game-data file as one 61,880-byte
// image; its XML source "XML/MedalData.xml" is read on first use only when the file's block was
// never read.
#pragma once

#include "Game/GlobalData/GDString.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/RecordImageReader.h"
#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"

#include <cstddef>
#include <cstdint>

class CIStream;
class COStream;
class TiXmlElement;

struct SMedalDesc
{
    static constexpr size_t IMAGE_SIZE = 1060;

    int32_t m_iId = -1; // vn_id; -1 when the XML gives none
    TGDString<256> m_sFriendlyName;
    TGDString<256> m_sNameLockitId;
    TGDString<256> m_sDescriptionLockitId;
    TGDString<256> m_sLongDescriptionLockitId;

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        image.Int(0, m_iId);
        image.String(4, m_sFriendlyName);
        image.String(268, m_sNameLockitId);
        image.String(532, m_sDescriptionLockitId);
        image.String(796, m_sLongDescriptionLockitId);
    }
};

struct SMissionMedalEntry
{
    static constexpr size_t IMAGE_SIZE = 272;

    int32_t m_iMedalId = 0;
    int32_t m_iNumberParameter = -1;
    TGDString<256> m_sStringParameter;

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        image.Int(0, m_iMedalId);
        image.Int(4, m_iNumberParameter);
        image.String(8, m_sStringParameter);
    }
};

struct SMissionMedalDesc
{
    static constexpr size_t IMAGE_SIZE = 816;
    static constexpr int ENTRIES_COUNT = 3;

    SMissionMedalEntry m_aEntries[ENTRIES_COUNT];

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        for (size_t i = 0; i < ENTRIES_COUNT; ++i)
            image.Record(i * SMissionMedalEntry::IMAGE_SIZE, m_aEntries[i]);
    }
};

class CMedalData
{
public:
    static constexpr size_t IMAGE_SIZE = 61880;
    static constexpr const char* RECORD_NAME = "CMedalData";
    static constexpr int32_t MEDALS_COUNT = 28;
    static constexpr int32_t XML_MISSIONS_COUNT = 30;
    static constexpr int NAME_BUCKETS = 56;

    CMedalData();
    CMedalData(const CMedalData&) = delete;
    CMedalData& operator=(const CMedalData&) = delete;

    // Reads the image, marks the data loaded and fills the name table; false (reported) when the
    // data is short or damaged, the medals then unchanged.
    bool ReadBinary(CIStream& stream, const char* szSource = GAME_DATA_FILE_NAME);
    void WriteBinary(COStream& stream) const;

    // Reads the XML source named by the file name; false (reported) when it cannot be read.
    bool Initialize();
    void ReadXml(const TiXmlElement* pRoot);

    // Each loads the XML source first when nothing was loaded yet. A number outside the table is
    // reported and gets its first entry.
    const SMedalDesc* GetMedalDesc(int32_t iMedal);
    const SMissionMedalDesc* GetMissionMedalDesc(int32_t iScene);
    int32_t GetMedalMissionCount(int32_t iMedal);
    void EnsureLoaded();
    bool IsLoaded() const { return m_bLoaded; }

    // The identifier of the medal with that friendly name; -1 (reported) when there is none.
    // Does not load.
    int32_t GetMedalIndexByName(const char* szFriendlyName) const;

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        image.String(0, m_sFileName);
        for (size_t i = 0; i < MEDALS_COUNT; ++i)
            image.Record(264 + i * SMedalDesc::IMAGE_SIZE, m_aMedals[i]);
        for (size_t i = 0; i < SCENE_CONFIG_COUNT; ++i)
            image.Record(29944 + i * SMissionMedalDesc::IMAGE_SIZE, m_aMissions[i]);
        for (size_t i = 0; i < MEDALS_COUNT; ++i)
            image.Int(61768 + i * 4, m_aiMissionCounts[i]);
    }

    TGDString<256> m_sFileName;
    SMedalDesc m_aMedals[MEDALS_COUNT];
    SMissionMedalDesc m_aMissions[SCENE_CONFIG_COUNT];
    int32_t m_aiMissionCounts[MEDALS_COUNT] = {};

private:
    void RebuildNames();
    void LoadOnFirstUse();

    OrvexHashTable<int32_t, CStringHashtableKey> m_Names{NAME_BUCKETS};
    int32_t m_aiMedalIndex[MEDALS_COUNT] = {}; // the name table's values: medal numbers
    bool m_bLoaded = false;
};
