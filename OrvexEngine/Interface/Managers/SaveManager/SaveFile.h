// One record of the game kept in one file of the save folder, wrapped in an envelope:
//
//   payload   n bytes   the record's fields as its Write put them on the stream
//   padding   p bytes   zeros; p = (32 - (n + 8) mod 32) mod 32
//   tag       4 bytes   the format's version tag, required on load
//   checksum  4 bytes   sum of (k + 1) x byte k as a signed byte over everything before it,
//                       in 32 bits that wrap
//
// The file is a multiple of 32 bytes and holds nothing else. The save file does not act by
// itself: its user requests a save or a load, which queues it with the save manager, runs the
// save manager's ExecuteOperations, then reads the status.
//
// The player's saved data is never lost: a save writes a temporary file, flushes it to the disk
// and renames it over the old file, so the old file stays whole until the new one is complete;
// a load that finds the file damaged hands the record its defaults in memory and sets the file
// aside (renamed beside it) instead of overwriting it; a file is created from the defaults only
// when none exists at all; a file that exists but cannot be read is left alone. The status says
// which case it was.
#pragma once

#include "OrvexEngine/Interface/Managers/SaveManager/SaveManager.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>

class ISerializable;

// Outcome of the last operation of a save file.
enum ESaveFileStatus : int32_t
{
    // Load: the file checked out and the record read it. Save: the new file is in place.
    SAVE_FILE_STATUS_OK = 0,
    // Save: the file could not be written; the previous file is kept.
    SAVE_FILE_STATUS_SAVE_FAILED = 2,
    // Load: the file exists but could not be read; it is left as it is, the record has its
    // defaults.
    SAVE_FILE_STATUS_UNREADABLE = 4,
    // Load: the stored checksum differs; the file is set aside, the record has its defaults.
    SAVE_FILE_STATUS_CHECKSUM_MISMATCH = 5,
    // Load: the stored tag differs (another version of the format); set aside, defaults.
    SAVE_FILE_STATUS_TAG_MISMATCH = 6,
    // Load: there was no file; the record has its defaults and a file was written with them.
    SAVE_FILE_STATUS_MISSING = 7,
    // Load: the size cannot be an envelope (0, not a multiple of 32, or beyond the limit);
    // set aside, defaults.
    SAVE_FILE_STATUS_WRONG_SIZE = 8,
};

class CSaveFile : public CSaveManager::IFile
{
public:
    // Operations a user requests.
    enum EOperation : int32_t
    {
        OPERATION_NONE = 0,
        OPERATION_SAVE = 1,
        OPERATION_LOAD = 2,
    };

    // Builds the default image: the envelope of the record as it is now. The record is used
    // only for that.
    CSaveFile(const char* szFileName, ISerializable* pDefaultRecord, int32_t iTag);
    ~CSaveFile() override;
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;

    // Queues the file with the save manager, then sets the operation and the record.
    void RequestSave(ISerializable* pRecord);
    void RequestLoad(ISerializable* pRecord);

    int32_t GetStatus() const { return m_iStatus; }
    void SetStatus(int32_t iStatus) { m_iStatus = iStatus; }
    // The player declined to retry a failed operation; nothing to do.
    void OnRetryDeclined() {}
    // The name a damaged file was set aside under by the last load; empty when none was.
    const OrvexString& GetSetAsideName() const { return m_sSetAsideName; }
    const OrvexString& GetFileName() const { return m_sFileName; }

    // Save: the bytes the new file takes; load: the bytes a missing file would take. -1
    // (reported) for an unknown operation.
    int32_t PrepareOperation() override;
    int32_t ExecuteOperation() override;

    // sum of (k + 1) x (byte k as a signed byte), k from 0, in 32 bits that wrap.
    static int32_t ComputeChecksum(const uint8_t* pBytes, int32_t iCount);
    // bytes, the largest save file a load reads (a record of the game takes a few kilobytes);
    // no larger envelope is built, so no save writes a file its load refuses.
    static constexpr int32_t MAX_FILE_BYTES = 4 * 1024 * 1024;

    // Builds the envelope of the record into the stream (emptied first). False when the stream
    // could not hold it, or when it is larger than MAX_FILE_BYTES.
    static bool BuildEnvelope(ISerializable* pRecord, int32_t iTag, CIOMemoryStream& stream);

protected:
    // Checks the file and reads it into the loaded image.
    virtual int32_t PrepareLoad();
    // Acts on the check (sets a damaged file aside, writes a missing one) and hands the
    // loaded image, or the defaults, to the record.
    virtual int32_t ExecuteLoad();
    virtual int32_t PrepareSave();
    // Writes the record's envelope in place of the file, atomically.
    virtual int32_t ExecuteSave();

private:
    // What the load check found.
    enum ECheck
    {
        CHECK_NONE,
        CHECK_LOADED,
        CHECK_MISSING,
        CHECK_UNREADABLE,
        CHECK_DAMAGED,
    };

    bool WriteImage(CIOMemoryStream& image);

    OrvexString m_sFileName;       // the file's name in the save folder
    int32_t m_iTag;                // the version tag written and required
    CIOMemoryStream m_DefaultImage; // the envelope of the record at construction
    CIOMemoryStream m_LoadedImage;  // the file after a successful check
    bool m_bLoaded = false;         // the file passed the check in the last PrepareLoad
    bool m_bLoading = false;
    bool m_bSaving = false;
    ISerializable* m_pRecord = nullptr; // not owned
    int32_t m_iOperation = OPERATION_NONE;
    int32_t m_iStatus = SAVE_FILE_STATUS_OK;
    ECheck m_eCheck = CHECK_NONE;
    OrvexString m_sSetAsideName;
    OrvexString m_sProblem; // what the check found wrong with a damaged file
};
