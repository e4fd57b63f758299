/*
 * Answers disc file calls from a few fields alone: Open records a name and raises the open flag,
 * and the stream calls ask IsUsable before they use the position, the size or the flag.
 */
#include "OrvexEngine/Interface/Managers/SaveManager/DvdFile.h"

bool CDvdFile::Open(const char* szFileName)
{
    m_sName = szFileName;
    m_bOpened = true;
    m_iPosition = 0;
    return true;
}

void CDvdFileStream::Close()
{
    if (IsUsable("CDvdFileStream::Close"))
        m_bOpened = false;
}

int32_t CDvdFileStream::GetPostion() { return IsUsable("CDvdFileStream::GetPostion") ? m_iPosition : 0; }

void CDvdFileStream::Seek(int32_t iPosition)
{
    if (IsUsable("CDvdFileStream::Seek"))
        m_iPosition = iPosition;
}

// The size stays 0, so a usable stream is at its end at once.
bool CDvdFileStream::IsEof() { return IsUsable("CDvdFileStream::IsEof"); }

int32_t CDvdFileStream::GetFileSize() { return IsUsable("CDvdFileStream::GetFileSize") ? m_iSize : 0; }

CIStream& CIDvdFileStream::Read(void*, int32_t iCount)
{
    if (IsUsable("CIDvdFileStream::Read") && iCount != 0)
        m_iError = STREAM_ERROR_END_OF_FILE;
    return *this;
}
