/*
 * Wraps a record in a checked envelope and moves it between memory and one save file. A request
 * stores the operation and the record pointer and queues the object with the save manager;
 * PrepareOperation must then run before ExecuteOperation. For a load, the preparation reads and
 * judges the file and leaves its verdict in m_eCheck, and the execution acts on it and feeds
 * either the loaded or the default image to the record. For a save, the record is turned into an
 * envelope only at execution.
 */
#include "OrvexEngine/Interface/Managers/SaveManager/SaveFile.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SaveManager/NandFile.h"
#include "OrvexEngine/Interface/Useful/IO/Serializable.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

namespace
{
// bytes, the first capacity of the images, and their growth factor.
constexpr uint32_t IMAGE_CAPACITY = 128;
constexpr float IMAGE_GROWTH = 1.5f;
// bytes, an envelope is a multiple of this.
constexpr int32_t ENVELOPE_ALIGNMENT = 32;
// bytes, tag and checksum at the end of an envelope.
constexpr int32_t ENVELOPE_TRAILER = 8;

CSaveManager* SaveManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetSaveManager() : nullptr;
}
} // namespace

CSaveFile::CSaveFile(const char* szFileName, ISerializable* pDefaultRecord, int32_t iTag)
    : m_sFileName(szFileName), m_iTag(iTag), m_DefaultImage(IMAGE_CAPACITY, IMAGE_GROWTH),
      m_LoadedImage(IMAGE_CAPACITY, IMAGE_GROWTH)
{
    // The defaults are serialized once, here. They later fill a missing file and feed the record
    // when no valid image was loaded.
    if (!BuildEnvelope(pDefaultRecord, iTag, m_DefaultImage))
        ORVEX_REPORT("CSaveFile::CSaveFile", "The default image of %s could not be built", m_sFileName.GetBuffer());
}

CSaveFile::~CSaveFile() = default;

// Only the pointer is kept: the record must live until ExecuteOperation, and its content at that
// moment is what gets saved. A later request made before then replaces this one.
void CSaveFile::RequestSave(ISerializable* pRecord)
{
    if (CSaveManager* pManager = SaveManager())
        pManager->AddFileToExecuteOperation(this);
    m_iOperation = OPERATION_SAVE;
    m_pRecord = pRecord;
}

void CSaveFile::RequestLoad(ISerializable* pRecord)
{
    if (CSaveManager* pManager = SaveManager())
        pManager->AddFileToExecuteOperation(this);
    m_iOperation = OPERATION_LOAD;
    m_pRecord = pRecord;
}

int32_t CSaveFile::PrepareOperation()
{
    switch (m_iOperation)
    {
    case OPERATION_SAVE:
        return PrepareSave();
    case OPERATION_LOAD:
        return PrepareLoad();
    default:
        ORVEX_REPORT("CSaveFile::PrepareOperation", "Unknown operation !");
        return -1;
    }
}

int32_t CSaveFile::ExecuteOperation()
{
    switch (m_iOperation)
    {
    case OPERATION_SAVE:
        return ExecuteSave();
    case OPERATION_LOAD:
        return ExecuteLoad();
    default:
        ORVEX_REPORT("CSaveFile::ExecuteOperation", "Unknown operation !");
        return -1;
    }
}

int32_t CSaveFile::ComputeChecksum(const uint8_t* pBytes, int32_t iCount)
{
    uint32_t uSum = 0;
    // Each byte counts as signed and is weighted by its place, starting at 1, so the order
    // matters: bytes FF 02 give -1 + 4 = 3, bytes 02 FF give 2 - 2 = 0. The unsigned sum wraps
    // where a signed one would overflow.
    for (int32_t k = 0; k < iCount; ++k)
        uSum += static_cast<uint32_t>(k + 1) * static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(pBytes[k])));
    return static_cast<int32_t>(uSum);
}

