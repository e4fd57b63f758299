// Finding a mesh's material by name: the plane models and the menu's plane preview put
// camouflage, decals and damage on the surfaces their meshes name.
#pragma once

class VDynamicMesh;
class VisSurface_cl;

// The first surface of the mesh whose name equals szName exactly (case-sensitive); null for
// none, a null mesh or a null name.
VisSurface_cl* FindSurfaceByName(const VDynamicMesh* pMesh, const char* szName);
