/*
 * Answers the stream operations from the open flag, the stored position and the error code alone,
 * without moving data.
 */
#include "OrvexEngine/Interface/Managers/SaveManager/AsyncDvdFileStream.h"

void CAsyncDvdFileStream::Close()
{
    if (IsUsable("CAsyncDvdFileStream::Close"))
        m_bOpened = false;
}

// Gives 0 when the file is not usable.
int32_t CAsyncDvdFileStream::GetPostion() { return IsUsable("CAsyncDvdFileStream::GetPostion") ? m_iPosition : 0; }

void CAsyncDvdFileStream::Seek(int32_t) { IsUsable("CAsyncDvdFileStream::Seek"); }

void CAsyncDvdFileStream::SeekBegin() { IsUsable("CAsyncDvdFileStream::SeekBegin"); }

void CAsyncDvdFileStream::SeekEnd() { IsUsable("CAsyncDvdFileStream::SeekEnd"); }

// True for a usable file, so a loop reading until the end stops at once.
bool CAsyncDvdFileStream::IsEof() { return IsUsable("CAsyncDvdFileStream::IsEof"); }

void CAsyncDvdFileStream::Flush() { IsUsable("CAsyncDvdFileStream::Flush"); }

void CAsyncDvdFileStream::StartOperation(const SAsyncOperationDesc&)
{
    if (HasError())
        FinishOperation();
}
