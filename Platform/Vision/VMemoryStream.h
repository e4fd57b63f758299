// Files in memory: VMemoryStream is a reference-counted block of bytes with a name (files
// read ahead are named "mem:" followed by the file's name); VMemoryInStream reads one such
// block as a file stream, holding a reference to it until it is closed.
#pragma once

#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisFileStream.h"

#include <cstdint>
#include <string>
#include <vector>

class VMemoryStream : public VRefCounter
{
public:
    // An empty block of iReserve bytes' capacity.
    VMemoryStream(const char* szName, size_t iReserve = 0);

    const char* GetName() const { return m_sName.c_str(); }
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
    std::vector<uint8_t>& GetBytes() { return m_Bytes; }
    int64_t GetSize() const { return static_cast<int64_t>(m_Bytes.size()); }

    // Appends what is left of the stream (at most uMaxBytes); false when the stream is null,
    // holds more than uMaxBytes or ended before its size.
    bool CopyFromStream(IVFileInStream* pStream, size_t uMaxBytes = SIZE_MAX);

private:
    std::string m_sName;
    std::vector<uint8_t> m_Bytes;
};

class VMemoryInStream : public IVFileInStream
{
public:
    // Reads pMemory (which it holds until Close) under the name szFileName (the block's own
    // name when null).
    VMemoryInStream(VMemoryStream* pMemory, const char* szFileName = nullptr);

    size_t Read(void* pBuffer, size_t iSize) override;
    bool SetPos(int64_t iOffset, int iOrigin) override;
    int64_t GetPos() const override { return m_iPos; }
    int64_t GetSize() const override { return m_spMemory->GetSize(); }
    bool IsEOF() const override { return m_iPos >= GetSize(); }
    const char* GetFileName() const override { return m_sName.c_str(); }
    void Close() override { delete this; }

    VMemoryStream* GetMemory() const { return m_spMemory.GetPtr(); }

private:
    ~VMemoryInStream() override = default;

    VSmartPtr<VMemoryStream> m_spMemory;
    std::string m_sName;
    int64_t m_iPos = 0;
};
