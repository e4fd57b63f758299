// The engine's particle effects, in a small text format of this engine's own:
//
//   VFX1
//   group <name>              starts a group descriptor; the keys below fill it
//   texture <file> <w> <h>    the group's texture and its size in pixels
//   normalmap <file>          its normal map (none when absent)
//   shader <name>             its shader name ("customShader" keeps a shader of its own)
//   smoothanim 0|1   softparticles 0|1   distanceswitch 0|1   interpolation 0|1
//   fade <mode> <start> <end> fade mode and distances (m)
//   rate <a> <b>              particles per second (first pair)
//   rate2 <a> <b>             a second pair (first value -1: none)
//   lifetime <s>              seconds a particle lives
//   randomshare <r>           share of random spread of the lifetime (0..1)
//   duration <s>              seconds the group emits (0: until finished)
//   emission <v>              a negative value keeps the live particles on a restart
//   nearclip <f>              near-clip displacement
//   stride <bytes>            bytes per particle
//   end
//
// Texture and normal-map files are named relative to the effect file's folder; a file loaded
// from the data loads them through the texture manager and holds them (one that cannot be
// loaded is warned by the texture manager and left out).
// A file (VisParticleEffectFile_cl) holds the descriptors; an effect (VisParticleEffect_cl) is
// one instance of it with one group per descriptor. Particles are simulated and counted (not
// drawn): the group manager steps every live effect once per frame, and the visibility
// collector hands the groups with live particles to the render loop. Main thread only.
#pragma once

#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisMatrix3x3.h"
#include "Platform/Vision/Scene/VisParticleGroup.h"
#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisCallback.h"
#include "Platform/Vision/VisMath.h"

#include <cstdint>
#include <string>
#include <vector>

class VisParticleEffect_cl;

// One group descriptor of an effect file.
struct VisParticleDescriptor_t
{
    std::string m_sName;
    std::string m_sTexture;
    int m_iTextureWidth = 0;
    int m_iTextureHeight = 0;
    std::string m_sNormalMap;
    std::string m_sShaderName;
    bool m_bSmoothAnimation = false;
    bool m_bSoftParticles = false;
    bool m_bDistanceSwitch = false;
    bool m_bInterpolation = true;
    int m_iFadeMode = 0;
    float m_fFadeStart = 0.0f;
    float m_fFadeEnd = 0.0f;
    float m_Rate[2] = {10.0f, 10.0f};
    float m_Rate2[2] = {-1.0f, 0.0f};
    float m_fLifetime = 1.0f;
    float m_fRandomShare = 0.0f;
    float m_fDuration = 0.0f;
    float m_fEmission = 1.0f;
    float m_fNearClipDisplacement = 0.0f; // may hold the bit pattern of a mark: compare bits
    int m_iStride = 64;
    VSmartPtr<VCompiledEffect> m_spShaderEffect;

    // Particles alive at once at the first rate: int((1 + 0.5 r) x rate x lifetime x 1.01 + 8),
    // at most 65535.
    int GetParticleEstimate() const;
};

class VisParticleEffectFile_cl : public VRefCounter
{
public:
    // The largest file read, bytes; more groups or longer names than these are refused.
    static constexpr int64_t MAX_FILE_SIZE = 64 * 1024;
    static constexpr int MAX_GROUPS = 32;
    static constexpr size_t MAX_NAME_LENGTH = 128;

    // Parses the text into descriptors; false with the reason when it is not a valid file.
    static bool Parse(const std::string& sText, std::vector<VisParticleDescriptor_t>& descriptors,
                      std::string& sError);

    const std::string& GetFilename() const { return m_sName; }
    int GetDescriptorCount() const { return static_cast<int>(m_Descriptors.size()); }
    VisParticleDescriptor_t* GetDescriptor(int i)
    {
        return i >= 0 && i < GetDescriptorCount() ? &m_Descriptors[static_cast<size_t>(i)] : nullptr;
    }
    const VisParticleDescriptor_t* GetDescriptor(int i) const
    {
        return i >= 0 && i < GetDescriptorCount() ? &m_Descriptors[static_cast<size_t>(i)] : nullptr;
    }
    // Resource flags (0x200: kept by the program).
    void SetResourceFlag(uint32_t uFlag) { m_uResourceFlags |= uFlag; }
    uint32_t GetResourceFlags() const { return m_uResourceFlags; }

