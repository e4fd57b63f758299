// One aircraft of the menu's plane preview: its body mesh and propeller mesh with their
// shaders, the camouflage cross-fade, the decals and lights, and the spinning propellers. The
// body sits at the origin and turns by the Euler angles applied; each propeller turns about
// the body's long axis at the gallery's speed. Drawn into the preview's render context.
//
// A body surface whose effect matches "PlayerPlane2*" is painted with the camouflage; so is a
// surface without a shader of its own (other than the three decal surfaces, which take the
// same shader for their decal).
//
// Limits: at most MAX_PROPELLERS propellers and MAX_SURFACES camouflage or propeller
// surfaces (more are reported and left out). The engine's objects stay out of sight here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SPlaneGalleryTable;

class CPlaneRenderable
{
public:
    static constexpr int32_t MAX_PROPELLERS = 6;
    static constexpr int32_t MAX_SURFACES = 32;
    static constexpr const char* CAMO_EFFECT = "PlayerPlane2Menu";
    static constexpr const char* BODY_EFFECT_WILDCARD = "PlayerPlane2*";
    static constexpr const char* DECAL_PATH_FORMAT = "X_Assets\\Planes\\Textures\\DECALS\\%s%02d.dds";
    // The half turn of the propellers behind the origin on these two types, and its shift.
    static constexpr float FLIPPED_PROPELLER_SHIFT = 0.23f;

    // Loads the plane's meshes and shaders and applies player 0's decals; the lights are the
    // gallery's (kept, not owned; null: none).
    CPlaneRenderable(int32_t iPlane, const SPlaneGalleryTable* pLights);
    virtual ~CPlaneRenderable();
    CPlaneRenderable(const CPlaneRenderable&) = delete;
    CPlaneRenderable& operator=(const CPlaneRenderable&) = delete;

    int32_t GetPlane() const { return m_iPlane; }
    // The body's rotation (degrees) and every propeller's matrix.
    void SetRotation(float fYaw, float fPitch, float fRoll);
    // Propellers spin, the camouflage blend moves on.
    void Update(float fDt);
    // Starts a cross-fade to the camouflage texture file at that speed (1: one second).
    void StartCamoBlend(const char* szTexture, float fSpeed);
    // Kind 0 wing art, 1 nose art, 2 cockpit art (any other: wing art).
    void SetDecal(int32_t iKind, int32_t iNumber);
    // Draws the body and each propeller (between the engine's entity rendering begin and end).
    void Render();

    int32_t GetPropellerCount() const { return m_iPropellerCount; }
    float GetPropellerSpeed() const { return m_fPropellerSpeed; }
    float GetPropellerAngle(int32_t i) const;
    // The propeller's 4 x 4 matrix (rows in order; translation in the fourth column).
    void GetPropellerMatrix(int32_t i, float afMatrix[16]) const;
    int32_t GetCamoSurfaceCount() const;
    int32_t GetPropellerSurfaceCount() const;
    float GetCamoBlendPosition() const { return m_fBlendPosition; }
    float GetCamoBlendSpeed() const { return m_fBlendSpeed; }
    // The texture names of camouflage surface i's samplers 0 and 4 ("" for none).
    std::string GetCamoSampler(int32_t iSurface, int32_t iSampler) const;
    // The decal texture the surface of that kind shows ("" for none).
    std::string GetDecalTexture(int32_t iKind) const;
    // The body's surface-shader list in drawing order (surface names), after the first draw.
    std::string DescribeBodyList() const;
    const std::string& GetBodyMeshName() const;

    // The spin and placement of a propeller: the spin about x by the angle (degrees), for plane
    // types 56 and 123 a propeller behind the origin turned half a turn about z and moved by
    // +0.23 along x; then the body's rotation (rows, 3 x 3) applied to both.
    static void ComputePropellerMatrix(int32_t iPlane, const float afBody[9], const float afPosition[3], float fAngle,
                                       float afMatrix[16]);

private:
    struct SEngineParts;
    void PrepareCamoSurfaces();
    void PreparePropellerSurfaces();
    void ApplyLights(void* pPass) const;

    int32_t m_iPlane;
    const SPlaneGalleryTable* m_pLights; // not owned
    std::unique_ptr<SEngineParts> m_pEngine;
    float m_afBody[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float m_aafPropellerPositions[MAX_PROPELLERS][3] = {};
    float m_afPropellerAngles[MAX_PROPELLERS] = {};
    int32_t m_iPropellerCount = 0;
    float m_fPropellerSpeed = 90.0f; // degrees per second
    float m_afAngles[3] = {0.0f, 0.0f, 0.0f};
    bool m_bPrepared = false;
    float m_fBlendPosition = 0.0f;
    float m_fBlendSpeed = 0.0f;
};
