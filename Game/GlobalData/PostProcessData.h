// The post-processing settings of one scene for seven situations (kill camera, cinematic,
// death, pause, player hit, sun glare, ace mode), each a 96-byte block of depth of field, tone
// mapping and glow values kept as the game-data file stores them. The global game data holds
// one per scene 0..38, filled from the game-data file.
#pragma once

#include "Game/GlobalData/RecordImageReader.h"

#include <cstddef>
#include <cstdint>

class CIStream;
class COStream;

class CPostProcessData
{
public:
    static constexpr size_t IMAGE_SIZE = 672;
    static constexpr size_t BLOCK_SIZE = 96;
    static constexpr int BLOCKS_COUNT = 7;
    static constexpr int ACE_MODE_BLOCK = 6;
    static constexpr size_t DOF_ENABLED_OFFSET = 40;

    CPostProcessData();
    virtual ~CPostProcessData() = default;

    // Reads the seven blocks and marks the record loaded; with display quality level 2 (Config.xml)
    // the ace-mode block's depth of field is switched on. False (reported) when the data ends
    // first, the record then unchanged.
    bool ReadBinary(CIStream& stream, int32_t iQualityLevel, const char* szSource = GAME_DATA_FILE_NAME);
    void WriteBinary(COStream& stream) const;
    // The scene's own settings file: not read in this build (reported), the record unchanged.
    bool LoadData(const char* szFileName);

    bool IsLoaded() const { return m_bLoaded; }
    const uint8_t* GetBlock(int iBlock) const { return m_aBlocks + static_cast<size_t>(iBlock) * BLOCK_SIZE; }

    uint8_t m_aBlocks[IMAGE_SIZE] = {};
    bool m_bLoaded = false;
};
