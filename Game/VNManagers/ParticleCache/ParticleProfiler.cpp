/*
 * Gathers usage figures for particle effects and turns them into a tab-separated table.
 * RecordEvent counts events and Update samples the cache's running emitters; both find their entry
 * through EntryOf, which keys it by the effect's file name, so emitters playing the same file
 * share one entry. An entry exists only after AddEffect has run for an emitter of that file, which
 * RecordEvent does first and Update does not. Format computes averages and ratios from the raw
 * sums, and WriteFile stores that text under the name BeginScene built.
 */
#include "Game/VNManagers/ParticleCache/ParticleProfiler.h"

#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Platform/Vision/Scene/VisParticleEffect.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{
// The calendar text "Www Mmm dd hh:mm:ss yyyy\n" of a local time, with the "C" locale's names.
std::string ProfilerCalendarText(std::time_t time)
{
    static const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Zeroed first, so the fields hold defined values even if localtime_r fails.
    std::tm local{};
    localtime_r(&time, &local);
    char acText[64];
    // The double modulo keeps the table index in range even for a negative field: -1 gives (-1 +
    // 7) % 7 = 6.
    std::snprintf(acText, sizeof(acText), "%s %s %2d %02d:%02d:%02d %d\n", DAYS[(local.tm_wday % 7 + 7) % 7],
                  MONTHS[(local.tm_mon % 12 + 12) % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900);
    return acText;
}

// Declared apart from the body to carry the format attribute, which lets the compiler check the
// arguments from the third on against the format string.
void ProfilerAppend(std::string& sOut, const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
void ProfilerAppend(std::string& sOut, const char* szFormat, ...)
{
    // One call appends at most 1023 characters; vsnprintf cuts anything longer and still
    // terminates the buffer.
    char acBuffer[1024];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(acBuffer, sizeof(acBuffer), szFormat, args);
    va_end(args);
    sOut += acBuffer;
}
} // namespace

CParticleProfiler::CParticleProfiler(const CParticleCache& cache, const char* szSceneName, std::time_t start)
    : m_Cache(cache)
{
    BeginScene(szSceneName, start);
}

CParticleProfiler::~CParticleProfiler()
{
    // AddEffect makes the entries with new and the table holds only their pointers, so they are
    // deleted here before the table is emptied.
    for (int i = 0; i < m_entries.GetCount(); ++i)
        delete m_entries.GetAt(i);
    m_entries.Clear();
}

void CParticleProfiler::BeginScene(const char* szSceneName, std::time_t start)
{
    m_sSceneName = szSceneName ? szSceneName : "";
    m_StartTime = start;
    // "PP" + scene + calendar text, its last 8 characters (":ss yyyy\n") cut, blanks, points and
    // colons left out.
    const std::string sFull = "PP" + m_sSceneName + ProfilerCalendarText(start);
    m_sFileName.clear();
    // The loop stops before "ss yyyy\n", and the colon in front of it is filtered out like the
    // others. A day below 10 is padded with a blank that also drops out, so day 5 at 14:07 ends in
    // "51407". Seconds and year are missing, so the same scene begun twice within one minute gets
    // the same name.
    for (size_t i = 0; i + 8 < sFull.size(); ++i)
        if (sFull[i] != ' ' && sFull[i] != '.' && sFull[i] != ':')
            m_sFileName += sFull[i];
    m_sFileName += ".tab";
}

CParticleProfiler::SEntry* CParticleProfiler::EntryOf(const CParticleEmitterCached* pEmitter) const
{
    const CParticleCache::SEmitterRecord* pRecord = m_Cache.GetRecord(pEmitter);
    if (!pRecord || !pRecord->m_pEffect || !pRecord->m_pEffect->GetSourceEffect())
        return nullptr;
    // One leading separator is removed exactly as AddEffect does for the stored name; if the two
    // differed, the lookup would miss and AddEffect would add the file again.
    std::string sName = pRecord->m_pEffect->GetSourceEffect()->GetFilename();
    if (!sName.empty() && (sName[0] == '\\' || sName[0] == '/'))
        sName.erase(0, 1);
    return m_entries.Find(CStringHashtableKey(sName.c_str()));
}

const CParticleProfiler::SEntry* CParticleProfiler::FindEntry(const char* szEffectFile) const
{
    // The key must match the stored form, without a leading separator.
    return m_entries.Find(CStringHashtableKey(szEffectFile));
}

bool CParticleProfiler::AddEffect(const CParticleEmitterCached* pEmitter)
{
    const CParticleCache::SEmitterRecord* pRecord = m_Cache.GetRecord(pEmitter);
    // A full table also gives false. The test comes before the allocation, so no entry is made
    // that could not be stored.
    if (!pRecord || !pRecord->m_pEffect || EntryOf(pEmitter) || m_entries.IsFull())
        return false;
    VisParticleEffect_cl* pEffect = pRecord->m_pEffect;
    const VisParticleEffectFile_cl* pFile = pEffect->GetSourceEffect();
    // EntryOf returns null for a missing source file as well as for a new one, so the file has to
    // be tested separately.
    if (!pFile)
        return false;
    SEntry* pEntry = new SEntry;
    pEntry->m_sVisionEffect = pFile->GetFilename();
    if (!pEntry->m_sVisionEffect.empty() && (pEntry->m_sVisionEffect[0] == '\\' || pEntry->m_sVisionEffect[0] == '/'))
        pEntry->m_sVisionEffect.erase(0, 1);
    pEntry->m_sVNEffect = pEmitter->GetType().AsChar();
    pEntry->m_iGroupsCount = pEffect->GetParticleGroupCount();
    for (int i = 0; i < pEffect->GetParticleGroupCount(); ++i)
    {
        // Groups refer to descriptors by index. A group without one adds neither particles nor a
        // texture, so m_Textures can be shorter than m_iGroupsCount.
        const VisParticleDescriptor_t* pDesc = pFile->GetDescriptor(pEffect->GetParticleGroup(i)->GetDescriptorIndex());
        if (!pDesc)
            continue;
        pEntry->m_iActiveParticlesCount += pDesc->GetParticleEstimate();
        pEntry->m_Textures.push_back(SGroupTexture{pDesc->m_iTextureWidth, pDesc->m_iTextureHeight, pDesc->m_sTexture});
    }
    // Shader passes are summed over the techniques of the first descriptor's shader effect only,
    // not over every group.
    if (const VisParticleDescriptor_t* pFirst = pFile->GetDescriptor(0); pFirst && pFirst->m_spShaderEffect)
        for (int t = 0; t < pFirst->m_spShaderEffect->GetTechniqueCount(); ++t)
            if (const VCompiledTechnique* pTechnique = pFirst->m_spShaderEffect->GetTechnique(t))
                pEntry->m_iShaderPassCount += pTechnique->GetShaderCount();
    m_entries.Insert(pEntry, CStringHashtableKey(pEntry->m_sVisionEffect.c_str()));
    return true;
}

void CParticleProfiler::RecordEvent(int iBits, const CParticleEmitterCached* pEmitter)
{
    // The result is ignored because false also means the entry already existed; the lookup that
    // follows decides whether there is anything to count.
    AddEffect(pEmitter);
    SEntry* pEntry = EntryOf(pEmitter);
    if (!pEntry)
        return;
    const CParticleCache::SEmitterRecord* pRecord = m_Cache.GetRecord(pEmitter);
    // Bits combine: EVENT_START | EVENT_INSTANCE (1 + 4 = 5) raises both counters in one call.
    if (iBits & EVENT_START)
        ++pEntry->m_iStartCount;
    if (iBits & EVENT_STOP)
        ++pEntry->m_iStopCount;
    if (iBits & EVENT_INSTANCE)
        ++pEntry->m_iInstancesCount;
    // Adds the emitter's age at the time of the call; Format divides the sum by the instance
    // count.
    if (iBits & EVENT_LIFETIME)
        pEntry->m_fSummedLifeTime += pRecord->m_fAge;
    if (iBits & EVENT_NEAR_CLIP)
    {
        // The record, effect and source file need no test here, since EntryOf returns an entry
        // only when all three exist. The latest value replaces the former one.
        const VisParticleDescriptor_t* pDesc = pRecord->m_pEffect->GetSourceEffect()->GetDescriptor(0);
        pEntry->m_fNearClipDisplacement = pDesc ? pDesc->m_fNearClipDisplacement : 0.0f;
    }
}

void CParticleProfiler::Update(float fDeltaTime)
{
    m_fDuration += fDeltaTime;
    for (int i = 0; i < m_Cache.GetRunningEmitterCount(); ++i)
    {
        const CParticleCache::SEmitterRecord* pRecord = m_Cache.GetRunningRecord(i);
        SEntry* pEntry = pRecord ? EntryOf(pRecord->m_pEmitter) : nullptr;
        if (!pEntry)
            continue;
        bool bSeen = false;
        for (int g = 0; g < pRecord->m_pEffect->GetParticleGroupCount(); ++g)
        {
            const VisParticleGroup_cl* pGroup = pRecord->m_pEffect->GetParticleGroup(g);
            const float fExtent = pGroup->GetBoxExtent();
            // The box is taken as a cube, so an extent of 2 gives a volume of 8. The largest over
            // all groups and updates is kept.
            const float fVolume = fExtent * fExtent * fExtent;
            if (fVolume > pEntry->m_fBoxVolume)
            {
                pEntry->m_fBoxVolume = fVolume;
                pEntry->m_afBox[0] = pEntry->m_afBox[1] = pEntry->m_afBox[2] = fExtent;
            }
            bSeen = bSeen || pGroup->WasVisibleLastFrame();
        }
        // Each running emitter adds one frame per update, so two emitters of one file, one seen
        // and one not, add one to each counter.
        ++(bSeen ? pEntry->m_iVisibleFrames : pEntry->m_iInvisibleFrames);
    }
}

std::string CParticleProfiler::Format() const
{
    std::string sOut = "Scene\tStartTime\tDuarationTime\n";
    std::string sStart = ProfilerCalendarText(m_StartTime);
    // Drops the calendar text's line break, which would split the row.
    sStart.pop_back();
    ProfilerAppend(sOut, "%s\t%s\t%f\n\n\n", m_sSceneName.c_str(), sStart.c_str(), m_fDuration);
    sOut += "VisionEffect\tVNEffect\tStartCount\tStopCount\tGroupsCount\tActiveParticlesCount\tShaderPassCount\t"
            "TextureWidth\tTextureHeight\tTextureName\tAvLifeTime\tInstancesCount\t"
            "\tAllParticlesEmittedInScene\tBoxWidth\tBoxHeight\tBoxDepth\tDensity\tVisiblityRatio\tNearClipDisplacement"
            "\n";
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        const SEntry& e = *m_entries.GetAt(i);
        const SGroupTexture first = e.m_Textures.empty() ? SGroupTexture() : e.m_Textures[0];
        // The quotients below fall back to 0 when their divisor is 0. Otherwise 3 visible and 1
        // invisible frames give a ratio of 0.75, and 100 particles in a volume of 8 a density of
        // 12.5.
        const float fLife = e.m_iInstancesCount > 0 ? e.m_fSummedLifeTime / e.m_iInstancesCount : 0.0f;
        const int iFrames = e.m_iVisibleFrames + e.m_iInvisibleFrames;
        ProfilerAppend(sOut, "%s\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%s\t%f\t%d\t\t%d\t%f\t%f\t%f\t%f\t%f\t%f\t\n",
                       e.m_sVisionEffect.c_str(), e.m_sVNEffect.c_str(), e.m_iStartCount, e.m_iStopCount,
                       e.m_iGroupsCount, e.m_iActiveParticlesCount, e.m_iShaderPassCount, first.m_iWidth,
                       first.m_iHeight, first.m_sName.c_str(), fLife, e.m_iInstancesCount,
                       e.m_iActiveParticlesCount * e.m_iInstancesCount, e.m_afBox[0], e.m_afBox[1], e.m_afBox[2],
                       e.m_fBoxVolume > 0.0f ? e.m_iActiveParticlesCount / e.m_fBoxVolume : 0.0f,
                       iFrames > 0 ? static_cast<float>(e.m_iVisibleFrames) / iFrames : 0.0f,
                       e.m_fNearClipDisplacement);
        // Further groups get rows of their own; the seven leading tabs put their values under
        // TextureWidth, TextureHeight and TextureName.
        for (size_t g = 1; g < e.m_Textures.size(); ++g)
            ProfilerAppend(sOut, "\t\t\t\t\t\t\t%d\t%d\t%s\t\n", e.m_Textures[g].m_iWidth, e.m_Textures[g].m_iHeight,
                           e.m_Textures[g].m_sName.c_str());
    }
    return sOut;
}

bool CParticleProfiler::WriteFile(const std::string& sFolder) const
{
    std::error_code error;
    // The error is not examined, as a folder that could not be made shows up when the file fails
    // to open.
    std::filesystem::create_directories(sFolder, error);
    // Binary mode keeps each '\n' as a single byte on every platform; an existing file of that
    // name is overwritten.
    std::ofstream file(std::filesystem::path(sFolder) / m_sFileName, std::ios::binary);
    if (!file)
        return false;
    const std::string sText = Format();
    file.write(sText.data(), static_cast<std::streamsize>(sText.size()));
    return static_cast<bool>(file);
}
