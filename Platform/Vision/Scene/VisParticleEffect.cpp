/*
 * Parses particle effect text into group descriptors, builds effects from them and steps their
 * particles, each of which is just a remaining lifetime. The manager loads files and holds
 * references to files and effects; an effect refers to its file and looks up its descriptors there
 * by index on each step. The manager's Tick ages and spawns particles and drops finished effects,
 * and CollectVisibleGroups then gathers the groups to draw.
 */
#include "Platform/Vision/Scene/VisParticleEffect.h"

#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{
// A finite number in [fMin, fMax] from the stream, or false.
bool ReadParticleNumber(std::istringstream& line, float fMin, float fMax, float& fOut)
{
    std::string sWord;
    if (!(line >> sWord) || sWord.size() > 32)
        return false;
    char* pEnd = nullptr;
    const float f = std::strtof(sWord.c_str(), &pEnd);
    // The whole word must be a number, so "1.5x" fails. strtof also accepts "nan" and "inf", and
    // the range test alone would let NaN through.
    if (pEnd == sWord.c_str() || *pEnd != '\0' || !std::isfinite(f) || f < fMin || f > fMax)
        return false;
    fOut = f;
    return true;
}

bool ReadParticleName(std::istringstream& line, std::string& sOut)
{
    return static_cast<bool>(line >> sOut) && sOut.size() <= VisParticleEffectFile_cl::MAX_NAME_LENGTH;
}

bool ReadParticleSwitch(std::istringstream& line, bool& bOut)
{
    float f = 0.0f;
    // The range test admits fractions such as 0.5, so the value must also equal 0 or 1 exactly.
    if (!ReadParticleNumber(line, 0.0f, 1.0f, f) || (f != 0.0f && f != 1.0f))
        return false;
    bOut = f == 1.0f;
    return true;
}

// One key line of a group; false when the key is unknown or its values are not valid.
bool ReadParticleKey(const std::string& sKey, std::istringstream& line, VisParticleDescriptor_t& d)
{
    constexpr float kBig = 1.0e6f;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    if (sKey == "texture")
    {
        // Reads the name, width and height in that order. Fractions in the sizes are cut off by
        // the casts below.
        if (!ReadParticleName(line, d.m_sTexture) || !ReadParticleNumber(line, 0, 16384, a) ||
            !ReadParticleNumber(line, 0, 16384, b))
            return false;
        d.m_iTextureWidth = static_cast<int>(a);
        d.m_iTextureHeight = static_cast<int>(b);
        return true;
    }
    if (sKey == "normalmap")
        return ReadParticleName(line, d.m_sNormalMap);
    if (sKey == "shader")
        return ReadParticleName(line, d.m_sShaderName);
    if (sKey == "smoothanim")
        return ReadParticleSwitch(line, d.m_bSmoothAnimation);
    if (sKey == "softparticles")
        return ReadParticleSwitch(line, d.m_bSoftParticles);
    if (sKey == "distanceswitch")
        return ReadParticleSwitch(line, d.m_bDistanceSwitch);
    if (sKey == "interpolation")
        return ReadParticleSwitch(line, d.m_bInterpolation);
    if (sKey == "fade")
    {
        // All three values are read before one is stored. The mode is truncated, so 1.5 becomes 1.
        if (!ReadParticleNumber(line, 0, 2, a) || !ReadParticleNumber(line, 0, kBig, b) ||
            !ReadParticleNumber(line, 0, kBig, c))
            return false;
        d.m_iFadeMode = static_cast<int>(a);
        d.m_fFadeStart = b;
        d.m_fFadeEnd = c;
        return true;
    }
    if (sKey == "rate")
        return ReadParticleNumber(line, 0, 10000, d.m_Rate[0]) && ReadParticleNumber(line, 0, 10000, d.m_Rate[1]);
    if (sKey == "rate2")
        return ReadParticleNumber(line, -1, 10000, d.m_Rate2[0]) && ReadParticleNumber(line, 0, 10000, d.m_Rate2[1]);
    if (sKey == "lifetime")
        return ReadParticleNumber(line, 0, 600, d.m_fLifetime);
    if (sKey == "randomshare")
        return ReadParticleNumber(line, 0, 1, d.m_fRandomShare);
    if (sKey == "duration")
        return ReadParticleNumber(line, 0, 3600, d.m_fDuration);
    if (sKey == "emission")
        return ReadParticleNumber(line, -kBig, kBig, d.m_fEmission);
    if (sKey == "nearclip")
        return ReadParticleNumber(line, -kBig, kBig, d.m_fNearClipDisplacement);
    if (sKey == "stride")
    {
        if (!ReadParticleNumber(line, 1, 1024, a))
            return false;
        d.m_iStride = static_cast<int>(a);
        return true;
    }
    return false;
}
} // namespace

