// The look of a detailed plane model's surfaces (the whole model or one part of the divided
// one): damaged surfaces switch from the intact to the damaged textures of the plane's shader
// ("PlayerPlane2" with a parameter string naming the damaged colour and normal maps in place of
// the intact ones), and the nose, wing and cockpit art chosen for the plane shows on the
// surfaces "noseart", "wingart" and "cockpitart" ("PlayerPlaneDecal" with the art's texture in
// its fifth sampler). Both go through a copy of the mesh's shader set given to this model's
// entity only, so other planes of the type keep their look. A change of damage reaches the
// screen one update after it is seen: the effect is made in one update and put into the shader
// set in the next. Main thread only.
#pragma once

#include "Game/GlobalData/PlaneVisualModelConfig.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CObject3D;
class VCompiledEffect;
class VDynamicMesh;
class VisShaderSet_cl;
class VisSurface_cl;
class VTextureObject;

class CPlaneDamageShading
{
public:
    static constexpr const char* SURFACE_EFFECT = "PlayerPlane2";
    static constexpr const char* DECAL_EFFECT = "PlayerPlaneDecal";
    static constexpr int DECAL_EFFECT_FLAGS = 2;
    // The sampler of a decal effect's pass that shows the art.
    static constexpr int DECAL_SAMPLER = 4;
    // The art kinds, in the order their surfaces are written.
    enum EDecal : int32_t
    {
        COCKPIT_ART = 0,
        NOSE_ART,
        WING_ART,
        DECAL_COUNT
    };
    // The largest art number a file name can carry ("%02d" of the folder's files).
    static constexpr int32_t MAX_DECAL_NUMBER = 99;

    // The intact and damaged parameter strings of the divided model, filled by the first part
    // that has a damage material and shared by the others.
    struct SDamageStrings
    {
        std::string m_sIntact;
        std::string m_sDamaged;
    };

    CPlaneDamageShading();
    ~CPlaneDamageShading();
    CPlaneDamageShading(const CPlaneDamageShading&) = delete;
    CPlaneDamageShading& operator=(const CPlaneDamageShading&) = delete;

    // The whole model's shading: the four textures, a shader set of its own, the strings from
    // the first damage entry's material and one surface entry per damage entry.
    void SetupWhole(const SHighLODConfig& config, CObject3D* pObject);
    // A part's shading: none (and no shader set of its own) when no damage entry names a
    // material of the part; else as the whole model, the strings made once for the divided model.
    void SetupPart(const SHighLODConfig& config, int32_t iVisualPart, CObject3D* pObject, SDamageStrings& shared);
    bool HasShaderSet() const;

    // Whether the damage entry of that index shows damage (the visual model's flags).
    using FSurfaceDamaged = std::function<bool(int32_t)>;
    // Puts the pending effects into the shader set, then makes the effect of every surface whose
    // damage changed (all of them after a reset) pending.
    void Update(const FSurfaceDamaged& isDamaged);
    // Every surface is made again from its damage in the next update (a model shown again).
    void ClearInitialised() { m_bInitialised = false; }

    // The art on this model's own surfaces (nothing for a model without a shader set).
    void SetDecals(int32_t iNose, int32_t iWing, int32_t iCockpit);
    // The art written into the mesh's own surfaces (every entity of the mesh shows it until it
    // gets art of its own): the fifth sampler of each art surface's pass, when it has one.
    static void ApplyModelDecalTextures(VDynamicMesh* pMesh, int32_t iNose, int32_t iWing, int32_t iCockpit);

    // "X_Assets\Planes\Textures\DECALS\NoseArt07.dds" for NOSE_ART, 7.
    static std::string DecalFileName(int32_t iKind, int32_t iNumber);
    // The art's number brought into 0 .. MAX_DECAL_NUMBER and down to the nearest number whose
    // file exists (reported when it changes); -1 (reported) when no file of the kind exists.
    static int32_t ExistingDecalNumber(int32_t iKind, int32_t iNumber);
    // The texture of the art, or null (reported) when none of the kind exists.
    static VTextureObject* LoadDecalTexture(int32_t iKind, int32_t iNumber);
    // The parameter string with the intact file names replaced by the damaged ones; every name
    // and the string itself first have their '/' turned into '\'.
    static std::string DamagedParameters(const std::string& sIntact, const SHighLODConfig& config);

    // For the tests and the frame summary.
    int32_t GetSurfaceCount() const;
    // The state last applied to the surface entry (true damaged).
    bool IsSurfaceDamaged(int32_t iIndex) const;
    const VisSurface_cl* GetSurface(int32_t iIndex) const;
    VisShaderSet_cl* GetShaderSet() const;
    const std::string& GetIntactParameters() const { return m_sIntact; }
    const std::string& GetDamagedParameters() const { return m_sDamaged; }
    VCompiledEffect* GetDecalEffect(int32_t iKind) const;

private:
    // The engine's objects the shading holds: the mesh, the shader set, the textures, the
    // surface entries and their effects, the decal effects.
    struct SState;

    void LoadTextures(const SHighLODConfig& config);
    // A copy of the mesh's shader set, given to the entity.
    void MakeShaderSet(CObject3D* pObject);
    void AddSurface(int32_t iInfo, const char* szMaterial);

    std::unique_ptr<SState> m_pState;
    std::string m_sIntact;
    std::string m_sDamaged;
    bool m_bInitialised = false;
};
