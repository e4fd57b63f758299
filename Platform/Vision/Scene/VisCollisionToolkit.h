// The engine's line traces against entities. This engine keeps no triangles for a trace: an
// entity is hit where the line enters the box of its mesh, turned and placed with the entity
// (the scale in its rotation matrix scales the box too). Entities without a mesh, or hidden ones, are not hit.
// Main thread only.
#pragma once

#include "Platform/Vision/VisMath.h"

#include <vector>

class VisBaseEntity_cl;

// What a trace found.
struct VisTraceLineInfo_t
{
    bool detected = false;
    float distance = 0.0f;        // from the start of the line
    VisVector_cl touchPoint;
    VisBaseEntity_cl* pEntity = nullptr;
};

class VisCollisionToolkit_cl
{
public:
    enum : int
    {
        TRACE_BOUNDING_BOX = 1,
        TRACE_ACCURATE = 7, // every level the engine has; the same box here
    };

    // The nearest entry of the line from vStart to vEnd into one of the entities' boxes; true
    // with pInfo filled (when given) on a hit. iAccuracy is kept for the caller's record.
    static bool TraceLineEntities(const VisVector_cl& vStart, const VisVector_cl& vEnd,
                                  const std::vector<VisBaseEntity_cl*>& entities, VisTraceLineInfo_t* pInfo,
                                  int iAccuracy);
    // The accuracy of the last trace.
    static int GetLastAccuracy();
};
