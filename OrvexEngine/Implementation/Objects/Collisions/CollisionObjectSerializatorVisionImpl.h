// Collision-object files over the 3D engine's file manager. An object is first turned into a
// flat description (its boxes in two tables, its nodes level by level, each naming its boxes
// and its parent) and the description is written as one little-endian record; reading goes
// the other way. A list file is an int32 count and that many records.
//
// Record: header {int32 table count T, int32 level count L (at most 6), int32 16}; T table
// entries {int32 kind (2 oriented boxes, 1 axis-aligned boxes), int32 count}; the oriented
// boxes (84 bytes: minimum xyzw, maximum xyzw, orientation 3x3 row-major, position xyzw);
// the axis-aligned boxes (32 bytes: minimum xyzw, maximum xyzw); L level entries {int32 node
// count, int32 level index}; then every level's node records (136 bytes: int32 volume count V
// (at most 16), 16 x {int32 kind, int32 index into its table}, int32 parent index: -1 on level
// 0, else the parent's place among the nodes of the level above). Every field is read and
// written one by one, never as a copy of a structure.
//
// A record that breaks the format (more than 6 levels or 16 volumes, a negative count, a count
// the file cannot hold, a box or parent index outside its table or level, children not kept
// together under their parent, a box value that is not a finite number) is refused with a
// report in the run log; unknown table and volume kinds are reported and passed over. An
// object is far larger in memory than its record, so counts are bounded before anything is
// made: a list's objects, a level's nodes, and the volumes of one file's objects together.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionObjectsTool.h"
#include "OrvexEngine/Interface/Objects/Collisions/HierarchicalCollisionObject3d.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstddef>
#include <cstdint>

class IVFileInStream;
class IVFileOutStream;

class CCollisionObjectSerializatorVisionImpl : public ICollisionObjectSerializator
{
public:
    static constexpr int kMaxLods = 6;
    static constexpr int kMaxVolumesPerNode = 16;
    static constexpr int32_t kHeaderMarker = 16;  // the header's third field, never read
    static constexpr size_t kHeaderBytes = 12;
    static constexpr size_t kTableEntryBytes = 8;
    static constexpr size_t kObbRecordBytes = 84;
    static constexpr size_t kAabbRecordBytes = 32;
    static constexpr size_t kLodEntryBytes = 8;
    static constexpr size_t kNodeRecordBytes = 136;
    // Files larger than this are refused before they are read.
    static constexpr int64_t kMaxFileBytes = 16 * 1024 * 1024;
    // Objects in a list file: far more than a terrain's buildings.
    static constexpr int32_t kMaxObjectsPerList = 16384;
    // Nodes on one level: the last level of a full eight-way tree of six levels (8^5).
    static constexpr int32_t kMaxNodesPerLevel = 32768;
    // Volumes of all the objects one file makes, each node counting at least one: room for a
    // full eight-way tree of six levels with a box per node, and some 40 MB at most.
    static constexpr int64_t kMaxVolumesPerFile = 65536;

    // The object reading makes.
    class CInternalCollisionalObject3d : public CHierarchicalCollisionObject3d
    {
    };

    // An oriented box as the file keeps it.
    struct SObbRecord
    {
        OrvexVector3f m_vMin;
        OrvexVector3f m_vMax;
        OrvexMatrix3x3 m_mOrientation;
        OrvexVector3f m_vPosition;
    };

    struct SVolumeRef
    {
        int32_t m_iKind = 0;
        int32_t m_iIndex = 0;
    };

    struct SCollisionNodeDesc
    {
        int32_t m_iVolumeCount = 0;
        SVolumeRef m_aVolumes[kMaxVolumesPerNode];
        int32_t m_iParentIndex = -1;
    };

    struct SCollisionObjectDesc
    {
        SCollisionObjectDesc();
        CVectorSimple<SObbRecord> m_vObbs;
        CVectorSimple<OrvexAabb3d> m_vAabbs;
        CVectorSimple<SCollisionNodeDesc> m_avNodes[kMaxLods];
        int32_t m_iLodCount = 0;
    };

    CHierarchicalCollisionObject3d* LoadObject(const char* szFileName, const OrvexVector3f& vScale) override;
    bool SaveObject(CCollisionalObject3d* pObject, const char* szFileName) override;
    bool LoadObjects(ICollisionObjectsContainer& container, const char* szFileName) override;
    bool SaveObjects(const ICollisionObjectsContainer& list, const char* szFileName) override;
    CHierarchicalCollisionObject3d* CopyObject(CCollisionalObject3d* pSource, bool bCopyVolumes) override;

    // Reads one record from the stream's position into the description; false (reported
    // against szDataFile) when the record is short or breaks the format.
    static bool ReadObject(IVFileInStream& stream, SCollisionObjectDesc& desc, const char* szDataFile);
    // The volumes the description's object will hold, each node counting at least one.
    static int64_t CountVolumes(const SCollisionObjectDesc& desc);
    // Writes the object's record; false (reported) when the object goes beyond the format or
    // a write fails.
    static bool WriteObject(CCollisionalObject3d* pObject, IVFileOutStream& stream);
    // The description of the object's levels, nodes and boxes; false (reported) when it has
    // more levels, or a node more volumes, than a record holds.
    static bool CreateDescFromObject(CCollisionalObject3d* pObject, SCollisionObjectDesc& desc);
    // A new object of the description (which ReadObject has checked); null when no memory.
    static CInternalCollisionalObject3d* CreateObjectFromDesc(const SCollisionObjectDesc& desc);
    // Multiplies every box's corners and position by the scale, component by component.
    static void ScaleDesc(SCollisionObjectDesc& desc, const OrvexVector3f& vScale);

    // The steps of LoadObject and LoadObjects after the file is open (the stream stays open).
    static CInternalCollisionalObject3d* LoadObjectFromStream(IVFileInStream& stream, const OrvexVector3f& vScale,
                                                              const char* szDataFile);
    static bool LoadObjectsFromStream(IVFileInStream& stream, ICollisionObjectsContainer& container, const char* szDataFile);
    static bool SaveObjectsToStream(const ICollisionObjectsContainer& list, IVFileOutStream& stream);
};
