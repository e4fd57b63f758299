// Making hierarchical collision objects (HierarchicalCollisionObject3d.h) from meshes and
// keeping them in files. The builder turns the collision mesh of a model into a tree of boxes,
// one level of detail per level of the tree; the serializator writes such an object (or any
// collisional object's levels, nodes and boxes) to a collision-object file and reads it back,
// one object or a counted list of them. CCollisionObjectsTool bundles the two. Objects made by
// the tool belong to the caller. Implemented over the 3D engine by
// CCollisionObjectsBuilderVisionImpl and CCollisionObjectSerializatorVisionImpl
// (OrvexEngine/Implementation/Objects/Collisions/). Main thread only (one object is made at a
// time).
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CCollisionalObject3d;
class CHierarchicalCollisionObject3d;
class CModel3D;
class VisCollisionMesh_cl;

class ICollisionObjectsBuilder
{
public:
    virtual ~ICollisionObjectsBuilder() = default;
    // The object built from the collision mesh of the model's engine mesh, with axis-aligned
    // node boxes and the root's cube around the object's origin; null without a model, a
    // collision mesh or usable geometry, or for an arity the builder does not build.
    virtual CHierarchicalCollisionObject3d* BuildFromModel(CModel3D* pModel, int iArity, int iLevels) = 0;
    // The object built from the geometry: iLevels levels at most (1: the root alone), each node
    // split into up to eight groups of triangles by the planes through its box's centre. With
    // bFitObb a group's box is an oriented box fitted to it when that is smaller; with
    // bRootIsMeshBox the root volume is the mesh's box rather than a cube that holds the mesh
    // in every turn of the object. Only arity 8 is built; null (reported) for others and for
    // geometry that cannot be read.
    virtual CHierarchicalCollisionObject3d* BuildFromMesh(const VisCollisionMesh_cl* pGeometry, int iArity, int iLevels,
                                                          bool bFitObb, bool bRootIsMeshBox) = 0;
};

// Where LoadObjects hands the objects it reads, and what SaveObjects writes from.
class ICollisionObjectsContainer
{
public:
    virtual ~ICollisionObjectsContainer() = default;
    // Takes the object over.
    virtual void AddObject(CHierarchicalCollisionObject3d* pObject) = 0;
    virtual int GetObjectsCount() const = 0;
    // The object at that index, or null.
    virtual CCollisionalObject3d* GetObject(int iIndex) const = 0;
};

class ICollisionObjectSerializator
{
public:
    virtual ~ICollisionObjectSerializator() = default;
    // The object of the file, every box's corners and position multiplied by vScale; null
    // (reported) when the file cannot be opened or read.
    virtual CHierarchicalCollisionObject3d* LoadObject(const char* szFileName, const OrvexVector3f& vScale) = 0;
    // Writes the object's levels, nodes and boxes; false (reported) when the file cannot be
    // made or written, or the object goes beyond what the format holds.
    virtual bool SaveObject(CCollisionalObject3d* pObject, const char* szFileName) = 0;
    // Reads a list file and hands each object to the container in file order; false when the
    // file cannot be opened or a record cannot be read (the objects read before stay in the
    // container).
    virtual bool LoadObjects(ICollisionObjectsContainer& container, const char* szFileName) = 0;
    // Writes the container's objects as a list file; false when any cannot be written.
    virtual bool SaveObjects(const ICollisionObjectsContainer& list, const char* szFileName) = 0;
    // A new object with the source's levels and nodes; with bCopyVolumes each node's boxes
    // are copied, otherwise (not built) the copy has empty levels.
    virtual CHierarchicalCollisionObject3d* CopyObject(CCollisionalObject3d* pSource, bool bCopyVolumes) = 0;
};

// New builders and serializators, the caller's to delete; null when there is no memory.
ICollisionObjectsBuilder* CreateCollisionObjectsBuilder();
ICollisionObjectSerializator* CreateCollisionObjectSerializator();

// A container that owns its objects and deletes them with itself.
class CCollisionObjectsList : public ICollisionObjectsContainer
{
public:
    CCollisionObjectsList();
    ~CCollisionObjectsList() override;
    CCollisionObjectsList(const CCollisionObjectsList&) = delete;
    CCollisionObjectsList& operator=(const CCollisionObjectsList&) = delete;

    void AddObject(CHierarchicalCollisionObject3d* pObject) override;
    int GetObjectsCount() const override { return m_vObjects.GetCount(); }
    CCollisionalObject3d* GetObject(int iIndex) const override;
    CHierarchicalCollisionObject3d* GetHierarchicalObject(int iIndex) const;
    // Deletes every object.
    void Clear();

private:
    CVectorSimple<CHierarchicalCollisionObject3d*> m_vObjects;  // owned
};

// The builder and the serializator together; their operations forwarded unchanged.
class CCollisionObjectsTool
{
public:
    CCollisionObjectsTool();
    virtual ~CCollisionObjectsTool();
    CCollisionObjectsTool(const CCollisionObjectsTool&) = delete;
    CCollisionObjectsTool& operator=(const CCollisionObjectsTool&) = delete;

    CHierarchicalCollisionObject3d* BuildFromModel(CModel3D* pModel, int iArity, int iLevels);
    CHierarchicalCollisionObject3d* LoadObject(const char* szFileName, const OrvexVector3f& vScale);
    bool SaveObject(CCollisionalObject3d* pObject, const char* szFileName);
    bool LoadObjects(ICollisionObjectsContainer& container, const char* szFileName);
    bool SaveObjects(const ICollisionObjectsContainer& list, const char* szFileName);
    CHierarchicalCollisionObject3d* CopyObject(CCollisionalObject3d* pSource, bool bCopyVolumes);

    ICollisionObjectsBuilder* GetBuilder() const { return m_pBuilder; }
    ICollisionObjectSerializator* GetSerializator() const { return m_pSerializator; }

private:
    ICollisionObjectsBuilder* m_pBuilder;            // owned
    ICollisionObjectSerializator* m_pSerializator;   // owned
};