bool CSaveFile::BuildEnvelope(ISerializable* pRecord, int32_t iTag, CIOMemoryStream& stream)
{
    stream.ResetError();
    stream.SetSize(0);
    stream.SeekBegin();
    if (pRecord)
        pRecord->Write(stream);
    stream.SeekEnd();
    const int32_t iPayload = stream.GetSize();
    // A payload of 20 bytes takes 4, since 20 + 4 + 8 = 32. One of 24 takes 0, because the outer %
    // turns 32 into 0. One of 25 takes 31 to reach 64.
    const int32_t iPadding = (ENVELOPE_ALIGNMENT - (iPayload + ENVELOPE_TRAILER) % ENVELOPE_ALIGNMENT) % ENVELOPE_ALIGNMENT;
    for (int32_t i = 0; i < iPadding; ++i)
        stream << char(0);
    stream << iTag;
    if (stream.HasError())
        return false;
    // The checksum covers payload, padding and tag, which is all the stream holds before it.
    // PrepareLoad checks the same range as iSize - 4.
    stream << ComputeChecksum(stream.GetBuffer(), stream.GetSize());
    if (stream.HasError())
        return false;
    // A larger file would be written, then refused by the next load, and the record lost with it.
    if (stream.GetSize() > MAX_FILE_BYTES)
    {
        ORVEX_REPORT("CSaveFile::BuildEnvelope", "An envelope of %d bytes is larger than the %d bytes a save file may hold",
                     stream.GetSize(), MAX_FILE_BYTES);
        return false;
    }
    return true;
}

int32_t CSaveFile::PrepareLoad()
{
    m_bLoading = true;
    m_bLoaded = false;
    m_sSetAsideName.Reset();
    m_sProblem.Reset();
    m_LoadedImage.ResetError();
    m_LoadedImage.SetSize(0);

    const char* szName = m_sFileName.GetBuffer();
    CINandFileStream file(szName);
    if (!file.IsOpened())
    {
        // A file that is truly gone may be created afresh. One that cannot be opened may still
        // hold a good save, so it gets its own verdict and the load does not touch it.
        if (CNandFile::IsAbsent(szName))
        {
            m_eCheck = CHECK_MISSING;
            m_iStatus = SAVE_FILE_STATUS_MISSING;
        }
        else
        {
            ORVEX_REPORT("CSaveFile::PrepareLoad", "Save file %s exists but cannot be opened", szName);
            m_eCheck = CHECK_UNREADABLE;
            m_iStatus = SAVE_FILE_STATUS_UNREADABLE;
        }
        return m_DefaultImage.GetSize();
    }

    const int32_t iSize = file.GetFileSize();
    // BuildEnvelope yields multiples of 32 up to MAX_FILE_BYTES, so a file of another size cannot
    // be its work. The test also keeps the seek to the trailer in range, as the smallest size let
    // through is 32.
    if (file.GetError() == STREAM_ERROR_DAMAGED || iSize <= 0 || iSize % ENVELOPE_ALIGNMENT != 0 ||
        iSize > MAX_FILE_BYTES)
    {
        m_sProblem.Format("%d bytes are not a save envelope", iSize);
        file.Close();
        m_eCheck = CHECK_DAMAGED;
        m_iStatus = SAVE_FILE_STATUS_WRONG_SIZE;
        return m_DefaultImage.GetSize();
    }

    // The image needs its full size first, because the read goes straight into its buffer.
    m_LoadedImage.SetSize(iSize);
    if (m_LoadedImage.HasError())
    {
        ORVEX_REPORT("CSaveFile::PrepareLoad", "No memory to read save file %s", szName);
        m_eCheck = CHECK_UNREADABLE;
        m_iStatus = SAVE_FILE_STATUS_UNREADABLE;
        return m_DefaultImage.GetSize();
    }
    file.Read(m_LoadedImage.GetBuffer(), iSize);
    const bool bRead = !file.HasError();
    file.Close();
    if (!bRead)
    {
        // A read that failed (or a file that shrank while it was read) says nothing about the
        // file's content: it is left alone.
        ORVEX_REPORT("CSaveFile::PrepareLoad", "Save file %s could not be read", szName);
        m_eCheck = CHECK_UNREADABLE;
        m_iStatus = SAVE_FILE_STATUS_UNREADABLE;
        return m_DefaultImage.GetSize();
    }

    int32_t iTag = 0;
    int32_t iStoredChecksum = 0;
    // In a 64-byte file the tag is at offset 56 and the checksum at 60.
    m_LoadedImage.Seek(iSize - ENVELOPE_TRAILER);
    m_LoadedImage >> iTag >> iStoredChecksum;
    if (iTag != m_iTag)
    {
        m_sProblem.Format("tag %d, not %d", iTag, m_iTag);
        m_eCheck = CHECK_DAMAGED;
        m_iStatus = SAVE_FILE_STATUS_TAG_MISMATCH;
        return m_DefaultImage.GetSize();
    }
    if (iStoredChecksum != ComputeChecksum(m_LoadedImage.GetBuffer(), iSize - 4))
    {
        m_sProblem = "the checksum does not match";
        m_eCheck = CHECK_DAMAGED;
        m_iStatus = SAVE_FILE_STATUS_CHECKSUM_MISMATCH;
        return m_DefaultImage.GetSize();
    }
    m_eCheck = CHECK_LOADED;
    m_iStatus = SAVE_FILE_STATUS_OK;
    m_bLoaded = true;
    return 0;
}

