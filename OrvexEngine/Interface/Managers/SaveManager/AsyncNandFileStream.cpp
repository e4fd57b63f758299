/*
 * Ends a request at once if the stream has an error.
 */
#include "OrvexEngine/Interface/Managers/SaveManager/AsyncNandFileStream.h"

void CAsyncNandFileStream::StartOperation(const SAsyncOperationDesc&)
{
    if (HasError())
        FinishOperation();
}
