/*
 * Keeps the seven blocks as one flat 672-byte image (7 * 96) that is read and written whole.
 * ReadBinary replaces the image only once all its bytes were obtained, then switches on the
 * ace-mode depth of field at quality level 2. WriteBinary hands on the image with that change in
 * it.
 */
#include "Game/GlobalData/PostProcessData.h"

#include "OrvexEngine/Interface/Useful/IO/Stream.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstring>
#include <vector>

namespace
{
constexpr size_t TINT_ALPHA_OFFSET = 63;
constexpr size_t ALLOW_LERP_OFFSET = 28;
constexpr int32_t HIGH_QUALITY_LEVEL = 2;
} // namespace

CPostProcessData::CPostProcessData()
{
    for (int i = 0; i < BLOCKS_COUNT; ++i)
    {
        // Block 2, for example, gets these two bytes at 2 * 96 + 28 = 220 and 2 * 96 + 63 = 255.
        m_aBlocks[static_cast<size_t>(i) * BLOCK_SIZE + ALLOW_LERP_OFFSET] = 1;
        m_aBlocks[static_cast<size_t>(i) * BLOCK_SIZE + TINT_ALPHA_OFFSET] = 255;
    }
}

bool CPostProcessData::ReadBinary(CIStream& stream, int32_t iQualityLevel, const char* szSource)
{
    std::vector<uint8_t> vCopy;
    const uint8_t* pImage = TakeImageBytes(stream, IMAGE_SIZE, vCopy, "CPostProcessData", szSource);
    if (!pImage)
        return false;
    std::memcpy(m_aBlocks, pImage, IMAGE_SIZE);
    if (iQualityLevel == HIGH_QUALITY_LEVEL)
        m_aBlocks[ACE_MODE_BLOCK * BLOCK_SIZE + DOF_ENABLED_OFFSET] = 1;
    m_bLoaded = true;
    return true;
}

void CPostProcessData::WriteBinary(COStream& stream) const { WriteImageBytes(stream, m_aBlocks, IMAGE_SIZE); }