int VisParticleDescriptor_t::GetParticleEstimate() const
{
    // Upper limit for the particles of one group, with a small reserve. A rate of 100, lifetime 2
    // and random share 0.5 give 1.25 * 100 * 2 * 1.01 + 8 = 260.5, so 260. Even a zero rate gives
    // 8.
    const double n = (1.0 + 0.5 * m_fRandomShare) * m_Rate[0] * m_fLifetime * 1.01 + 8.0;
    // The largest rate and lifetime the parser accepts give millions, so the result is capped
    // before the cast.
    return n >= 65535.0 ? 65535 : static_cast<int>(n);
}

bool VisParticleEffectFile_cl::Parse(const std::string& sText, std::vector<VisParticleDescriptor_t>& descriptors,
                                     std::string& sError)
{
    // Cleared first and filled only at the very end from a local list, so a failed parse leaves
    // the caller with no descriptors.
    descriptors.clear();
    if (static_cast<int64_t>(sText.size()) > MAX_FILE_SIZE)
    {
        sError = "the file is larger than " + std::to_string(MAX_FILE_SIZE) + " bytes";
        return false;
    }
    std::istringstream text(sText);
    std::string sLine;
    int iLine = 0;
    bool bHeader = false;
    bool bInGroup = false;
    std::vector<VisParticleDescriptor_t> parsed;
    while (std::getline(text, sLine))
    {
        ++iLine;
        // getline splits at the newline alone, so text with CRLF line ends leaves a carriage
        // return behind.
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        std::istringstream line(sLine);
        std::string sKey;
        // Blank and comment lines are skipped even before the header, but they still count for the
        // line numbers in errors.
        if (!(line >> sKey) || sKey[0] == '#')
            continue;
        const std::string sWhere = "line " + std::to_string(iLine) + ": ";
        if (!bHeader)
        {
            if (sKey != "VFX1")
            {
                sError = sWhere + "not a particle effect file (no VFX1 header)";
                return false;
            }
            bHeader = true;
            continue;
        }
        bool bOk = true;
        // Groups cannot nest, and the other keys need an open group. For "end", bOk takes the old
        // bInGroup before it is cleared, so an "end" without a group is an error.
        if (sKey == "group")
        {
            // The size is tested before the new group is added, so exactly MAX_GROUPS groups fit.
            if (bInGroup || static_cast<int>(parsed.size()) >= MAX_GROUPS)
            {
                sError = sWhere + (bInGroup ? "a group inside a group" : "more than 32 groups");
                return false;
            }
            parsed.emplace_back();
            bOk = ReadParticleName(line, parsed.back().m_sName);
            bInGroup = true;
        }
        else if (sKey == "end")
            bOk = bInGroup, bInGroup = false;
        else
            bOk = bInGroup && ReadParticleKey(sKey, line, parsed.back());
        std::string sRest;
        // Words left over after the values make the line invalid: "lifetime 2 3" fails, and so
        // does a comment placed after a value.
        if (!bOk || (line >> sRest))
        {
            sError = sWhere + "'" + sKey + "' is not valid here";
            return false;
        }
    }
    // These errors show only once the text has ended: no header at all, a last group left open, or
    // a header without groups.
    if (!bHeader || bInGroup || parsed.empty())
    {
        sError = !bHeader ? "not a particle effect file (no VFX1 header)"
                          : (bInGroup ? "a group without its end" : "no group");
        return false;
    }
    descriptors = std::move(parsed);
    return true;
}

VisParticleEffect_cl* VisParticleEffectFile_cl::CreateParticleEffectInstance(const VisVector_cl& vPos,
                                                                              const VisVector_cl& /*vOri*/)
{
    VisParticleEffect_cl* pEffect = new VisParticleEffect_cl(this);
    pEffect->SetPosition(vPos);
    VisParticleGroupManager_cl::GlobalManager().AddEffect(pEffect);
    return pEffect;
}

void VisParticleGroup_cl::SetTechnique(VCompiledTechnique* pTechnique) { m_spTechnique = pTechnique; }

