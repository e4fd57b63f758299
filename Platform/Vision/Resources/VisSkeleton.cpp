/*
 * Looks bones up by index, with a range check, or by name in a linear, case-sensitive scan where
 * the first of duplicate names wins.
 */
#include "Platform/Vision/Resources/VisSkeleton.h"

VisSkeletalBone_cl* VisSkeleton_cl::GetBone(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetBoneCount())
        return nullptr;
    return &m_Bones[static_cast<size_t>(iIndex)];
}

int VisSkeleton_cl::GetBoneIndexByName(const char* szName) const
{
    if (!szName)
        return -1;
    for (size_t i = 0; i < m_Bones.size(); ++i)
        if (m_Bones[i].m_sBoneName == szName)
            return static_cast<int>(i);
    return -1;
}
