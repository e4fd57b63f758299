/*
 * Turns a recorded frame into text lines and appends them to a size-limited file. CountScreens
 * walks the frame's calls in order, keeping a current screen that later draws are charged to, and
 * FormatFrame prints one line from each resulting set of counts. The file side is a single writer
 * shared by the whole process: IsWriting opens the file on its first call, Write appends only
 * while that state is on, and Close returns it to unread so that the next IsWriting starts over.
 * Counting touches none of the writer's state, so it needs no lock.
 */
#include "Platform/Vision/VisFrameRecordFile.h"

#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisionSettings.h"
#include "Platform/Win32/EnvironmentSettings.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace
{
// The kinds of model a line counts apart.
enum EFrameRecordFileModel
{
    FRAME_RECORD_FILE_MESH,
    FRAME_RECORD_FILE_TURRET,
    FRAME_RECORD_FILE_BULLET,
    FRAME_RECORD_FILE_PLANE,
    FRAME_RECORD_FILE_RAIN,
    FRAME_RECORD_FILE_DUST,
};

// The writer's state: no setting read yet, nothing to write, writing, or done (the limit was
// reached or a write failed).
enum EFrameRecordFileState : int
{
    FRAME_RECORD_FILE_UNREAD,
    FRAME_RECORD_FILE_OFF,
    FRAME_RECORD_FILE_ON,
    FRAME_RECORD_FILE_DONE,
};

// The one writer of the process. The mutex guards every member; the state is atomic besides, so
// that IsWriting can answer without the lock once the setting has been read. Each store to the
// state is made with the lock held.
struct SFrameRecordFileWriter
{
    std::mutex m_Mutex;
    std::atomic<int> m_eState{FRAME_RECORD_FILE_UNREAD};
    // Open while the state is on, and still open when it is done: only Close gives the handle
    // back.
    FILE* m_pFile = nullptr;
    std::string m_sName;
    // Summed from the lengths of the strings handed to the stream; set anew by each open.
    uint64_t m_uWritten = 0;  // bytes
    uint64_t m_uMaxBytes = VisFrameRecordFile::DEFAULT_MAX_BYTES; // for the next file
    // Copied from m_uMaxBytes at the open, so that SetMaxBytes cannot move the limit of a file
    // already being written.
    uint64_t m_uFileMaxBytes = 0; // of the open file
};

// The language builds a function's static once even when several threads arrive together, so every
// caller gets the same writer and the same mutex.
SFrameRecordFileWriter& FrameRecordFileWriter()
{
    // Never destroyed: the present may still run while the process ends.
    static SFrameRecordFileWriter* s_pWriter = new SFrameRecordFileWriter;
    return *s_pWriter;
}

// The folder and file names of the kinds, lower case with forward slashes.
EFrameRecordFileModel FrameRecordFileModelKind(const std::string& sFile)
{
    std::string sName(sFile);
    // The cast to unsigned char is needed: std::tolower is undefined for a negative char, which a
    // non-ASCII path can hold.
    for (char& c : sName)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The slash in front lets a folder that begins a relative path match like one further in:
    // "Turrets\Gun.model" becomes "/turrets/gun.model" and contains "/turrets/", while
    // "OldTurrets/Gun.model" still does not.
    sName.insert(0, 1, '/');
    const auto EndsWith = [&sName](const char* szEnd) {
        const size_t uLength = std::strlen(szEnd);
        return sName.size() >= uLength && sName.compare(sName.size() - uLength, uLength, szEnd) == 0;
    };
    // The tests run from the exact files to the folders and the first match wins, so the order
    // decides for a path that fits two: "Planes/Turrets/Gun.model" counts as a turret part, not as
    // a plane part.
    if (EndsWith("/x_assets/rain/rainmodel02.model"))
        return FRAME_RECORD_FILE_RAIN;
    if (EndsWith("/x_assets/rain/rainmodel01.model"))
        return FRAME_RECORD_FILE_DUST;
    if (sName.find("/turrets/") != std::string::npos)
        return FRAME_RECORD_FILE_TURRET;
    if (sName.find("/bullet/") != std::string::npos)
        return FRAME_RECORD_FILE_BULLET;
    if (sName.find("/planes/") != std::string::npos)
        return FRAME_RECORD_FILE_PLANE;
    return FRAME_RECORD_FILE_MESH;
}

// A shader set of the entity's own, the art its surfaces show and the bones it turned.
void CountFrameRecordLooks(VisFrameRecordFile::SScreenCounts& counts, const VisRecordedEntity_t& entity)
{
    counts.m_iShaderSets += entity.m_bOwnShaderSet ? 1 : 0;
    // Textures are counted for entities with their own shader set only; an empty name stands for
    // no texture and adds nothing.
    if (entity.m_bOwnShaderSet)
        for (const std::string& sTexture : entity.m_Sampler4Textures)
            counts.m_iArt += sTexture.empty() ? 0 : 1;
    // Reads the rotation as a unit quaternion, whose fourth component is the cosine of half the
    // angle. Below 0.99999 the bone is turned by more than about half a degree, which keeps
    // rounding noise out of the count. The absolute value is needed because a quaternion and its
    // negative are the same rotation.
    for (const VisRecordedBone_t& bone : entity.m_CustomBones)
        counts.m_iPosedBones += bone.m_bRotation && std::fabs(bone.m_afRotation[3]) < 0.99999f ? 1 : 0;
}

// Adds one to the counter of the file's kind. There is no default case, so a new kind needs its
// own case here or its models go uncounted.
void CountFrameRecordModel(VisFrameRecordFile::SScreenCounts& counts, const std::string& sFile)
{
    switch (FrameRecordFileModelKind(sFile))
    {
    case FRAME_RECORD_FILE_MESH: ++counts.m_iMeshes; break;
    case FRAME_RECORD_FILE_TURRET: ++counts.m_iTurretParts; break;
    case FRAME_RECORD_FILE_BULLET: ++counts.m_iBullets; break;
    case FRAME_RECORD_FILE_PLANE: ++counts.m_iPlaneParts; break;
    case FRAME_RECORD_FILE_RAIN: ++counts.m_iRain; break;
    case FRAME_RECORD_FILE_DUST: ++counts.m_iDust; break;
    }
}

// The video player's picture pass.
constexpr const char* FRAME_RECORD_FILE_VIDEO_EFFECT = "I420toRGB";

// Case matters here, unlike in the path tests: "CloudLayer" matches and "cloudLayer" does not. A
// name shorter than five characters, even an empty one, simply compares unequal.
bool IsFrameRecordCloudEffect(const std::string& sEffect) { return sEffect.compare(0, 5, "Cloud") == 0; }

// Whether a 2D draw's texture is one of the screen dirt's (a "FX/Dirt" folder).
bool IsFrameRecordDirtTexture(const std::string& sTexture)
{
    // Brought to the same form as the model paths, so "FX\Dirt\Drop.dds" is searched as
    // "/fx/dirt/drop.dds".
    std::string sName(sTexture);
    for (char& c : sName)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    sName.insert(0, 1, '/');
    return sName.find("/fx/dirt/") != std::string::npos;
}

// What a screen has met so far while its frame is walked.
struct SFrameRecordFileScreen
{
    VisFrameRecordFile::SScreenCounts m_Counts;
    // Addresses of the objects already met. The sets belong to one screen, so an object drawn by
    // two contexts of a screen counts once there, and once more on each other screen that shows
    // it.
    std::set<const void*> m_Entities;
    std::set<const void*> m_MeshObjects;
    // Contexts give only a number of static geometry, with nothing to tell repeats by, so the
    // largest is kept instead of a sum: contexts with 40 and 25 give 40.
    int m_iStaticGeometry = 0; // of its fullest context
};

// Opens the setting's file; the caller holds the writer's lock.
void OpenFrameRecordFile(SFrameRecordFileWriter& writer)
{
    const std::string sName = VisionSettings::Get().m_sFrameRecordFile;
    // Off is remembered like any other state, so an empty setting is not read again until Close.
    if (sName.empty())
    {
        writer.m_eState.store(FRAME_RECORD_FILE_OFF);
        return;
    }
    // Mode "w" empties an existing file, so opening the same name again after a Close drops the
    // lines written before.
    FILE* pFile = std::fopen(sName.c_str(), "w");
    if (!pFile)
    {
        // Taken at once, since the calls that build the report may change errno.
        const int iError = errno;
        CEnvironmentSettingsReader("VisionSettings", [](const char* szMessage) { Vision::Error.Warning("%s", szMessage); })
            .Report("SKARROW_FRAME_RECORD='%s' cannot be written (%s); no frame record is written", sName.c_str(),
                    std::strerror(iError));
        writer.m_eState.store(FRAME_RECORD_FILE_OFF);
        return;
    }
    writer.m_pFile = pFile;
    writer.m_sName = sName;
    writer.m_uFileMaxBytes = writer.m_uMaxBytes;
    // The least limit leaves room for this and the last remark.
    const std::string sRemark = "# Skarrow frame record: one line per frame and screen (screen 0 the whole window, "
                                "1 and up the players' screens)\n";
    std::fputs(sRemark.c_str(), pFile);
    std::fflush(pFile);
    writer.m_uWritten = sRemark.size();
    // Stored last: a thread that sees this state without the lock must find the file, its name and
    // its limit already set.
    writer.m_eState.store(FRAME_RECORD_FILE_ON);
    CEnvironmentSettingsReader::Notice("frame record: one line per frame and screen written to %s (at most %llu bytes)",
                                       sName.c_str(), static_cast<unsigned long long>(writer.m_uFileMaxBytes));
}
} // namespace

