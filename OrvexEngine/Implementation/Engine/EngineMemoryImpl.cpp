/*
 * Takes a snapshot of memory use: the sum over the engine's resource managers, skipping null
 * entries, and the allocator's bytes still in use, as allocated minus freed.
 */
#include "OrvexEngine/Interface/Engine/EngineMemory.h"

#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/VBaseMem.h"

SEngineMemoryFigures GetEngineMemoryFigures()
{
    SEngineMemoryFigures figures;
    for (int i = 0; i < Vision::ResourceSystem.GetResourceManagerCount(); ++i)
        if (const VisResourceManager_cl* pManager = Vision::ResourceSystem.GetResourceManagerByIndex(i))
            figures.m_iResourceBytes += pManager->GetMemoryUsage();
    figures.m_iAllocatorBytes = VBaseGetAllocatedBytes() - VBaseGetFreedBytes();
    return figures;
}