int32_t CSaveFile::ExecuteLoad()
{
    const char* szName = m_sFileName.GetBuffer();
    switch (m_eCheck)
    {
    case CHECK_DAMAGED:
        // Kept for the player (and for whoever mends it); the next save writes a new file.
        m_sSetAsideName = CNandFile::SetAside(szName);
        if (m_sSetAsideName.IsEmpty())
            ORVEX_REPORT_BAD_INPUT("CSaveFile::ExecuteLoad", szName, "%s; it could not be set aside and stays in place, "
                                   "the defaults are used", m_sProblem.GetBuffer());
        else
            ORVEX_REPORT_BAD_INPUT("CSaveFile::ExecuteLoad", szName, "%s; kept as %s, the defaults are used",
                                   m_sProblem.GetBuffer(), m_sSetAsideName.GetBuffer());
        break;
    case CHECK_MISSING:
        // Puts the defaults on disk so that the next load finds a file; a failure costs no more
        // than a log line.
        if (!WriteImage(m_DefaultImage))
            OrvexRunLog("save file %s is missing and could not be created", szName);
        break;
    case CHECK_UNREADABLE:
        OrvexRunLog("save file %s cannot be read: left as it is, the defaults are used", szName);
        break;
    case CHECK_LOADED:
    case CHECK_NONE:
        break;
    }
    // The verdict is used up, so executing again without a new preparation does not rename or
    // write the file a second time.
    m_eCheck = CHECK_NONE;

    // The image may still hold rejected bytes, for instance those with a wrong checksum. They are
    // dropped and the default image is copied in, so the record reads from the same stream in both
    // cases.
    if (!m_bLoaded)
    {
        m_LoadedImage.ResetError();
        m_LoadedImage.SetSize(0);
        m_LoadedImage.SeekBegin();
        m_LoadedImage.Write(m_DefaultImage.GetBuffer(), m_DefaultImage.GetSize());
    }
    m_LoadedImage.ResetError();
    m_LoadedImage.SeekBegin();
    if (m_pRecord)
        m_pRecord->Read(m_LoadedImage);
    else
        ORVEX_REPORT("CSaveFile::ExecuteLoad", "No record to load %s into", szName);
    m_bLoading = false;
    return 0;
}

int32_t CSaveFile::PrepareSave()
{
    m_bSaving = true;
    // The record's own size is not known yet, since its envelope is built in ExecuteSave; the size
    // of the default image is answered in its place.
    return m_DefaultImage.GetSize();
}

int32_t CSaveFile::ExecuteSave()
{
    // Failure is assumed first, so the branches that merely report leave the right status behind,
    // and a completed write alone changes it to SAVE_FILE_STATUS_OK.
    m_iStatus = SAVE_FILE_STATUS_SAVE_FAILED;
    CIOMemoryStream image(IMAGE_CAPACITY, IMAGE_GROWTH);
    if (!m_pRecord)
        ORVEX_REPORT("CSaveFile::ExecuteSave", "No record to save into %s", m_sFileName.GetBuffer());
    else if (!BuildEnvelope(m_pRecord, m_iTag, image))
        ORVEX_REPORT("CSaveFile::ExecuteSave", "The image of %s could not be built", m_sFileName.GetBuffer());
    else if (WriteImage(image))
        m_iStatus = SAVE_FILE_STATUS_OK;
    if (m_iStatus != SAVE_FILE_STATUS_OK)
        OrvexRunLog("save file %s was not saved; the previous file is kept", m_sFileName.GetBuffer());
    m_bSaving = false;
    return 0;
}

bool CSaveFile::WriteImage(CIOMemoryStream& image)
{
    return CNandFile::WriteWhole(m_sFileName.GetBuffer(), image.GetBuffer(), image.GetSize());
}
