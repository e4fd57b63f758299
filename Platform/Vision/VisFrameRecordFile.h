// The frame record written as text on request (the SKARROW_FRAME_RECORD setting,
// VisionSettings::m_sFrameRecordFile): for every presented frame one line per screen counting
// what the frame would have drawn there, so that a reader, a script or a test sees what the run
// shows without a screen. Screen 0 is the whole window (what is drawn outside the renderer
// nodes: the main context's own loop, the late contexts, the 2D layers and the screen masks);
// screens 1 and up are the renderer nodes by their slot, as the game numbers its screens.
//
// A line is "frame=<game frame> screen=<n>" and these counts, each of what the record holds:
//   meshes           the models drawn that are none of the kinds below: entities drawn with a
//                    model (each once a screen, whichever of its contexts drew it), the static
//                    geometry of the screen's fullest context, mesh buffer objects (once a
//                    screen) and the program's mesh draws other than clouds
//   turret_parts     entities whose model lies in a "Turrets" folder (a turret shows up to three)
//   bullets          entities whose model lies in a "Bullet" folder: bullets in flight, which
//                    are drawn as tracers
//   clouds           cloud particles: the instances of the mesh draws of a cloud effect (an
//                    effect whose name starts with "Cloud")
//   cloud_batches    those mesh draws
//   plane_parts      entities whose model lies in a "Planes" folder: the planes' models of
//                    the level of detail each shows (parts, propellers, loads, low and far models)
//   rain             entities with the rain's model (X_Assets/Rain/RainModel02.MODEL)
//   dust             entities with the speed dust's model (X_Assets/Rain/RainModel01.MODEL)
//   shader_sets      entities drawn with a shader set of their own (a plane's own looks)
//   art              surfaces of those entities whose technique shows a texture in its fifth
//                    sampler (the planes' nose, wing and cockpit art)
//   posed_bones      bones the program turned away from their rest rotation (control surfaces,
//                    landing gear)
//   particle_groups  particle groups drawn
//   items_2d         2D draws: triangle lists (sprites, texts), quads and screen masks
//   dropped          records the frame could not keep (the counts may be short by as many)
//   camera           the view the screen showed, as the program labelled its camera (spaces
//                    written as '_'; "none" for no label)
//   dof              1 when a depth-of-field post-processor ran over the screen, then followed
//                    by its focus=, focus_depth= and blur= values; else 0
//   tone             1 when a tone-mapping post-processor ran over the screen, then followed by
//                    its saturation=, contrast=, brightness= and tint= values; else 0
//   glow             1 when a glow post-processor ran over the screen, then followed by its
//                    glow_bias=, glow_exponent= and glow_scale= values; else 0
//   dirt             the 2D draws of the screen dirt's sprites (textures in a "FX/Dirt" folder)
//   video            the movie picture the screen showed: the texture of the luminance plane
//                    (sampler 0) of the last "I420toRGB" pass drawn ("MovieY3"); "none" for none
//   clears           the clears of the back buffer while the screen was drawn (a player's view
//                    is cleared before the game's render loop draws it)
// Lines starting with '#' are the file's own remarks (its first line, and its last when the
// limit is reached). Model files are matched without regard to case or slash direction.
//
// The file is emptied at the first present after the engine starts or the record is cleared,
// and flushed after every frame (the process may end without destructors). It is bounded:
// once a frame's lines would take it beyond its limit, a last remark says so, the run log is
// told through the settings' notice hook (Platform/Win32/EnvironmentSettings.h), and nothing
// more is written. A file that cannot be written is reported as a setting that cannot be used.
//
// The engine's own code only (the frame record's present); tests use VisionTestAccess.
#pragma once

#include "Platform/Vision/VisFrameRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VisFrameRecordFile
{
// Bytes a file may grow to unless a test sets another limit: some hours of a one-screen run.
constexpr uint64_t DEFAULT_MAX_BYTES = 64ull << 20;
// Bytes kept at the end of a file for its last remark: a frame is written while the file with
// its lines and this room stays within the limit.
constexpr uint64_t LAST_REMARK_ROOM = 160;
// The least limit: room for the file's first and last remarks.
constexpr uint64_t MIN_MAX_BYTES = 512;

// What one screen of a frame holds.
struct SScreenCounts
{
    int m_iScreen = 0;
    int m_iMeshes = 0;
    int m_iTurretParts = 0;
    int m_iBullets = 0;
    int m_iPlaneParts = 0;
    int64_t m_iClouds = 0;
    int m_iCloudBatches = 0;
    int m_iRain = 0;
    int m_iDust = 0;
    int m_iParticleGroups = 0;
    int m_iShaderSets = 0;
    int m_iArt = 0;
    int m_iPosedBones = 0;
    int m_i2DItems = 0;
    std::string m_sCamera;     // the label of the view shown (its renderer node's camera, else
                               // the first labelled context's); empty for none
    bool m_bDepthOfField = false; // a depth-of-field post-processor ran over the screen
    std::string m_sFocus;      // its FocusPoint, FocusDepth and BlurRadius as recorded
    std::string m_sFocusDepth;
    std::string m_sBlurRadius;
    bool m_bToneMapping = false; // a tone-mapping post-processor ran over the screen
    std::string m_sSaturation;   // its Saturation, Contrast, Brightness and TintColor as recorded
    std::string m_sContrast;
    std::string m_sBrightness;
    std::string m_sTint;
    bool m_bGlow = false;        // a glow post-processor ran over the screen
    std::string m_sGlowBias;     // its Bias, Exponent and Scale as recorded
    std::string m_sGlowExponent;
    std::string m_sGlowScale;
    int m_iDirt = 0;             // 2D draws of the screen dirt's sprites
    std::string m_sVideo;        // the movie picture's luminance texture; empty for none
    int m_iClears = 0;           // clears of the back buffer while the screen was drawn
};

// The screens of the frame by ascending number: screen 0 always, then each renderer node the
// frame drew or drew into. The frame may be one the record still keeps packed: its 2D draws
// are counted by their calls, and their textures are then given by pTextures2D (one per 2D
// draw, in order); without it they are read from the frame's draws.
std::vector<SScreenCounts> CountScreens(const VisFrameRecord_t& frame,
                                        const std::vector<const std::string*>* pTextures2D = nullptr);
// The frame's lines, each ending with a line feed.
std::string FormatFrame(const VisFrameRecord_t& frame, const std::vector<const std::string*>* pTextures2D = nullptr);

// Whether presented frames are written. The first call after the start or Close reads the
// setting and, when it names a file, empties it and writes its first remark; a file that
// cannot be written is reported and nothing is written until the next Close.
bool IsWriting();
// Appends a frame's lines (FormatFrame's) while the file has room for them.
void Write(const std::string& sLines, unsigned int uGameFrame);
// Closes the file; the next IsWriting reads the setting again.
void Close();
// The limit of a file (DEFAULT_MAX_BYTES at the start, at least MIN_MAX_BYTES): it applies
// from the next file opened.
void SetMaxBytes(uint64_t uBytes);
uint64_t GetMaxBytes();
}
