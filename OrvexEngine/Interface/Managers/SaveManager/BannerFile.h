// The banner file "banner.bin" of the save folder: a fixed 1024-byte marker, byte i = i mod 256,
// checked by its checksum and written again when it does not check out. It shares the save
// manager's two-phase file interface with the save file. Nothing in the program makes one.
#pragma once

#include "OrvexEngine/Interface/Managers/SaveManager/SaveManager.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>

class CBannerFile : public CSaveManager::IFile
{
public:
    // The two texts a banner carries (kept, used by no operation).
    struct SDesc
    {
        OrvexString m_sTitle;
        OrvexString m_sSubtitle;
    };

    // What the check found.
    enum EStatus : int32_t
    {
        STATUS_NOT_CHECKED = 0,
        STATUS_VALID = 1,
        STATUS_MUST_BE_WRITTEN = 2,
        STATUS_DAMAGED = 3,
    };

    // A class with no data that nothing uses.
    class CTplFile
    {
    public:
        virtual ~CTplFile() = default;
    };

    static constexpr int32_t CONTENT_LENGTH = 1024; // bytes

    explicit CBannerFile(const SDesc& desc);
    ~CBannerFile() override;
    CBannerFile(const CBannerFile&) = delete;
    CBannerFile& operator=(const CBannerFile&) = delete;

    // Checks the file; a damaged one is deleted. 1024 when it must be written, else 0.
    int32_t PrepareOperation() override;
    // Writes the file when the check said so (atomically).
    int32_t ExecuteOperation() override;

    // Hands the banner file to the engine's save manager.
    void Enqueue();
    // Removes "banner.bin" so that the next execution writes it.
    void Invalidate();
    int32_t GetStatus() const { return m_iStatus; }
    int32_t GetContentChecksum() const { return m_iContentChecksum; }

private:
    void Check();

    int32_t m_iStatus = STATUS_NOT_CHECKED;
    SDesc m_Desc;
    uint8_t m_Content[CONTENT_LENGTH];
    int32_t m_iContentLength = CONTENT_LENGTH;
    int32_t m_iContentChecksum = 0; // of the content, computed once
};
