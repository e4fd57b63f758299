// The game-data file: CGlobalData::LoadFromBinaryStream on a file made from the input. The first
// byte picks where the input goes: below 0x80, the input (after that byte) is the whole file;
// otherwise it is laid over a sound file of defaults from the start of one of its blocks (the
// byte's value picks the block), and the second byte's lowest bit says whether the file ends
// where the input ends. So short inputs reach every block. A file that is read must write back
// to bytes that read again to the same bytes.
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
std::vector<uint8_t> Encode(const CGlobalData& data)
{
    COMemoryStream stream(1024 * 1024, 1.5f);
    data.WriteBinary(stream);
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

std::unique_ptr<CGlobalData> Load(const std::vector<uint8_t>& vBytes, bool& bRead)
{
    CIOMemoryStream stream(static_cast<uint32_t>(vBytes.size()) + 1, 1.5f);
    if (!vBytes.empty())
        stream.Write(vBytes.data(), static_cast<int32_t>(vBytes.size()));
    stream.SeekBegin();
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    bRead = pData->LoadFromBinaryStream(stream, 2, "fuzz.bin");
    return pData;
}

std::vector<uint8_t> s_vDefaults;
std::vector<size_t> s_vBlockStarts;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    std::unique_ptr<CGlobalData> pDefaults(new CGlobalData);
    pDefaults->m_survivalData.m_iWavesCount = 1;
    pDefaults->m_survivalData.m_aLists[0].PushBack(SSurvivalWave{0, 8, 2});
    s_vDefaults = Encode(*pDefaults);
    // The blocks' starts, counted back from the end over the fixed sizes: post-processing,
    // survival waves, kill cameras, physics, ratings, medals, gallery, kill scores, carriages,
    // air and ground vehicles, ships, buildings; then the particle count (empty), the skills
    // and the turrets; the scenes start the file.
    const size_t aTail[] = {39 * 672, 4 + 9 * 4 + 12, 45, 1604, 2916, 61880, 4348, 240, 43404, 43364, 260164, 227604,
                            94404, 4, 1840, 920, 72576};
    size_t uStart = s_vDefaults.size();
    s_vBlockStarts.push_back(0);
    for (size_t uSize : aTail)
    {
        uStart -= uSize;
        s_vBlockStarts.push_back(uStart);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    if (uSize == 0)
        return 0;
    std::vector<uint8_t> vFile;
    if (pData[0] < 0x80)
        vFile.assign(pData + 1, pData + uSize);
    else
    {
        if (uSize < 2)
            return 0;
        const size_t uStart = s_vBlockStarts[pData[0] % s_vBlockStarts.size()];
        vFile = s_vDefaults;
        const size_t uCount = std::min(uSize - 2, vFile.size() - uStart);
        std::memcpy(vFile.data() + uStart, pData + 2, uCount);
        if (pData[1] & 1)
            vFile.resize(uStart + uCount);
    }
    bool bRead = false;
    std::unique_ptr<CGlobalData> pRead = Load(vFile, bRead);
    if (!bRead)
        return 0;
    const std::vector<uint8_t> vWritten = Encode(*pRead);
    bool bAgain = false;
    std::unique_ptr<CGlobalData> pAgain = Load(vWritten, bAgain);
    SKARROW_FUZZ_CHECK(bAgain);
    SKARROW_FUZZ_CHECK(Encode(*pAgain) == vWritten);
    return 0;
}