    // A new effect at the position, orientation (Euler degrees, unused by this engine) in the
    // engine's global effect list (which holds one reference).
    VisParticleEffect_cl* CreateParticleEffectInstance(const VisVector_cl& vPos, const VisVector_cl& vOri);

    // The textures the file holds (those of a file loaded from the data), in descriptor order.
    int GetTextureCount() const { return static_cast<int>(m_Textures.size()); }
    VTextureObject* GetTexture(int i) const
    {
        return i >= 0 && i < GetTextureCount() ? m_Textures[static_cast<size_t>(i)].GetPtr() : nullptr;
    }

private:
    friend class VisParticleGroupManager_cl;
    // Loads the descriptors' textures and normal maps from the file's folder.
    void LoadTextures();

    std::string m_sName;
    uint32_t m_uResourceFlags = 0;
    std::vector<VisParticleDescriptor_t> m_Descriptors;
    std::vector<VSmartPtr<VTextureObject>> m_Textures;
};

class VisParticleEffect_cl : public VRefCounter
{
public:
    explicit VisParticleEffect_cl(VisParticleEffectFile_cl* pFile);
    ~VisParticleEffect_cl() override;

    VisParticleEffectFile_cl* GetSourceEffect() const { return m_spFile; }
    int GetParticleGroupCount() const { return static_cast<int>(m_Groups.size()); }
    VisParticleGroup_cl* GetParticleGroup(int i) const
    {
        return i >= 0 && i < GetParticleGroupCount() ? m_Groups[static_cast<size_t>(i)].GetPtr() : nullptr;
    }

    // Every group starts again from its beginning (live particles kept by a group whose emission
    // is negative).
    void Restart();
    // A paused effect emits nothing; its live particles go on and die.
    void SetPause(bool bPaused) { m_bPaused = bPaused; }
    bool IsPaused() const { return m_bPaused; }
    void SetHalted(bool bHalted) { m_bHalted = bHalted; }
    bool IsHalted() const { return m_bHalted; }
    // No new particles; the effect ends once its live particles have died.
    void SetFinished();
    bool IsFinishing() const { return m_bFinishing; }
    // Removed from the engine's list at once (deleted when no other reference is left).
    void Dispose();
    bool IsDisposed() const { return m_bDisposed; }
    void SetRemoveWhenFinished(bool bRemove) { m_bRemoveWhenFinished = bRemove; }
    bool GetRemoveWhenFinished() const { return m_bRemoveWhenFinished; }
    // Every group has ended (no live particles and no more to emit); true without groups.
    bool IsDead() const;