VisParticleEffect_cl::VisParticleEffect_cl(VisParticleEffectFile_cl* pFile) : m_spFile(pFile)
{
    // Makes one group per descriptor, in file order. Emission and interpolation are copied into
    // the group, while the rest is looked up through m_iDescriptor. A null file gives an effect
    // without groups.
    for (int i = 0; pFile && i < pFile->GetDescriptorCount(); ++i)
    {
        const VisParticleDescriptor_t& desc = *pFile->GetDescriptor(i);
        VisParticleGroup_cl* pGroup = new VisParticleGroup_cl((pFile->GetFilename() + ":" + desc.m_sName).c_str());
        pGroup->m_iDescriptor = i;
        pGroup->m_fEmission = desc.m_fEmission;
        pGroup->m_bInterpolation = desc.m_bInterpolation;
        m_Groups.emplace_back(pGroup);
    }
}

VisParticleEffect_cl::~VisParticleEffect_cl() = default;

void VisParticleEffect_cl::Restart()
{
    m_bFinishing = false;
    for (auto& spGroup : m_Groups)
    {
        // Groups with a negative emission keep their living particles through a restart; in the
        // others the particles are dropped. The clocks and end flags are reset for both.
        if (spGroup->m_fEmission >= 0.0f)
            spGroup->m_Lives.clear();
        spGroup->m_fEmitTime = 0.0f;
        spGroup->m_fSpawnCarry = 0.0f;
        spGroup->m_bDead = false;
        spGroup->m_bFinished = false;
    }
}

void VisParticleEffect_cl::SetFinished()
{
    // Stops emission only. The particles already alive run out in Tick, which marks a group dead
    // once it is empty.
    m_bFinishing = true;
    for (auto& spGroup : m_Groups)
        spGroup->m_bFinished = true;
}

void VisParticleEffect_cl::Dispose()
{
    if (m_bDisposed)
        return;
    // Set before the effect leaves the manager, so a second call returns at once.
    m_bDisposed = true;
    for (auto& spGroup : m_Groups)
    {
        spGroup->m_Lives.clear();
        spGroup->m_bDead = spGroup->m_bFinished = true;
    }
    // Must stay the last step: the manager may hold the last reference, and then this call deletes
    // the effect.
    VisParticleGroupManager_cl::GlobalManager().RemoveEffect(this);
}

bool VisParticleEffect_cl::IsDead() const
{
    // An effect without groups counts as dead.
    for (const auto& spGroup : m_Groups)
        if (!spGroup->m_bDead)
            return false;
    return true;
}

void VisParticleEffect_cl::SetFillPercentage(float fPercentage, float /*fSecond*/)
{
    m_fFillPercentage = std::clamp(fPercentage, 0.0f, 100.0f);
}

void VisParticleEffect_cl::RespawnAllParticles()
{
    for (auto& spGroup : m_Groups)
    {
        const VisParticleDescriptor_t* pDesc = m_spFile->GetDescriptor(spGroup->m_iDescriptor);
        // The fill is a share of the estimate: 260 at 50 percent gives 130 particles.
        const int iFill = pDesc ? static_cast<int>(pDesc->GetParticleEstimate() * m_fFillPercentage / 100.0f) : 0;
        // Replaces the living particles instead of adding to them. All start with the full
        // lifetime, so they also expire together.
        spGroup->m_Lives.assign(static_cast<size_t>(iFill), pDesc ? pDesc->m_fLifetime : 0.0f);
        // Revives a dead group but leaves m_bFinished as it is, so a finished group only plays out
        // these particles.
        if (iFill > 0)
            spGroup->m_bDead = false;
    }
}

int VisParticleEffect_cl::GetLiveParticleCount() const
{
    int iCount = 0;
    for (const auto& spGroup : m_Groups)
        iCount += spGroup->GetNumOfParticles();
    return iCount;
}

