/*
 * Carries out each request synchronously, then ends it, which may start the next queued one from
 * inside.
 */
#include "OrvexEngine/Interface/Useful/IO/AsyncMemoryStream.h"

void CAsyncMemoryStream::StartOperation(const SAsyncOperationDesc& desc)
{
    if (desc.m_iOperation == OPERATION_WRITE)
        WriteBytes(desc.m_pBuffer, desc.m_iByteCount);
    else
        ReadBytes(desc.m_pBuffer, desc.m_iByteCount);
    FinishOperation();
}