std::vector<VisFrameRecordFile::SScreenCounts> VisFrameRecordFile::CountScreens(const VisFrameRecord_t& frame,
                                                                               const std::vector<const std::string*>* pTextures2D)
{
    std::map<int, SFrameRecordFileScreen> screens;
    // The screen number is the node's slot. A node index outside the list, or a negative slot,
    // falls back to screen 0, so a call without a usable node still counts for the whole window.
    const auto ScreenOfNode = [&frame](int iNode) {
        return iNode >= 0 && iNode < static_cast<int>(frame.m_Nodes.size())
                   ? std::max(frame.m_Nodes[static_cast<size_t>(iNode)].m_iSlot, 0)
                   : 0;
    };
    // Guards each lookup by a call's index; the casts to size_t below rely on it, since a negative
    // index would turn into a huge one.
    const auto IsIndexOf = [](int iIndex, const auto& list) {
        return iIndex >= 0 && iIndex < static_cast<int>(list.size());
    };
    // Creates the entry for screen 0, so that even a frame without calls yields a line. Other
    // entries appear when a call first names their screen, and the map keeps them in ascending
    // order.
    screens[0];
    // Draws belong to the screen of the node, context or render loop before them; the 2D layers
    // are the whole window's.
    int iScreen = 0;
    for (const VisRecordedCall_t& call : frame.m_Calls)
    {
        switch (call.m_eCall)
        {
        case VIS_CALL_RENDERER_NODE:
        {
            // Everything that follows is charged to this screen until another call changes it.
            // Looking the screen up also creates its entry, so a node that draws nothing still
            // gets a line.
            iScreen = ScreenOfNode(call.m_iIndex);
            SFrameRecordFileScreen& screen = screens[iScreen];
            if (IsIndexOf(call.m_iIndex, frame.m_Nodes) && screen.m_Counts.m_sCamera.empty())
                screen.m_Counts.m_sCamera = frame.m_Nodes[static_cast<size_t>(call.m_iIndex)].m_Camera.m_sLabel;
            break;
        }
        case VIS_CALL_POST_PROCESS:
        {
            if (!IsIndexOf(call.m_iIndex, frame.m_PostProcesses))
                break;
            const VisRecordedPostProcess_t& postProcess = frame.m_PostProcesses[static_cast<size_t>(call.m_iIndex)];
            // Uses the post-processor's own node and leaves the current screen alone, so the draws
            // after it stay with the screen they belonged to.
            VisFrameRecordFile::SScreenCounts& counts = screens[ScreenOfNode(postProcess.m_iNode)].m_Counts;
            if (postProcess.m_sType == "VPostProcessToneMapping")
            {
                counts.m_bToneMapping = true;
                // Variables are matched by name and kept as text; other names are ignored. When
                // two post-processors of one type run on a screen, the values of the later one
                // replace those of the earlier.
                for (const auto& [sName, sValue] : postProcess.m_Variables)
                {
                    if (sName == "Saturation")
                        counts.m_sSaturation = sValue;
                    else if (sName == "Contrast")
                        counts.m_sContrast = sValue;
                    else if (sName == "Brightness")
                        counts.m_sBrightness = sValue;
                    else if (sName == "TintColor")
                        counts.m_sTint = sValue;
                }
                break;
            }
            if (postProcess.m_sType == "VPostProcessGlow")
            {
                counts.m_bGlow = true;
                for (const auto& [sName, sValue] : postProcess.m_Variables)
                {
                    if (sName == "Bias")
                        counts.m_sGlowBias = sValue;
                    else if (sName == "Exponent")
                        counts.m_sGlowExponent = sValue;
                    else if (sName == "Scale")
                        counts.m_sGlowScale = sValue;
                }
                break;
            }
            if (postProcess.m_sType != "VPostProcessDepthOfField")
                break;
            counts.m_bDepthOfField = true;
            for (const auto& [sName, sValue] : postProcess.m_Variables)
            {
                if (sName == "FocusPoint")
                    counts.m_sFocus = sValue;
                else if (sName == "FocusDepth")
                    counts.m_sFocusDepth = sValue;
                else if (sName == "BlurRadius")
                    counts.m_sBlurRadius = sValue;
            }
            break;
        }
        case VIS_CALL_RENDER_CONTEXT:
        {
            if (!IsIndexOf(call.m_iIndex, frame.m_Contexts))
                break;
            const VisRecordedContext_t& context = frame.m_Contexts[static_cast<size_t>(call.m_iIndex)];
            iScreen = ScreenOfNode(context.m_iNode);
            SFrameRecordFileScreen& screen = screens[iScreen];
            // The first label found stays; a context supplies one only when neither the node nor
            // an earlier context did.
            if (screen.m_Counts.m_sCamera.empty())
                screen.m_Counts.m_sCamera = context.m_Camera.m_sLabel;
            // The end is worked out from the unclamped start, so a range that sticks out is cut
            // and not shifted: first -2 with count 5 visits entities 0 to 2, and first 8 with
            // count 5 in a list of 10 visits 8 and 9.
            const int iEntityEnd = std::min(context.m_iFirstEntity + context.m_iEntityCount,
                                            static_cast<int>(frame.m_Entities.size()));
            for (int i = std::max(context.m_iFirstEntity, 0); i < iEntityEnd; ++i)
            {
                const VisRecordedEntity_t& entity = frame.m_Entities[static_cast<size_t>(i)];
                // The insert must stay last in the condition. An entity without a model or
                // surfaces in this context is then not marked as met, and a later context of the
                // screen can still count it.
                if (!entity.m_sMesh.empty() && entity.m_iSurfaceCount > 0 && screen.m_Entities.insert(entity.m_pObject).second)
                {
                    CountFrameRecordModel(screen.m_Counts, entity.m_sMesh);
                    CountFrameRecordLooks(screen.m_Counts, entity);
                }
            }
            screen.m_iStaticGeometry = std::max(screen.m_iStaticGeometry, context.m_iStaticGeometryCount);
            const int iObjectEnd = std::min(context.m_iFirstMeshObject + context.m_iMeshObjectCount,
                                            static_cast<int>(frame.m_MeshObjects.size()));
            // Only collected here; the size of the set joins the mesh count after the walk.
            for (int i = std::max(context.m_iFirstMeshObject, 0); i < iObjectEnd; ++i)
                screen.m_MeshObjects.insert(frame.m_MeshObjects[static_cast<size_t>(i)].m_pObject);
            break;
        }
        case VIS_CALL_RENDER_LOOP:
            // An index outside the list leaves the current screen as it was.
            if (IsIndexOf(call.m_iIndex, frame.m_RenderLoops))
                iScreen = ScreenOfNode(frame.m_RenderLoops[static_cast<size_t>(call.m_iIndex)].m_iNode);
            break;
        case VIS_CALL_BEGIN_2D:
            // Stays at the whole window after the 2D layer too, until the next node, context or
            // render loop.
            iScreen = 0;
            break;
        case VIS_CALL_DRAW_MESH:
        {
            if (!IsIndexOf(call.m_iIndex, frame.m_MeshDraws))
                break;
            const VisRecordedMeshDraw_t& draw = frame.m_MeshDraws[static_cast<size_t>(call.m_iIndex)];
            VisFrameRecordFile::SScreenCounts& counts = screens[iScreen].m_Counts;
            // A cloud draw adds its instances and one batch but no mesh: a draw of 300 instances
            // gives 300 clouds and 1 batch.
            if (IsFrameRecordCloudEffect(draw.m_sEffect))
            {
                ++counts.m_iCloudBatches;
                counts.m_iClouds += draw.m_iInstanceCount;
            }
            else
                ++counts.m_iMeshes;
            break;
        }
        case VIS_CALL_DRAW_PARTICLES:
            ++screens[iScreen].m_Counts.m_iParticleGroups;
            break;
        case VIS_CALL_CLEAR:
            ++screens[iScreen].m_Counts.m_iClears;
            break;
        case VIS_CALL_DRAW_PASS:
        {
            // A movie's picture: the luminance plane its pass showed.
            if (!IsIndexOf(call.m_iIndex, frame.m_PassDraws))
                break;
            const VisRecordedPassDraw_t& draw = frame.m_PassDraws[static_cast<size_t>(call.m_iIndex)];
            // The sampler list is checked before its first entry is read. A later video pass on
            // the same screen overwrites the name.
            if (draw.m_sEffect == FRAME_RECORD_FILE_VIDEO_EFFECT && !draw.m_Samplers.empty())
                screens[iScreen].m_Counts.m_sVideo = draw.m_Samplers[0];
            break;
        }
        case VIS_CALL_DRAW_2D:
        {
            VisFrameRecordFile::SScreenCounts& counts = screens[iScreen].m_Counts;
            // Counted before any texture is looked up, so a draw whose texture is not at hand is
            // still an item.
            ++counts.m_i2DItems;
            // The texture from the packed frame's names, else from the draw read out.
            const std::string* pTexture = nullptr;
            // An index outside the given names falls through to the frame's own draws; with
            // neither, or with a null name, the draw is not tested for dirt.
            if (pTextures2D && IsIndexOf(call.m_iIndex, *pTextures2D))
                pTexture = (*pTextures2D)[static_cast<size_t>(call.m_iIndex)];
            else if (IsIndexOf(call.m_iIndex, frame.m_Draws2D))
                pTexture = &frame.m_Draws2D[static_cast<size_t>(call.m_iIndex)].m_sTexture;
            if (pTexture && IsFrameRecordDirtTexture(*pTexture))
                ++counts.m_iDirt;
            break;
        }
        default:
            break;
        }
    }
    std::vector<SScreenCounts> counts;
    counts.reserve(screens.size());
    for (auto& [iNumber, screen] : screens)
    {
        screen.m_Counts.m_iScreen = iNumber;
        // Joins what could only be totalled at the end. With 15 meshes counted during the walk, 40
        // static geometries in the fullest context and 5 distinct mesh objects, the line shows 60.
        screen.m_Counts.m_iMeshes += screen.m_iStaticGeometry + static_cast<int>(screen.m_MeshObjects.size());
        counts.push_back(screen.m_Counts);
    }
    return counts;
}

