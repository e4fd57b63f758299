/*
 * Implements both the single mesh and the model's mesh set; their constructors build the
 * implementations, their destructors end them, and the set's getters read from its own.
 */
#include "OrvexEngine/Interface/Objects/MeshSet.h"

#include "OrvexEngine/Implementation/Objects/MeshImpl.h"
#include "OrvexEngine/Implementation/Objects/MeshSetImpl.h"

namespace
{
const char* const MESH_SOURCE = "OrvexEngine/Interface/Objects/Mesh";
const char* const MESH_SET_SOURCE = "OrvexEngine/Interface/Objects/MeshSet";
} // namespace

CMesh::CMesh() : CBaseFace(MESH_SOURCE) { ConstructImplementation(this, GetFaceData()); }

CMesh::~CMesh() { DestroyImplementation(); }

// Unlike a single mesh, the set hands its model to the implementation, which GetModel asks for it.
CMeshSet::CMeshSet(CModel3D* pModel) : CBaseFace(MESH_SET_SOURCE) { ConstructImplementation(this, GetFaceData(), pModel); }

CMeshSet::~CMeshSet() { DestroyImplementation(); }

CMesh* CMeshSet::Get(int32_t iIndex) const { return GetImplementation()->GetMeshes().Get(iIndex); }

int32_t CMeshSet::GetCount() const { return GetImplementation()->GetMeshes().GetCount(); }

CModel3D* CMeshSet::GetModel() const { return GetImplementation()->GetModel(); }
