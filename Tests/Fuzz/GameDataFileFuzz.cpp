// The game-data file: CGlobalData::LoadFromBinaryStream on a file made from the input. An input
// is the whole file (the build's GlobalData_WIN32.bin seeds it as it stands), unless it starts
// with "OVER": then byte 4 picks the base file (bit 0: the build's file when it was found, else
// a file of defaults) and whether the file ends where the input ends (bit 1), bytes 5 and 6
// (little-endian) pick where in the base the rest of the input is laid, and the rest is laid
// there. The places are those where the reader starts a read when it reads the base (every field
// of the stream-encoded records, every block of images), spread over the 16-bit range in file
// order; so short inputs reach every field of every block of a real file. A file that is read
// must write back to bytes that read again to the same bytes.
//
// One input is cheap: nothing is copied per input (the reader takes the file through a stream
// over the pieces it is made of: the base before the input, the input, the base after it), the
// records read into live in storage kept for the process (a record of 1.2 MB made in fresh
// memory per input cost more than the read itself), the written bytes go to streams kept for
// the process, and a file that writes back to its own bytes has read again to the same record
// by construction, so only a file written back differently is read a second time. What is left
// is the reader's own cost: under the sanitizers a whole read of the build's file takes tens of
// milliseconds, most of it making and freeing the records (a record of the game data allocates
// about 4 MB in thousands of blocks) and decoding the stream-encoded records field by field.
// AddressSanitizer's quarantine is held at 64 MB for this target (as ClusterFuzz holds it): with
// its default 256 MB, every input's megabytes of blocks came from memory not touched for a long
// time, and page faults took more than the read. Nor does it fill each new block with a pattern
// (a quarter of the time went to that fill; a read of memory never written is not what
// AddressSanitizer finds in any case).
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

namespace
{
// The largest input: the build's file (about 1 MB) whole, and room for longer particle lists.
constexpr size_t GAME_DATA_FUZZ_MAX_INPUT = 2 * 1024 * 1024;
constexpr char OVERLAY_MARK[4] = {'O', 'V', 'E', 'R'};
constexpr size_t OVERLAY_HEADER = 7;

// A read-only stream over up to three pieces of memory laid end to end; reading past the end
// gives the bytes left and sets error 1, as the memory stream does. It can note where each read
// starts.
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
    // Each read's start is added to the list (null: no more).
    void NoteReadStarts(std::vector<size_t>* pStarts) { m_pReadStarts = pStarts; }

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
        if (m_pReadStarts && (m_pReadStarts->empty() || m_pReadStarts->back() != m_uPosition))
            m_pReadStarts->push_back(m_uPosition);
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
    std::vector<size_t>* m_pReadStarts = nullptr;
};

// A file the overlay is laid on, and where the reader starts its reads in it.
struct SGameDataBase
{
    std::vector<uint8_t> m_vBytes;
    std::vector<size_t> m_vReadStarts;
};

// Storage for one record, made fresh in the same memory for each read.
class CRecordSlot
{
public:
    CGlobalData& Make()
    {
        Free();
        m_pRecord = new (m_pStorage.get()) CGlobalData;
        return *m_pRecord;
    }
    void Free()
    {
        if (m_pRecord)
            m_pRecord->~CGlobalData();
        m_pRecord = nullptr;
    }

private:
    std::unique_ptr<unsigned char[]> m_pStorage{new unsigned char[sizeof(CGlobalData)]};
    CGlobalData* m_pRecord = nullptr;
};
static_assert(alignof(CGlobalData) <= alignof(std::max_align_t), "the slot's storage is aligned for the record");

SGameDataBase s_aBases[2]; // 0: defaults, 1: the build's file (or defaults again)
CPiecesInStream s_Input;
std::unique_ptr<COMemoryStream> s_pWritten;
std::unique_ptr<COMemoryStream> s_pWrittenAgain;
std::unique_ptr<CRecordSlot> s_pSlot;

// The record's bytes, in a stream kept for the process.
void Encode(const CGlobalData& data, COMemoryStream& stream)
{
    stream.SeekBegin();
    stream.SetSize(0);
    SKARROW_FUZZ_CHECK(data.WriteBinary(stream));
}

// Reads the base through the pieces stream, noting where each read starts; the base must read.
void NoteReadStarts(SGameDataBase& base)
{
    s_Input.SetPieces(base.m_vBytes.data(), base.m_vBytes.size(), nullptr, 0, nullptr, 0);
    s_Input.NoteReadStarts(&base.m_vReadStarts);
    if (!s_pSlot->Make().LoadFromBinaryStream(s_Input, 2, "base.bin"))
        SkarrowFuzz::Fail("a base of the overlays does not read");
    s_Input.NoteReadStarts(nullptr);
    s_pSlot->Free();
    base.m_vReadStarts.erase(std::unique(base.m_vReadStarts.begin(), base.m_vReadStarts.end()),
                             base.m_vReadStarts.end());
}