std::string VisFrameRecordFile::FormatFrame(const VisFrameRecord_t& frame, const std::vector<const std::string*>* pTextures2D)
{
    std::string sLines;
    for (const SScreenCounts& counts : CountScreens(frame, pTextures2D))
    {
        // Holds the numbers only: with every one at its longest the text stays near 350
        // characters. Texts of free length are appended to the string instead; check the size
        // again when adding a field here.
        char szLine[400];
        std::snprintf(szLine, sizeof(szLine),
                      "frame=%u screen=%d meshes=%d turret_parts=%d bullets=%d plane_parts=%d clouds=%lld cloud_batches=%d "
                      "rain=%d dust=%d shader_sets=%d art=%d posed_bones=%d particle_groups=%d items_2d=%d dropped=%llu",
                      frame.m_uGameFrame, counts.m_iScreen, counts.m_iMeshes, counts.m_iTurretParts, counts.m_iBullets,
                      counts.m_iPlaneParts,
                      static_cast<long long>(counts.m_iClouds), counts.m_iCloudBatches, counts.m_iRain, counts.m_iDust,
                      counts.m_iShaderSets, counts.m_iArt, counts.m_iPosedBones, counts.m_iParticleGroups, counts.m_i2DItems,
                      static_cast<unsigned long long>(frame.m_uDroppedItems));
        sLines += szLine;
        // Labels and values are the program's texts: one word each, whatever they hold.
        const auto Word = [](const std::string& sText, const char* szEmpty) {
            // Cut to 64 characters, with a placeholder for an empty text, so that every key has a
            // value. Blanks and unprintable characters become '_', so "Chase View" is written
            // "Chase_View" and a reader can split the line at spaces.
            std::string sWord = sText.empty() ? std::string(szEmpty) : sText.substr(0, 64);
            for (char& c : sWord)
                if (std::isspace(static_cast<unsigned char>(c)) || !std::isprint(static_cast<unsigned char>(c)))
                    c = '_';
            return sWord;
        };
        sLines += " camera=" + Word(counts.m_sCamera, "none");
        // The value keys are written only when the post-processor ran, so a reader must find
        // fields by key and not by position. A '-' marks a variable that was not recorded.
        if (counts.m_bDepthOfField)
            sLines += " dof=1 focus=" + Word(counts.m_sFocus, "-") + " focus_depth=" + Word(counts.m_sFocusDepth, "-") +
                      " blur=" + Word(counts.m_sBlurRadius, "-");
        else
            sLines += " dof=0";
        if (counts.m_bToneMapping)
            sLines += " tone=1 saturation=" + Word(counts.m_sSaturation, "-") + " contrast=" + Word(counts.m_sContrast, "-") +
                      " brightness=" + Word(counts.m_sBrightness, "-") + " tint=" + Word(counts.m_sTint, "-");
        else
            sLines += " tone=0";
        if (counts.m_bGlow)
            sLines += " glow=1 glow_bias=" + Word(counts.m_sGlowBias, "-") + " glow_exponent=" +
                      Word(counts.m_sGlowExponent, "-") + " glow_scale=" + Word(counts.m_sGlowScale, "-");
        else
            sLines += " glow=0";
        sLines += " dirt=" + std::to_string(counts.m_iDirt);
        sLines += " video=" + Word(counts.m_sVideo, "none");
        sLines += " clears=" + std::to_string(counts.m_iClears);
        sLines += '\n';
    }
    return sLines;
}

