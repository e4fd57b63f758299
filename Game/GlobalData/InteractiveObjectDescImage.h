// The 64-byte image of an interactive object's description inside the raw records of
// buildings, ships, vehicles, carriages, planes and turrets. Its name and group are pointers in
// the image: written as zeros and never read, so a loaded description has neither.
#pragma once

#include "Game/Objects/InteractiveObjectDesc.h"

#include <cstddef>

constexpr size_t INTERACTIVE_OBJECT_DESC_IMAGE_SIZE = 64;

// Runs the image reader or writer over a description whose image starts at uOffset.
template <class TImage>
void SerializeInteractiveObjectDescImage(TImage& image, size_t uOffset, SInteractiveObjectDesc& desc)
{
    image.Pointer(uOffset + 0, desc.m_pName);
    image.Real(uOffset + 4, desc.m_fHitPoints);
    image.Real(uOffset + 8, desc.m_fMaxHitPoints);
    image.Flag(uOffset + 12, desc.m_bDestroyed);
    image.Flag(uOffset + 13, desc.m_bEnabled);
    image.Int(uOffset + 16, desc.m_eObjectType);
    image.Int(uOffset + 20, desc.m_iTypeIndex);
    image.Int(uOffset + 24, desc.m_iSceneValue);
    image.Real(uOffset + 28, desc.m_fExplosionRange);
    image.Real(uOffset + 32, desc.m_fExplosionDamage);
    image.Byte(uOffset + 36, desc.m_uExplosionKind);
    image.Int(uOffset + 40, desc.m_iPlayer);
    image.UInt(uOffset + 44, desc.m_uFlags);
    image.UInt(uOffset + 48, desc.m_uSavedFlags);
    image.Pointer(uOffset + 52, desc.m_pGroup);
    image.Int(uOffset + 56, desc.m_eConflictSide);
    image.Flag(uOffset + 60, desc.m_bImmortal);
    image.Flag(uOffset + 61, desc.m_bArmed);
    image.Flag(uOffset + 62, desc.m_bKillCamEnforced);
    image.Flag(uOffset + 63, desc.m_bKillCamNotEnforced);
}