// The build's game-data file, or nothing when it is not there.
std::vector<uint8_t> ReadBuiltFile()
{
#ifdef SKARROW_GAME_DATA_FILE
    std::ifstream file(SKARROW_GAME_DATA_FILE, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
#else
    return {};
#endif
}
} // namespace

// Read by AddressSanitizer at start; ASAN_OPTIONS in the environment still overrides it.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64:max_malloc_fill_size=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    s_pWritten.reset(new COMemoryStream(2 * 1024 * 1024, 1.5f));
    s_pWrittenAgain.reset(new COMemoryStream(2 * 1024 * 1024, 1.5f));
    s_pSlot.reset(new CRecordSlot);
    {
        CGlobalData& defaults = s_pSlot->Make();
        defaults.m_survivalData.m_iWavesCount = 1;
        defaults.m_survivalData.m_aLists[0].PushBack(SSurvivalWave{0, 8, 2});
        Encode(defaults, *s_pWritten);
        s_pSlot->Free();
    }
    s_aBases[0].m_vBytes.assign(s_pWritten->GetBuffer(), s_pWritten->GetBuffer() + s_pWritten->GetSize());
    s_aBases[1].m_vBytes = ReadBuiltFile();
    if (s_aBases[1].m_vBytes.empty())
        s_aBases[1].m_vBytes = s_aBases[0].m_vBytes;
    for (SGameDataBase& base : s_aBases)
        NoteReadStarts(base);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > GAME_DATA_FUZZ_MAX_INPUT)
        return -1;
    // The file: [the base before the input][the input][the base after it, unless it ends there].
    const uint8_t* pBase = nullptr;
    size_t uBefore = 0, uAfterStart = 0, uAfter = 0;
    const uint8_t* pInput = pData;
    size_t uInput = uSize;
    if (uSize >= OVERLAY_HEADER && std::memcmp(pData, OVERLAY_MARK, sizeof(OVERLAY_MARK)) == 0)
    {
        const SGameDataBase& base = s_aBases[pData[4] & 1];
        const size_t uPlace = static_cast<size_t>(pData[5]) | static_cast<size_t>(pData[6]) << 8;
        pBase = base.m_vBytes.data();
        uBefore = base.m_vReadStarts[uPlace * base.m_vReadStarts.size() / 65536];
        pInput = pData + OVERLAY_HEADER;
        uInput = std::min(uSize - OVERLAY_HEADER, base.m_vBytes.size() - uBefore);
        uAfterStart = uBefore + uInput;
        uAfter = (pData[4] & 2) ? 0 : base.m_vBytes.size() - uAfterStart;
    }
    s_Input.SetPieces(pBase, uBefore, pInput, uInput, pBase + uAfterStart, uAfter);

    CGlobalData& read = s_pSlot->Make();
    const bool bRead = read.LoadFromBinaryStream(s_Input, 2, "fuzz.bin");
    if (bRead)
        Encode(read, *s_pWritten);
    s_pSlot->Free();
    if (!bRead)
        return 0;
    // Written back to the very bytes read: reading them again gives the same record.
    if (static_cast<size_t>(s_pWritten->GetSize()) == uBefore + uInput + uAfter)
    {
        const uint8_t* pWritten = s_pWritten->GetBuffer();
        if ((uBefore == 0 || std::memcmp(pWritten, pBase, uBefore) == 0) &&
            (uInput == 0 || std::memcmp(pWritten + uBefore, pInput, uInput) == 0) &&
            (uAfter == 0 || std::memcmp(pWritten + uBefore + uInput, pBase + uAfterStart, uAfter) == 0))
            return 0;
    }
    const size_t uWritten = static_cast<size_t>(s_pWritten->GetSize());
    s_Input.SetPieces(s_pWritten->GetBuffer(), uWritten, nullptr, 0, nullptr, 0);
    CGlobalData& again = s_pSlot->Make();
    SKARROW_FUZZ_CHECK(again.LoadFromBinaryStream(s_Input, 2, "fuzz.bin"));
    Encode(again, *s_pWrittenAgain);
    s_pSlot->Free();
    SKARROW_FUZZ_CHECK(static_cast<size_t>(s_pWrittenAgain->GetSize()) == uWritten &&
                       std::memcmp(s_pWrittenAgain->GetBuffer(), s_pWritten->GetBuffer(), uWritten) == 0);
    return 0;
}
