// Memory streams and the typed extraction operators, the layer every saved record is read
// through. The input is both the stream's data and a program: each input byte in turn chooses
// an operation (an extraction of each kind, seeks to positions taken from the data, raw reads
// and writes, size changes, error resets) on a stream that holds the whole input. Promises:
// position within 0 .. size within the block, no read or write outside the block, a target
// left as it was by an extraction on a stream in error (a string emptied), and a string never
// longer than the data it came from.
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Operations one input runs at most.
constexpr size_t MAX_OPERATIONS = 512;

// The program's cursor over the input: operation codes and their arguments.
class CProgram
{
public:
    CProgram(const uint8_t* pData, size_t uSize) : m_pData(pData), m_uSize(uSize) {}
    bool AtEnd() const { return m_uNext >= m_uSize; }
    uint8_t Byte() { return m_uNext < m_uSize ? m_pData[m_uNext++] : 0; }
    int32_t Int32()
    {
        uint32_t uValue = 0;
        for (int i = 0; i < 4; ++i)
            uValue |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(uValue);
    }

private:
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uNext = 0;
};

// An extraction of a numeric value: unchanged target when the stream was in error before.
template <class T>
void Extract(CIOMemoryStream& stream, T sentinel)
{
    const bool bErrorBefore = stream.HasError();
    T value = sentinel;
    stream >> value;
    if (bErrorBefore)
        SKARROW_FUZZ_CHECK(std::memcmp(&value, &sentinel, sizeof(T)) == 0);
}

void CheckInvariants(CIOMemoryStream& stream)
{
    SKARROW_FUZZ_CHECK(stream.GetPostion() >= 0);
    SKARROW_FUZZ_CHECK(stream.GetPostion() <= stream.GetSize());
    SKARROW_FUZZ_CHECK(static_cast<uint32_t>(stream.GetSize()) <= stream.GetCapacity());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;

    // A small first block and a factor that rounds down make the block grow in odd steps.
    CIOMemoryStream stream(uSize % 7, 1.3f);
    stream.Write(pData, static_cast<int32_t>(uSize));
    SKARROW_FUZZ_CHECK(!stream.HasError());
    SKARROW_FUZZ_CHECK(stream.GetSize() == static_cast<int32_t>(uSize));
    SKARROW_FUZZ_CHECK(uSize == 0 || std::memcmp(stream.GetBuffer(), pData, uSize) == 0);
    stream.SeekBegin();

    CProgram program(pData, uSize);
    std::vector<uint8_t> vScratch;
    for (size_t uOperation = 0; uOperation < MAX_OPERATIONS && !program.AtEnd(); ++uOperation)
    {
        switch (program.Byte() % 18)
        {
        case 0:
        {
            const bool bErrorBefore = stream.HasError();
            const int32_t iBefore = stream.GetPostion();
            const int32_t iSize = stream.GetSize();
            OrvexString sText("sentinel");
            stream >> sText;
            if (bErrorBefore)
                SKARROW_FUZZ_CHECK(sText.IsEmpty());
            SKARROW_FUZZ_CHECK(sText.GetLength() <= iSize - iBefore);
            break;
        }
        case 1:
            Extract<float>(stream, 1.5f);
            break;
        case 2:
            Extract<uint8_t>(stream, 0xA5);
            break;
        case 3:
            Extract<int32_t>(stream, -12345);
            break;
        case 4:
            Extract<uint32_t>(stream, 0xDEADBEEFu);
            break;
        case 5:
            Extract<char>(stream, 'q');
            break;
        case 6:
            Extract<int8_t>(stream, -7);
            break;
        case 7:
            Extract<int64_t>(stream, -1234567890123ll);
            break;
        case 8:
        {
            const bool bErrorBefore = stream.HasError();
            bool bValue = true;
            stream >> bValue;
            if (bErrorBefore)
                SKARROW_FUZZ_CHECK(bValue);
            break;
        }
        case 9:
            Extract<uint64_t>(stream, 0x0123456789ABCDEFull);
            break;
        case 10:
            Extract<double>(stream, 0.25);
            break;
        case 11:
            stream.Seek(program.Int32());
            break;
        case 12:
            // A position inside the data, taken from the program.
            stream.Seek(stream.GetSize() > 0 ? static_cast<int32_t>(program.Byte()) % (stream.GetSize() + 1) : 0);
            break;
        case 13:
            stream.ResetError();
            break;
        case 14:
        {
            const int32_t iCount = static_cast<int32_t>(program.Byte()) - 16;
            vScratch.assign(256, 0);
            stream.Read(vScratch.data(), iCount);
            break;
        }
        case 15:
        {
            const int32_t iCount = program.Byte() % 64;
            vScratch.assign(static_cast<size_t>(iCount), 0x5A);
            stream.Write(vScratch.data(), iCount);
            break;
        }
        case 16:
            stream.SetSize(static_cast<int32_t>(program.Byte()) - 8);
            break;
        case 17:
            stream.SeekEnd();
            SKARROW_FUZZ_CHECK(stream.IsEof());
            break;
        }
        CheckInvariants(stream);
    }
    return 0;
}
