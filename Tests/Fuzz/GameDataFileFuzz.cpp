// The game-data file: CGlobalData::LoadFromBinaryStream on a file made from the input. The first
// byte picks where the input goes: below 0x80, the input (after that byte) is the whole file;
// otherwise it is laid over a sound file of defaults from the start of one of its blocks (the
// byte's value picks the block), and the second byte's lowest bit says whether the file ends
// where the input ends. So short inputs reach every block. A file that is read must write back
// to bytes that read again to the same bytes.
//
// Everything stays in memory and nothing is copied per input: the reader takes the file through
// a stream over the pieces it is made of (defaults before the input, the input, defaults after
// it), and the written bytes go to one stream kept for the process. A file that writes back to
// its own bytes has read again to the same record by construction, so only a file written back
// differently is read a second time.
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// A read-only stream over up to three pieces of memory laid end to end; reading past the end
// gives the bytes left and sets error 1, as the memory stream does.
class CPiecesInStream : public CIStream
{
public:
    void SetPieces(const uint8_t* pFirst, size_t uFirst, const uint8_t* pSecond, size_t uSecond, const uint8_t* pThird,
                   size_t uThird)
    {
        m_aPieces[0] = {pFirst, uFirst};
        m_aPieces[1] = {pSecond, uSecond};
        m_aPieces[2] = {pThird, uThird};
        m_uSize = uFirst + uSecond + uThird;
        m_uPosition = 0;
        m_iError = STREAM_ERROR_NONE;
    }

    bool HasError() const override { return m_iError != STREAM_ERROR_NONE; }
    int32_t GetError() const override { return m_iError; }
    void ResetError() override { m_iError = STREAM_ERROR_NONE; }
    bool IsOpened() const override { return true; }
    void Close() override {}
    int32_t GetPostion() override { return static_cast<int32_t>(m_uPosition); }
    void Seek(int32_t iPosition) override { m_uPosition = std::min(static_cast<size_t>(std::max(iPosition, 0)), m_uSize); }
    void SeekBegin() override { m_uPosition = 0; }
    void SeekEnd() override { m_uPosition = m_uSize; }
    bool IsEof() override { return m_uPosition >= m_uSize; }
    void Flush() override {}

    CIStream& Read(void* pBuffer, int32_t iCount) override
    {
        size_t uWanted = iCount > 0 ? static_cast<size_t>(iCount) : 0;
        uint8_t* pOut = static_cast<uint8_t*>(pBuffer);
        size_t uStart = 0;
        for (const SPiece& piece : m_aPieces)
        {
            if (uWanted > 0 && m_uPosition < uStart + piece.m_uSize)
            {
                const size_t uOffset = m_uPosition - uStart;
                const size_t uTaken = std::min(uWanted, piece.m_uSize - uOffset);
                std::memcpy(pOut, piece.m_pBytes + uOffset, uTaken);
                pOut += uTaken;
                uWanted -= uTaken;
                m_uPosition += uTaken;
            }
            uStart += piece.m_uSize;
        }
        if (uWanted > 0)
            m_iError = STREAM_ERROR_END_OF_FILE;
        return *this;
    }

private:
    struct SPiece
    {
        const uint8_t* m_pBytes = nullptr;
        size_t m_uSize = 0;
    };
    SPiece m_aPieces[3];
    size_t m_uSize = 0;
    size_t m_uPosition = 0;
    int32_t m_iError = STREAM_ERROR_NONE;
};

std::vector<uint8_t> s_vDefaults;
std::vector<size_t> s_vBlockStarts;
CPiecesInStream s_Input;
std::unique_ptr<COMemoryStream> s_pWritten;

// The record's bytes, in the stream kept for the process.
void Encode(const CGlobalData& data)
{
    s_pWritten->SeekBegin();
    s_pWritten->SetSize(0);
    SKARROW_FUZZ_CHECK(data.WriteBinary(*s_pWritten));
}

bool WrittenEquals(const uint8_t* pBytes, size_t uSize)
{
    return static_cast<size_t>(s_pWritten->GetSize()) == uSize && (uSize == 0 || std::memcmp(s_pWritten->GetBuffer(), pBytes, uSize) == 0);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    s_pWritten.reset(new COMemoryStream(2 * 1024 * 1024, 1.5f));
    std::unique_ptr<CGlobalData> pDefaults(new CGlobalData);
    pDefaults->m_survivalData.m_iWavesCount = 1;
    pDefaults->m_survivalData.m_aLists[0].PushBack(SSurvivalWave{0, 8, 2});
    Encode(*pDefaults);
    s_vDefaults.assign(s_pWritten->GetBuffer(), s_pWritten->GetBuffer() + s_pWritten->GetSize());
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
    // The file: [defaults before the input][the input][defaults after it, unless it ends there].
    size_t uBefore = 0, uAfterStart = 0, uAfter = 0;
    const uint8_t* pInput = pData + 1;
    size_t uInput = uSize - 1;
    if (pData[0] >= 0x80)
    {
        if (uSize < 2)
            return 0;
        uBefore = s_vBlockStarts[pData[0] % s_vBlockStarts.size()];
        pInput = pData + 2;
        uInput = std::min(uSize - 2, s_vDefaults.size() - uBefore);
        uAfterStart = uBefore + uInput;
        uAfter = (pData[1] & 1) ? 0 : s_vDefaults.size() - uAfterStart;
    }
    s_Input.SetPieces(s_vDefaults.data(), uBefore, pInput, uInput, s_vDefaults.data() + uAfterStart, uAfter);

    std::unique_ptr<CGlobalData> pRead(new CGlobalData);
    if (!pRead->LoadFromBinaryStream(s_Input, 2, "fuzz.bin"))
        return 0;
    Encode(*pRead);
    pRead.reset();
    // Written back to the very bytes read: reading them again gives the same record.
    if (static_cast<size_t>(s_pWritten->GetSize()) == uBefore + uInput + uAfter)
    {
        const uint8_t* pWritten = s_pWritten->GetBuffer();
        if ((uBefore == 0 || std::memcmp(pWritten, s_vDefaults.data(), uBefore) == 0) &&
            (uInput == 0 || std::memcmp(pWritten + uBefore, pInput, uInput) == 0) &&
            (uAfter == 0 || std::memcmp(pWritten + uBefore + uInput, s_vDefaults.data() + uAfterStart, uAfter) == 0))
            return 0;
    }
    const std::vector<uint8_t> vWritten(s_pWritten->GetBuffer(), s_pWritten->GetBuffer() + s_pWritten->GetSize());
    s_Input.SetPieces(vWritten.data(), vWritten.size(), nullptr, 0, nullptr, 0);
    std::unique_ptr<CGlobalData> pAgain(new CGlobalData);
    SKARROW_FUZZ_CHECK(pAgain->LoadFromBinaryStream(s_Input, 2, "fuzz.bin"));
    Encode(*pAgain);
    SKARROW_FUZZ_CHECK(WrittenEquals(vWritten.data(), vWritten.size()));
    return 0;
}
