/*
 * Keeps one fixed byte pattern on disk as "banner.bin" and renews it when it is missing or
 * differs. PrepareOperation must run before ExecuteOperation: the first compares the file with the
 * pattern and leaves its verdict in m_iStatus, the second acts on that verdict and writes through
 * CNandFile::WriteWhole. Both sides of the comparison use CSaveFile::ComputeChecksum.
 */
#include "OrvexEngine/Interface/Managers/SaveManager/BannerFile.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SaveManager/NandFile.h"
#include "OrvexEngine/Interface/Managers/SaveManager/SaveFile.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
constexpr const char* BANNER_FILE_NAME = "banner.bin";
} // namespace

CBannerFile::CBannerFile(const SDesc& desc) : m_Desc(desc)
{
    for (int32_t i = 0; i < CONTENT_LENGTH; ++i)
        m_Content[i] = static_cast<uint8_t>(i % 256);
    m_iContentChecksum = CSaveFile::ComputeChecksum(m_Content, m_iContentLength);
}

CBannerFile::~CBannerFile() = default;

void CBannerFile::Check()
{
    CINandFileStream file(BANNER_FILE_NAME);
    if (file.GetError() == STREAM_ERROR_OPEN_OR_SHORT)
    {
        m_iStatus = STATUS_MUST_BE_WRITTEN;
        return;
    }
    // The exact size is required before reading, because no more than CONTENT_LENGTH bytes are
    // compared: a 1025-byte file with a good beginning would otherwise pass.
    if (file.GetError() == STREAM_ERROR_DAMAGED || file.GetFileSize() != CONTENT_LENGTH)
    {
        m_iStatus = STATUS_DAMAGED;
        return;
    }
    uint8_t bytes[CONTENT_LENGTH];
    file.Read(bytes, CONTENT_LENGTH);
    const bool bRead = !file.HasError();
    file.Close();
    m_iStatus = bRead && CSaveFile::ComputeChecksum(bytes, CONTENT_LENGTH) == m_iContentChecksum ? STATUS_VALID
                                                                                                 : STATUS_DAMAGED;
}

int32_t CBannerFile::PrepareOperation()
{
    Check();
    // Damage turns into STATUS_MUST_BE_WRITTEN even when the deletion fails, since the later write
    // renames its new file over the old one.
    if (m_iStatus == STATUS_DAMAGED)
    {
        CNandFile::DeleteFile(BANNER_FILE_NAME);
        m_iStatus = STATUS_MUST_BE_WRITTEN;
    }
    switch (m_iStatus)
    {
    case STATUS_MUST_BE_WRITTEN:
        return CONTENT_LENGTH;
    case STATUS_VALID:
        return 0;
    default:
        ORVEX_REPORT("CBannerFile::PrepareOperation", "Unexpected banner file status %d !\n", m_iStatus);
        return 0;
    }
}

int32_t CBannerFile::ExecuteOperation()
{
    switch (m_iStatus)
    {
    case STATUS_VALID:
        break;
    // A failed write leaves the status at STATUS_MUST_BE_WRITTEN. The return value is 0 either
    // way, so GetStatus tells the outcome.
    case STATUS_MUST_BE_WRITTEN:
        if (CNandFile::WriteWhole(BANNER_FILE_NAME, m_Content, m_iContentLength))
            m_iStatus = STATUS_VALID;
        break;
    default:
        ORVEX_REPORT("CBannerFile::ExecuteOperation", "Unexpected banner file status %d !\n", m_iStatus);
        break;
    }
    return 0;
}

void CBannerFile::Enqueue()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (pEngine && pEngine->GetSaveManager())
        pEngine->GetSaveManager()->AddFileToExecuteOperation(this);
}

void CBannerFile::Invalidate()
{
    CNandFile::DeleteFile(BANNER_FILE_NAME);
    m_iStatus = STATUS_MUST_BE_WRITTEN;
}