// Steps each group in a fixed order: age and remove particles, advance the emission clock, spawn,
// then decide whether the group is dead. Spawning comes after ageing, so a new particle keeps its
// full lifetime until the next step.
void VisParticleEffect_cl::Tick(float fTimeDelta)
{
    // A halted effect stands still; a paused one emits nothing while its particles live on.
    if (m_bHalted || m_bDisposed || fTimeDelta <= 0.0f)
        return;
    for (auto& spGroup : m_Groups)
    {
        VisParticleGroup_cl& group = *spGroup;
        const VisParticleDescriptor_t* pDesc = m_spFile->GetDescriptor(group.m_iDescriptor);
        if (!pDesc)
            continue;
        for (float& fLife : group.m_Lives)
            fLife -= fTimeDelta;
        group.m_Lives.erase(std::remove_if(group.m_Lives.begin(), group.m_Lives.end(), [](float f) { return f <= 0.0f; }),
                            group.m_Lives.end());
        // The clock stands still during a pause, so a pause does not use up the group's duration.
        if (!m_bPaused)
            group.m_fEmitTime += fTimeDelta;
        // A duration of 0 sets no time limit; such a group emits until it is finished from
        // outside.
        if (pDesc->m_fDuration > 0.0f && group.m_fEmitTime >= pDesc->m_fDuration)
            group.m_bFinished = true;
        if (!m_bPaused && !group.m_bFinished && !group.m_bBeyondSimulationDistance)
        {
            const float fRate = pDesc->m_Rate[0] * std::max(m_fIntensity, 0.0f);
            // Carries the fraction of a particle over to the next step. A rate of 5 at intensity 1
            // over 0.5 seconds gives 2.5: two particles now and 0.5 kept.
            group.m_fSpawnCarry += fRate * fTimeDelta;
            const int iLimit = pDesc->GetParticleEstimate();
            while (group.m_fSpawnCarry >= 1.0f && static_cast<int>(group.m_Lives.size()) < iLimit)
            {
                group.m_Lives.push_back(pDesc->m_fLifetime);
                group.m_fSpawnCarry -= 1.0f;
            }
            // At the particle limit the carry would pile up and burst out once room appears; the
            // cap leaves at most one particle waiting.
            group.m_fSpawnCarry = std::min(group.m_fSpawnCarry, 1.0f);
        }
        // Both conditions are needed: an empty group that is still emitting may spawn again in a
        // later step.
        group.m_bDead = group.m_bFinished && group.m_Lives.empty();
        const float fExtent = pDesc->m_fLifetime * (1.0f + std::sqrt(m_vWind.x * m_vWind.x + m_vWind.y * m_vWind.y + m_vWind.z * m_vWind.z)) * m_fScaling;
        // The extent only grows during stepping, so the box does not shrink when wind or scaling
        // drops. Lifetime 2, wind (3, 4, 0) and scaling 1 give 2 * (1 + 5) = 12.
        group.m_fBoxExtent = std::max(group.m_fBoxExtent, fExtent);
    }
}

bool VisParticleEffect_cl::GetGroupBoundingBox(int i, VisBoundingBox_cl& box) const
{
    const VisParticleGroup_cl* pGroup = GetParticleGroup(i);
    if (!pGroup)
        return false;
    // The box is a cube around the effect's current position, reaching the extent to each side.
    // With a null group, box was left untouched above.
    const float e = pGroup->GetBoxExtent();
    box = VisBoundingBox_cl(VisVector_cl(m_vPosition.x - e, m_vPosition.y - e, m_vPosition.z - e),
                            VisVector_cl(m_vPosition.x + e, m_vPosition.y + e, m_vPosition.z + e));
    return true;
}

VisParticleGroupManager_cl& VisParticleGroupManager_cl::GlobalManager()
{
    static VisParticleGroupManager_cl s_Manager;
    return s_Manager;
}

VisParticleEffectFile_cl* VisParticleGroupManager_cl::LoadFromFile(const char* szFileName, bool bForceUnique)
{
    const std::string sName = szFileName ? szFileName : "";
    // Reuse goes by the exact name, so the same path in other case or with other slashes is loaded
    // again. bForceUnique skips the lookup and adds a further file under the same name.
    if (!bForceUnique)
        for (const auto& spFile : m_Files)
            if (spFile->GetFilename() == sName)
                return spFile;
    std::string sError;
    std::string sText;
    if (!Vision::File.ReadText(sName.c_str(), VisParticleEffectFile_cl::MAX_FILE_SIZE, sText, sError))
    {
        Vision::Error.Warning("VisParticleGroupManager_cl::LoadFromFile: '%s' cannot be loaded: %s", sName.c_str(),
                              sError.c_str());
        return nullptr;
    }
    VisParticleEffectFile_cl* pFile = LoadFromText(sName.c_str(), sText);
    // LoadFromText has already triggered OnResourceChanged, so its callbacks run before the
    // textures are loaded.
    if (pFile)
        pFile->LoadTextures();
    return pFile;
}

void VisParticleEffectFile_cl::LoadTextures()
{
    // Texture names are relative to the effect file's folder. The slash is kept, so "fx/smoke"
    // gives "fx/"; a name without a slash gives no folder.
    const size_t uSlash = m_sName.find_last_of("\\/");
    const std::string sFolder = uSlash == std::string::npos ? std::string() : m_sName.substr(0, uSlash + 1);
    // Takes the texture and normal map of each group. Empty names and textures that fail to load
    // are skipped, and m_Textures keeps the rest.
    for (const VisParticleDescriptor_t& d : m_Descriptors)
        for (const std::string* pName : {&d.m_sTexture, &d.m_sNormalMap})
            if (!pName->empty())
                if (VTextureObject* pTexture = Vision::TextureManager.Load2DTexture((sFolder + *pName).c_str()))
                    m_Textures.emplace_back(pTexture);
}

