/*
 * Routes the kit's memory through the engine's aligned allocator and starts or stops the kit by
 * the live-instance count. The kit is handed one process-wide allocator object, which has to
 * outlive it. Start and stop also ask the kit whether it is running, so a repeated call does
 * nothing.
 */
#include "OrvexEngine/Implementation/Objects/2D/ScaleformSysAlloc.h"

#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"
#include "Platform/Vision/VBaseMem.h"

#include <algorithm>
#include <cstring>

void* MySysAlloc::Alloc(Scaleform::UPInt uSize, Scaleform::UPInt uAlign) { return VBaseAlignedAlloc_rel(uSize, uAlign); }

void MySysAlloc::Free(void* pBlock, Scaleform::UPInt, Scaleform::UPInt) { VBaseAlignedDealloc_rel(pBlock); }

void* MySysAlloc::Realloc(void* pBlock, Scaleform::UPInt uOldSize, Scaleform::UPInt uNewSize, Scaleform::UPInt uAlign)
{
    void* pNew = Alloc(uNewSize, uAlign);
    if (!pNew)
        return nullptr;
    if (pBlock)
    {
        // The smaller size bounds the copy on both sides: growing 16 bytes to 64 copies 16, and so
        // does shrinking 64 to 16.
        std::memcpy(pNew, pBlock, std::min(uOldSize, uNewSize));
        Free(pBlock, uOldSize, uAlign);
    }
    return pNew;
}

MySysAlloc& MySysAlloc::GetInstance()
{
    static MySysAlloc s_Alloc;
    return s_Alloc;
}

void ScaleformKit::StartForNewInstance()
{
    MySysAlloc& alloc = MySysAlloc::GetInstance();
    if (VScaleformMovieInstance::GetLiveInstanceCount() == 0 && !Scaleform::System::IsInitialized())
        Scaleform::System::Init(&alloc);
}

void ScaleformKit::StopWhenUnused()
{
    if (VScaleformMovieInstance::GetLiveInstanceCount() == 0 && Scaleform::System::IsInitialized())
        Scaleform::System::Destroy();
}

bool ScaleformKit::IsStarted() { return Scaleform::System::IsInitialized(); }