bool VisFrameRecordFile::IsWriting()
{
    SFrameRecordFileWriter& writer = FrameRecordFileWriter();
    // Once the setting has been read, this single load decides without the lock. Done answers
    // false like off, so a caller can skip formatting lines that Write would drop.
    const int eState = writer.m_eState.load();
    if (eState != FRAME_RECORD_FILE_UNREAD)
        return eState == FRAME_RECORD_FILE_ON;
    std::lock_guard<std::mutex> lock(writer.m_Mutex);
    // Asked again under the lock: another thread may have opened the file during the wait, and a
    // second open would empty it and lose the first handle.
    if (writer.m_eState.load() == FRAME_RECORD_FILE_UNREAD)
        OpenFrameRecordFile(writer);
    return writer.m_eState.load() == FRAME_RECORD_FILE_ON;
}

void VisFrameRecordFile::Write(const std::string& sLines, unsigned int uGameFrame)
{
    SFrameRecordFileWriter& writer = FrameRecordFileWriter();
    std::lock_guard<std::mutex> lock(writer.m_Mutex);
    // Only an open file is written (a Close may have come since IsWriting).
    if (writer.m_eState.load() != FRAME_RECORD_FILE_ON)
        return;
    // A frame goes in whole or not at all. With a limit of 1000 and 700 bytes written, 140 bytes
    // of lines still fit beside the 160 kept free, and 141 do not.
    if (writer.m_uWritten + sLines.size() + VisFrameRecordFile::LAST_REMARK_ROOM > writer.m_uFileMaxBytes)
    {
        std::fprintf(writer.m_pFile, "# the file reached its limit of %llu bytes: frame %u and later are not written\n",
                     static_cast<unsigned long long>(writer.m_uFileMaxBytes), uGameFrame);
        std::fflush(writer.m_pFile);
        // Ends the file for good, even if a later, shorter frame would fit, so the record has no
        // gaps and the remark is written once.
        writer.m_eState.store(FRAME_RECORD_FILE_DONE);
        CEnvironmentSettingsReader::Notice("frame record: %s reached its limit of %llu bytes; frame %u and later are not "
                                           "written",
                                           writer.m_sName.c_str(), static_cast<unsigned long long>(writer.m_uFileMaxBytes),
                                           uGameFrame);
        return;
    }
    // The flush is part of the test because fwrite may only have filled the stream's buffer; an
    // error such as a full disk can show up first when the buffer is written out.
    const bool bWritten = std::fwrite(sLines.data(), 1, sLines.size(), writer.m_pFile) == sLines.size() &&
                          std::fflush(writer.m_pFile) == 0;
    if (!bWritten)
    {
        // Saved before the notice is put together, which could change errno.
        const int iError = errno;
        writer.m_eState.store(FRAME_RECORD_FILE_DONE);
        CEnvironmentSettingsReader::Notice("frame record: writing %s failed at frame %u (%s); later frames are not written",
                                           writer.m_sName.c_str(), uGameFrame, std::strerror(iError));
        return;
    }
    // Reached only after a complete write, so failed lines are never added to the total.
    writer.m_uWritten += sLines.size();
}