VisParticleEffectFile_cl* VisParticleGroupManager_cl::LoadFromText(const char* szName, const std::string& sText)
{
    std::vector<VisParticleDescriptor_t> descriptors;
    std::string sError;
    if (!VisParticleEffectFile_cl::Parse(sText, descriptors, sError))
    {
        Vision::Error.Warning("VisParticleGroupManager_cl::LoadFromFile: '%s' is not a valid effect file: %s",
                              szName ? szName : "", sError.c_str());
        return nullptr;
    }
    VisParticleEffectFile_cl* pFile = new VisParticleEffectFile_cl();
    pFile->m_sName = szName ? szName : "";
    pFile->m_Descriptors = std::move(descriptors);
    // The file joins the list before the callbacks run, so a listener that looks it up by name can
    // find it. No check for an existing file of that name is made here.
    m_Files.emplace_back(pFile);
    VisParticleResourceDataObject_cl data(&OnResourceChanged, pFile, VisParticleResourceDataObject_cl::ACTION_LOADED);
    OnResourceChanged.TriggerCallbacks(&data);
    return pFile;
}

void VisParticleGroupManager_cl::RemoveEffect(VisParticleEffect_cl* pEffect)
{
    // An effect that is not in the list is ignored, so Dispose and Tick may both ask to remove the
    // same one.
    const auto it = std::find_if(m_Effects.begin(), m_Effects.end(),
                                 [pEffect](const VSmartPtr<VisParticleEffect_cl>& sp) { return sp.GetPtr() == pEffect; });
    if (it != m_Effects.end())
        m_Effects.erase(it); // may delete the effect
}

void VisParticleGroupManager_cl::Tick(float fTimeDelta)
{
    int iAlive = 0;
    // Effects may leave while stepping: hold them for the step.
    std::vector<VSmartPtr<VisParticleEffect_cl>> effects = m_Effects;
    for (const auto& spEffect : effects)
    {
        spEffect->Tick(fTimeDelta);
        // A finished effect stays in the list unless it is set to be removed. Effects removed here
        // do not count towards the peak.
        if (spEffect->IsDisposed() || (spEffect->GetRemoveWhenFinished() && spEffect->IsDead()))
            RemoveEffect(spEffect);
        else
            iAlive += spEffect->GetLiveParticleCount();
    }
    m_iPeakParticles = std::max(m_iPeakParticles, iAlive);
}

void VisParticleGroupManager_cl::PurgeEffects(bool bAll)
{
    if (bAll)
    {
        m_Effects.clear();
        return;
    }
    // A count of 1 means that only this list still holds the effect.
    m_Effects.erase(std::remove_if(m_Effects.begin(), m_Effects.end(),
                                   [](const VSmartPtr<VisParticleEffect_cl>& sp) { return sp->GetRefCount() <= 1; }),
                    m_Effects.end());
}

void VisParticleGroupManager_cl::PurgeFiles(bool bAll)
{
    // Each effect holds a reference to its file, so a file in use stays unless bAll is set. Even
    // then the effect keeps the file alive, only unlisted. Purging effects first lets more files
    // go.
    m_Files.erase(std::remove_if(m_Files.begin(), m_Files.end(),
                                 [bAll](const VSmartPtr<VisParticleEffectFile_cl>& sp) {
                                     return bAll || sp->GetRefCount() <= 1;
                                 }),
                  m_Files.end());
}

void VisParticleGroupManager_cl::CollectVisibleGroups(VisParticleGroupCollection_cl& collection) const
{
    for (const auto& spEffect : m_Effects)
    {
        const bool bShown = spEffect->IsVisible() && !spEffect->IsDisposed();
        for (int i = 0; i < spEffect->GetParticleGroupCount(); ++i)
        {
            VisParticleGroup_cl* pGroup = spEffect->GetParticleGroup(i);
            const bool bDrawn = bShown && pGroup->GetNumOfParticles() > 0;
            // Written for hidden and empty groups too, otherwise a group that was drawn once would
            // keep its old mark.
            pGroup->SetVisibleLastFrame(bDrawn);
            if (bDrawn)
                collection.AppendEntry(pGroup);
        }
    }
}
