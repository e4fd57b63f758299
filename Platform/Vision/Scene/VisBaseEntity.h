// The 3D engine's entity: a positioned object that shows a dynamic mesh (its model), drawn
// with the mesh's textures or with a custom texture set, posed by an animation configuration,
// scaled, casting shadows or not, sorted by a key. A hidden entity is neither drawn nor moved
// by the engine layer. Its visibility bounding box follows its transform once it is
// refreshed. Every entity alive is in the scene the render contexts draw (in the frame record,
// where it is when a context draws, with what it showed).
//
// Entities are typed objects: VisGame_cl::CreateEntity makes them by class name
// ("VisBaseEntity_cl" or a registered class derived from it). They are reference counted and
// deleted by their last Release. Main thread only.
#pragma once

#include <string>

#include "Platform/Vision/Scene/VisObject3D.h"
#include "Platform/Vision/VisTypedObject.h"

class VDynamicMesh;
class VisAnimConfig_cl;
class VisShaderSet_cl;
class VisSurfaceTextureSet_cl;

class VisBaseEntity_cl : public VisObject3D_cl, public VTypedObject
{
public:
    VisBaseEntity_cl();
    ~VisBaseEntity_cl() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

    // The hidden switch.
    void SetHidden(bool bHidden) { m_bHidden = bHidden; }
    bool IsHidden() const { return m_bHidden; }

    // The model shown (counted; null: nothing is drawn).
    void SetMesh(VDynamicMesh* pMesh);
    VDynamicMesh* GetMesh() const;
    // Shows the model of that file (loaded as VisGame_cl::LoadDynamicMesh does, reported when
    // it cannot be); null or "" shows nothing.
    void SetMeshFile(const char* szFileName);
    // Textures drawn in place of the mesh's own (counted; null: the mesh's).
    void SetCustomTextureSet(VisSurfaceTextureSet_cl* pSet);
    VisSurfaceTextureSet_cl* GetCustomTextureSet() const;
    // A new texture set for the entity's mesh, filled with the mesh's textures (bEmpty: left
    // empty); null without a mesh. Not given to the entity (SetCustomTextureSet does that).
    VisSurfaceTextureSet_cl* CreateCustomTextureSet(bool bEmpty) const;
    // Whether the last visibility test of any render context the frame draws (the renderer
    // nodes' contexts and the contexts outside them) saw the entity: drawn in the last frame.
    bool WasVisibleInAnyLastFrame() const;
    // How often a texture set was given (null included), for the frame record of the program.
    int GetCustomTextureSetCount() const { return m_iTextureSetCalls; }
    // The shader set the entity draws its model with (counted; null: the model's surfaces'
    // own techniques).
    void SetShaderSet(VisShaderSet_cl* pSet);
    VisShaderSet_cl* GetShaderSet() const;
    // The animation configuration that poses the model (counted; null: the rest pose).
    void SetAnimConfig(VisAnimConfig_cl* pConfig);
    VisAnimConfig_cl* GetAnimConfig() const;

    // A scale on top of the rotation matrix; (1, 1, 1) at first.
    void SetScaling(const VisVector_cl& vScaling) { m_vScaling = vScaling; }
    const VisVector_cl& GetScaling() const { return m_vScaling; }
    void SetCastShadows(bool bCast);
    bool GetCastShadows() const { return m_bCastShadows; }
    int GetCastShadowsCallCount() const { return m_iCastShadowsCalls; }
    // Entities with a lower key are drawn first.
    void SetPrimarySortingKey(signed char iKey) { m_iSortingKey = iKey; }
    signed char GetPrimarySortingKey() const { return m_iSortingKey; }
    void SetExcludeFromOcclusionQueryTest(bool bExclude) { m_bExcludeFromOcclusionQueries = bExclude; }
    bool IsExcludedFromOcclusionQueryTest() const { return m_bExcludeFromOcclusionQueries; }
    // m, beyond which the entity is not drawn; 0 for no limit.
    void SetFarClipDistance(float fDistance) { m_fFarClipDistance = fDistance; }
    float GetFarClipDistance() const { return m_fFarClipDistance; }
    // Drawn in front of everything else.
    void SetAlwaysInForeGround(bool bForeground) { m_bAlwaysInForeground = bForeground; }
    bool IsAlwaysInForeGround() const { return m_bAlwaysInForeground; }
    // Not written into scene files: the entity was made by the program at run time.
    void SetNoExport(bool bNoExport) { m_bNoExport = bNoExport; }
    bool IsNoExport() const { return m_bNoExport; }
    // The entity's key (its name in the scene; empty for none), which VisGame_cl::SearchEntity
    // finds it by.
    void SetEntityKey(const char* szKey) { m_sEntityKey = szKey ? szKey : ""; }
    const char* GetEntityKey() const { return m_sEntityKey.c_str(); }
    // A value of the program's own, kept for it.
    void SetUserValue(int iValue) { m_iUserValue = iValue; }
    int GetUserValue() const { return m_iUserValue; }

    // Recomputes the box the visibility tests use from the current transform.
    void UpdateVisBoundingBox() { ++m_iBoundingBoxUpdates; }
    int GetVisBoundingBoxUpdateCount() const { return m_iBoundingBoxUpdates; }

    // The entities alive, in no particular order (an index is valid until one is destroyed).
    static int GetEntityCount();
    static VisBaseEntity_cl* GetEntity(int iIndex);

private:
    bool m_bHidden = false;
    int m_iBoundingBoxUpdates = 0;
    int m_iSceneIndex = -1; // place in the list of entities alive
    VDynamicMesh* m_pMesh = nullptr;              // counted
    VisSurfaceTextureSet_cl* m_pTextureSet = nullptr; // counted
    VisAnimConfig_cl* m_pAnimConfig = nullptr;    // counted
    VisShaderSet_cl* m_pShaderSet = nullptr;      // counted
    int m_iTextureSetCalls = 0;
    VisVector_cl m_vScaling{1.0f, 1.0f, 1.0f};
    bool m_bCastShadows = false;
    int m_iCastShadowsCalls = 0;
    signed char m_iSortingKey = 0;
    bool m_bExcludeFromOcclusionQueries = false;
    float m_fFarClipDistance = 0.0f;
    bool m_bAlwaysInForeground = false;
    bool m_bNoExport = false;
    int m_iUserValue = 0;
    std::string m_sEntityKey;
};