    void SetIntensity(float fIntensity) { m_fIntensity = fIntensity; }
    float GetIntensity() const { return m_fIntensity; }
    void SetWindSpeed(const VisVector_cl& vWind, bool bLocalSpace)
    {
        m_vWind = vWind;
        m_bWindLocal = bLocalSpace;
    }
    const VisVector_cl& GetWindSpeed() const { return m_vWind; }
    bool IsWindInLocalSpace() const { return m_bWindLocal; }
    void SetPosition(const VisVector_cl& vPos) { m_vPosition = vPos; }
    const VisVector_cl& GetPosition() const { return m_vPosition; }
    void SetRotationMatrix(const VisMatrix3x3_cl& mRot) { m_mRotation = mRot; }
    const VisMatrix3x3_cl& GetRotationMatrix() const { return m_mRotation; }
    void SetScaling(float fScale) { m_fScaling = fScale; }
    float GetScaling() const { return m_fScaling; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    bool IsVisible() const { return m_bVisible; }
    // Each group's emitter fills that percentage of its particles at the next respawn.
    void SetFillPercentage(float fPercentage, float fSecond);
    // Every group's particles are replaced by its fill (none at 0 percent).
    void RespawnAllParticles();

    int GetLiveParticleCount() const;
    // The world box group i covers: the effect's position with the group's extent on every
    // side (a point before the group has ticked); false without group i.
    bool GetGroupBoundingBox(int i, VisBoundingBox_cl& box) const;
    // One simulation step (nothing while halted).
    void Tick(float fTimeDelta);

private:
    VSmartPtr<VisParticleEffectFile_cl> m_spFile;
    std::vector<VSmartPtr<VisParticleGroup_cl>> m_Groups;
    VisVector_cl m_vPosition;
    VisMatrix3x3_cl m_mRotation;
    VisVector_cl m_vWind;
    bool m_bWindLocal = false;
    float m_fIntensity = 1.0f;
    float m_fScaling = 1.0f;
    float m_fFillPercentage = 0.0f;
    bool m_bVisible = true;
    bool m_bPaused = false;
    bool m_bHalted = false;
    bool m_bFinishing = false;
    bool m_bDisposed = false;
    bool m_bRemoveWhenFinished = true;
};

// What the manager's resource callback hands its handlers: the file and the action (16: loaded).
class VisParticleResourceDataObject_cl : public IVisCallbackDataObject_cl
{
public:
    static constexpr int ACTION_LOADED = 16;
    VisParticleResourceDataObject_cl(VisCallback_cl* pSender, VisParticleEffectFile_cl* pFile, int iAction)
        : IVisCallbackDataObject_cl(pSender), m_pResource(pFile), m_iAction(iAction)
    {
    }
    VisParticleEffectFile_cl* m_pResource;
    int m_iAction;
};

class VisParticleGroupManager_cl
{
public:
    static VisParticleGroupManager_cl& GlobalManager();

    // Loads the file through the file manager once per name (its resource callback fires with
    // action 16); null with a warning when it is missing or not a valid effect file.
    VisParticleEffectFile_cl* LoadFromFile(const char* szFileName, bool bForceUnique = false);
    // The file from text already in memory (tests, tools); same rules as a load.
    VisParticleEffectFile_cl* LoadFromText(const char* szName, const std::string& sText);

    // The engine's effects, each held by one reference of the list.
    int GetEffectCount() const { return static_cast<int>(m_Effects.size()); }
    VisParticleEffect_cl* GetEffect(int i) const
    {
        return i >= 0 && i < GetEffectCount() ? m_Effects[static_cast<size_t>(i)].GetPtr() : nullptr;
    }
    // Steps every effect; effects disposed or finished with their remove flag set leave the list.
    void Tick(float fTimeDelta);
    // Drops effects that nothing but the list holds (bAll: every effect).
    void PurgeEffects(bool bAll);
    // Files that nothing but the manager holds are forgotten (bAll: every file).
    void PurgeFiles(bool bAll);
    // Puts the visible groups with live particles of every effect into the collection.
    void CollectVisibleGroups(VisParticleGroupCollection_cl& collection) const;
    // The most particles alive at once in any frame so far, and a reset of it.
    int GetPeakParticleCount() const { return m_iPeakParticles; }
    void ResetPeakParticleCount() { m_iPeakParticles = 0; }
    int GetLoadedFileCount() const { return static_cast<int>(m_Files.size()); }

    VisCallback_cl OnResourceChanged;

private:
    friend class VisParticleEffectFile_cl;
    friend class VisParticleEffect_cl;
    void AddEffect(VisParticleEffect_cl* pEffect) { m_Effects.emplace_back(pEffect); }
    void RemoveEffect(VisParticleEffect_cl* pEffect);

    std::vector<VSmartPtr<VisParticleEffectFile_cl>> m_Files;
    std::vector<VSmartPtr<VisParticleEffect_cl>> m_Effects;
    int m_iPeakParticles = 0;
};
