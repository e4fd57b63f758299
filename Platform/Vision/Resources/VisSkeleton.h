// Skeletons of dynamic meshes: bones in the file's order, each with its name, its parent
// (a bone before it, -1 for a root) and its rest pose relative to the parent. Held by counted
// references; a mesh holds its skeleton. Main thread only.
#pragma once

#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisMath.h"

#include <string>
#include <vector>

// A rotation as a unit quaternion (x, y, z, w).
struct VisQuat_cl
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

class VisSkeletalBone_cl
{
public:
    std::string m_sBoneName;
    int m_iParentIndex = -1;
    VisVector_cl m_LocalSpacePosition;    // the rest position relative to the parent
    VisQuat_cl m_LocalSpaceOrientation;   // the rest rotation relative to the parent
};

class VisSkeleton_cl : public VRefCounter
{
public:
    explicit VisSkeleton_cl(std::vector<VisSkeletalBone_cl> bones) : m_Bones(std::move(bones)) {}

    int GetBoneCount() const { return static_cast<int>(m_Bones.size()); }
    // The bone at that index, or null.
    VisSkeletalBone_cl* GetBone(int iIndex);
    // The first bone of that name, or -1.
    int GetBoneIndexByName(const char* szName) const;

private:
    std::vector<VisSkeletalBone_cl> m_Bones;
};