void VisFrameRecordFile::Close()
{
    SFrameRecordFileWriter& writer = FrameRecordFileWriter();
    std::lock_guard<std::mutex> lock(writer.m_Mutex);
    // There is no file when none was opened or Close has already run, so calling it in any state
    // is allowed.
    if (writer.m_pFile)
        std::fclose(writer.m_pFile);
    writer.m_pFile = nullptr;
    // Also leaves off and done, which makes this the only way to write again after a failure or a
    // reached limit. The old name and byte count may remain, since the next open sets both.
    writer.m_eState.store(FRAME_RECORD_FILE_UNREAD);
}

void VisFrameRecordFile::SetMaxBytes(uint64_t uBytes)
{
    SFrameRecordFileWriter& writer = FrameRecordFileWriter();
    std::lock_guard<std::mutex> lock(writer.m_Mutex);
    // Raises smaller values, 0 included, to 512.
    writer.m_uMaxBytes = std::max(uBytes, MIN_MAX_BYTES);
}

uint64_t VisFrameRecordFile::GetMaxBytes()
{
    SFrameRecordFileWriter& writer = FrameRecordFileWriter();
    std::lock_guard<std::mutex> lock(writer.m_Mutex);
    // The limit for the next file, which may differ from that of the file now open.
    return writer.m_uMaxBytes;
}
