// The frame record written as text on request: what a frame holds counted screen by screen from
// its records, one line per presented frame and screen in the file the setting names, flushed
// as it goes, bounded, and a file that cannot be written reported as a setting of no use.
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/TemporaryFolder.h"

#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisFrameRecordFile.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisPostProcessing.h"
#include "Platform/Vision/VisRender2DInterface.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisionSettings.h"
#include "Platform/Win32/EnvironmentSettings.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using VisFrameRecordFile::SScreenCounts;

// What the settings' hooks were told, in order.
std::vector<std::string>& FrameRecordFileMessages()
{
    static std::vector<std::string> s_vMessages;
    return s_vMessages;
}

void KeepFrameRecordFileMessage(const char* szMessage) { FrameRecordFileMessages().push_back(szMessage); }

class CFrameRecordFileTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        FrameRecordFileMessages().clear();
        m_pPreviousBadValueHook = SetEnvironmentSettingsBadValueHook(&KeepFrameRecordFileMessage);
        m_pPreviousNoticeHook = SetEnvironmentSettingsNoticeHook(&KeepFrameRecordFileMessage);
    }
    void TearDown() override
    {
        SetEnvironmentSettingsBadValueHook(m_pPreviousBadValueHook);
        SetEnvironmentSettingsNoticeHook(m_pPreviousNoticeHook);
        CVisionTest::TearDown();
    }

    // The record is written to the file from the next present on.
    static void WriteRecordTo(const std::string& sFile)
    {
        VisionSettings settings;
        settings.m_sFrameRecordFile = sFile;
        VisionSettings::Set(settings);
        VisionTestAccess::ClearFrameRecord();
    }
    // The game's next frame (1 after the reset): a node in slot 0 (screen 1) draws its context,
    // then the window's 2D layer draws iQuads quads; the present closes it.
    static void PresentFrame(int iQuads)
    {
        Vision::Game.IncFrameCounter();
        Vision::Renderer.BeginRendering();
        VSmartPtr<IVRendererNode> spNode = new IVRendererNode(new VisRenderContext_cl("Player"));
        Vision::Renderer.SetRendererNode(0, spNode);
        Vision::Renderer.SetCurrentRendererNode(spNode);
        spNode->RenderContexts();
        Vision::Renderer.ResetLastRendererNode();
        Vision::Renderer.Set2DMode(true);
        IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
        for (int i = 0; i < iQuads; ++i)
            p2D->DrawTexturedQuad(0.0f, 0.0f, 10.0f, 10.0f, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu,
                                  VSimpleRenderState_t(VIS_TRANSP_ALPHA, 0));
        Vision::RenderLoopHelper.EndOverlayRendering();
        Vision::Renderer.Set2DMode(false);
        Vision::Renderer.EndRendering();
        Vision::Video.UpdateScreen();
        Vision::Renderer.SetRendererNode(0, nullptr);
    }
    static std::vector<std::string> ReadLines(const std::string& sFile)
    {
        std::ifstream file(sFile);
        std::vector<std::string> vLines;
        for (std::string sLine; std::getline(file, sLine);)
            vLines.push_back(sLine);
        return vLines;
    }
    static std::string Line(unsigned int uFrame, int iScreen, int i2DItems, int iClears = 0)
    {
        return "frame=" + std::to_string(uFrame) + " screen=" + std::to_string(iScreen) +
               " meshes=0 turret_parts=0 bullets=0 plane_parts=0 clouds=0 cloud_batches=0 rain=0 dust=0 shader_sets=0 art=0 "
               "posed_bones=0 particle_groups=0 items_2d=" +
               std::to_string(i2DItems) + " dropped=0 camera=none dof=0 tone=0 glow=0 dirt=0 video=none clears=" + std::to_string(iClears);
    }

private:
    CEnvironmentSettingsReader::ReportFunction m_pPreviousBadValueHook = nullptr;
    CEnvironmentSettingsReader::ReportFunction m_pPreviousNoticeHook = nullptr;
};

// A frame built record by record: a node in slot 2 whose two contexts draw, among others, the
// same truck (counted once), a main-context loop with clouds and a mesh of its own, then the
// window's 2D layer.
VisFrameRecord_t FrameOfEveryKind()
{
    static const int s_aiObjects[8] = {};
    const auto Entity = [](int iObject, const char* szMesh, int iSurfaces = 1) {
        VisRecordedEntity_t entity;
        entity.m_pObject = &s_aiObjects[iObject];
        entity.m_sMesh = szMesh;
        entity.m_iSurfaceCount = iSurfaces;
        return entity;
    };
    VisFrameRecord_t frame;
    frame.m_uGameFrame = 42;
    frame.m_Nodes.resize(1);
    frame.m_Nodes[0].m_iSlot = 2;
    frame.m_Entities = {Entity(0, "Models\\Vehicles\\GER_Truck.model"),
                        Entity(1, "Models\\Turrets\\Flak38_Gun.model"),
                        Entity(2, "models/turrets/flak38_base.MODEL"),
                        Entity(3, "X_Assets/Bullet/BulletTurret.MODEL"),
                        Entity(4, "X_Assets\\Rain\\RainModel02.MODEL"),
                        Entity(5, "X_Assets\\Rain\\RainModel01.MODEL"),
                        Entity(6, ""),
                        Entity(7, "Models/Hangar.model", 0),
                        // The second context of the node: the truck again and a plane's part.
                        Entity(0, "Models\\Vehicles\\GER_Truck.model"),
                        Entity(6, "Models/Planes/ENG_Hurricane/ENG_Hurricane_Part0.model"),
                        // The main context.
                        Entity(0, "Models\\Vehicles\\GER_Truck.model")};
    frame.m_MeshObjects.resize(3);
    frame.m_MeshObjects[0].m_pObject = &s_aiObjects[2];
    frame.m_MeshObjects[1].m_pObject = &s_aiObjects[0];
    frame.m_MeshObjects[2].m_pObject = &s_aiObjects[1];
    frame.m_Contexts.resize(3);
    frame.m_Contexts[0].m_iNode = 0;
    frame.m_Contexts[0].m_iEntityCount = 8;
    frame.m_Contexts[0].m_iStaticGeometryCount = 2;
    frame.m_Contexts[0].m_iMeshObjectCount = 2;
    frame.m_Contexts[1].m_iNode = 0;
    frame.m_Contexts[1].m_iFirstEntity = 8;
    frame.m_Contexts[1].m_iEntityCount = 2;
    frame.m_Contexts[1].m_iStaticGeometryCount = 3;
    frame.m_Contexts[1].m_iFirstMeshObject = 1;
    frame.m_Contexts[1].m_iMeshObjectCount = 2;
    frame.m_Contexts[2].m_iFirstEntity = 10;
    frame.m_Contexts[2].m_iEntityCount = 1;
    frame.m_RenderLoops.resize(1);
    frame.m_MeshDraws.resize(3);
    frame.m_MeshDraws[0].m_sEffect = "CloudEffectInstancing";
    frame.m_MeshDraws[0].m_iInstanceCount = 100;
    frame.m_MeshDraws[1].m_sEffect = "CloudEffectInstancing";
    frame.m_MeshDraws[1].m_iInstanceCount = 50;
    frame.m_MeshDraws[2].m_sEffect = "SkyEffect";
    frame.m_ParticleDraws.resize(1);
    frame.m_uDroppedItems = 3;
    frame.m_Clears.resize(1);
    frame.m_Calls = {{VIS_CALL_BEGIN_RENDERING, -1}, {VIS_CALL_RENDERER_NODE, 0}, {VIS_CALL_CLEAR, 0}, {VIS_CALL_RENDER_CONTEXT, 0},
                     {VIS_CALL_RENDER_CONTEXT, 1},   {VIS_CALL_DRAW_MESH, 0},     {VIS_CALL_DRAW_PARTICLES, 0},
                     {VIS_CALL_RENDER_LOOP, 0},      {VIS_CALL_DRAW_MESH, 1},     {VIS_CALL_DRAW_MESH, 2},
                     {VIS_CALL_RENDER_CONTEXT, 2},   {VIS_CALL_BEGIN_2D, -1},     {VIS_CALL_DRAW_2D, 0},
                     {VIS_CALL_DRAW_2D, 1},          {VIS_CALL_DRAW_2D, 2},       {VIS_CALL_END_2D, -1},
                     {VIS_CALL_PRESENT, -1}};
    frame.m_RenderLoops[0].m_iNode = -1;
    frame.m_Contexts[2].m_iNode = -1;
    return frame;
}
} // namespace

TEST_F(CFrameRecordFileTest, AFrameIsCountedScreenByScreenByWhatItsRecordsHold)
{
    const std::vector<SScreenCounts> screens = VisFrameRecordFile::CountScreens(FrameOfEveryKind());
    ASSERT_EQ(screens.size(), 2u);

    // The window: the main context's truck, its loop's clouds and sky mesh, the 2D layer.
    const SScreenCounts& window = screens[0];
    EXPECT_EQ(window.m_iScreen, 0);
    EXPECT_EQ(window.m_iMeshes, 2);
    EXPECT_EQ(window.m_iClouds, 50);
    EXPECT_EQ(window.m_iCloudBatches, 1);
    EXPECT_EQ(window.m_i2DItems, 3);
    EXPECT_EQ(window.m_iTurretParts + window.m_iBullets + window.m_iPlaneParts + window.m_iRain + window.m_iDust + window.m_iParticleGroups, 0);

    // The node's screen: each entity once however many of its contexts drew it, none without a
    // model or a surface drawn; the fullest context's static geometry; each mesh object once.
    const SScreenCounts& player = screens[1];
    EXPECT_EQ(player.m_iScreen, 2) << "the node's slot";
    EXPECT_EQ(player.m_iMeshes, 1 + 3 + 3) << "the truck, 3 static pieces, 3 mesh objects";
    EXPECT_EQ(player.m_iPlaneParts, 1);
    EXPECT_EQ(player.m_iTurretParts, 2);
    EXPECT_EQ(player.m_iBullets, 1);
    EXPECT_EQ(player.m_iRain, 1);
    EXPECT_EQ(player.m_iDust, 1);
    EXPECT_EQ(player.m_iClouds, 100);
    EXPECT_EQ(player.m_iCloudBatches, 1);
    EXPECT_EQ(player.m_iParticleGroups, 1);
    EXPECT_EQ(player.m_i2DItems, 0);
    EXPECT_EQ(player.m_iClears, 1) << "the node's view was cleared";
    EXPECT_EQ(window.m_iClears, 0);

    EXPECT_EQ(VisFrameRecordFile::FormatFrame(FrameOfEveryKind()),
              "frame=42 screen=0 meshes=2 turret_parts=0 bullets=0 plane_parts=0 clouds=50 cloud_batches=1 rain=0 dust=0 "
              "shader_sets=0 art=0 posed_bones=0 particle_groups=0 items_2d=3 dropped=3 camera=none dof=0 tone=0 glow=0 dirt=0 video=none clears=0\n"
              "frame=42 screen=2 meshes=7 turret_parts=2 bullets=1 plane_parts=1 clouds=100 cloud_batches=1 rain=1 dust=1 "
              "shader_sets=0 art=0 posed_bones=0 particle_groups=1 items_2d=0 dropped=3 camera=none dof=0 tone=0 glow=0 dirt=0 video=none clears=1\n");
}

// A plane's own looks: an entity with a shader set of its own counts once, each of its surfaces
// with art in the fifth sampler, and each bone turned away from its rest (a bone posed at rest
// or only moved does not count, nor art of an entity drawn with its mesh's own set).
TEST_F(CFrameRecordFileTest, APlanesOwnShaderSetItsArtAndItsTurnedBonesAreCounted)
{
    VisFrameRecord_t frame = FrameOfEveryKind();
    VisRecordedEntity_t& plane = frame.m_Entities[9];
    plane.m_bOwnShaderSet = true;
    plane.m_Sampler4Textures = {"", "X_Assets\\Planes\\Textures\\DECALS\\NoseArt00.dds", "WingArt01.dds"};
    VisRecordedBone_t turned;
    turned.m_bRotation = true;
    turned.m_afRotation[0] = -0.2f;
    turned.m_afRotation[3] = 0.98f;
    VisRecordedBone_t atRest;
    atRest.m_bRotation = true;
    VisRecordedBone_t moved;
    moved.m_bTranslation = true;
    plane.m_CustomBones = {turned, atRest, moved, turned};
    VisRecordedEntity_t& truck = frame.m_Entities[0];
    truck.m_Sampler4Textures = {"Art.dds"};
    const std::vector<SScreenCounts> screens = VisFrameRecordFile::CountScreens(frame);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[1].m_iShaderSets, 1);
    EXPECT_EQ(screens[1].m_iArt, 2);
    EXPECT_EQ(screens[1].m_iPosedBones, 2);
    EXPECT_EQ(screens[0].m_iShaderSets + screens[0].m_iArt + screens[0].m_iPosedBones, 0);
    EXPECT_NE(VisFrameRecordFile::FormatFrame(frame).find(" shader_sets=1 art=2 posed_bones=2 "), std::string::npos);
}

// Each screen names the view its node's camera showed (else its first labelled context's) and
// the depth of field that ran over it with its values; labels are written as one word.
TEST_F(CFrameRecordFileTest, EachScreenSaysItsShownCameraAndItsDepthOfField)
{
    VisFrameRecord_t frame = FrameOfEveryKind();
    frame.m_Nodes[0].m_Camera.m_sLabel = "steering far";
    frame.m_Contexts[1].m_Camera.m_sLabel = "a mirror"; // the node's label comes first
    frame.m_Contexts[2].m_Camera.m_sLabel = "Intro\tCamera";
    frame.m_PostProcesses.resize(3);
    frame.m_PostProcesses[0].m_iNode = 0;
    frame.m_PostProcesses[0].m_sType = "VPostProcessToneMapping";
    frame.m_PostProcesses[1].m_iNode = 0;
    frame.m_PostProcesses[1].m_sType = "VPostProcessDepthOfField";
    frame.m_PostProcesses[1].m_Variables = {
        {"QuarterSize", "TRUE"}, {"FocusPoint", "120.5"}, {"FocusDepth", "8"}, {"BlurRadius", "2.5"}};
    frame.m_PostProcesses[2].m_iNode = 5; // no such node: the window's, with no values
    frame.m_PostProcesses[2].m_sType = "VPostProcessDepthOfField";
    frame.m_Calls.insert(frame.m_Calls.begin() + 4, {VIS_CALL_POST_PROCESS, 0});
    frame.m_Calls.insert(frame.m_Calls.begin() + 5, {VIS_CALL_POST_PROCESS, 1});
    frame.m_Calls.push_back({VIS_CALL_POST_PROCESS, 9}); // no such record
    // A node in no slot drawn after the window's context: the window keeps its first label.
    frame.m_Nodes.resize(2);
    frame.m_Nodes[1].m_Camera.m_sLabel = "later";
    frame.m_Calls.push_back({VIS_CALL_RENDERER_NODE, 1});
    frame.m_Calls.push_back({VIS_CALL_RENDERER_NODE, 7}); // no such node
    VisFrameRecord_t window = frame;
    window.m_Calls.push_back({VIS_CALL_POST_PROCESS, 2});

    const std::vector<SScreenCounts> screens = VisFrameRecordFile::CountScreens(frame);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].m_sCamera, "Intro\tCamera");
    EXPECT_FALSE(screens[0].m_bDepthOfField);
    EXPECT_EQ(screens[1].m_sCamera, "steering far");
    EXPECT_TRUE(screens[1].m_bDepthOfField);
    const std::string sLines = VisFrameRecordFile::FormatFrame(frame);
    EXPECT_NE(sLines.find("dropped=3 camera=Intro_Camera dof=0 tone=0"), std::string::npos) << sLines;
    EXPECT_NE(sLines.find("dropped=3 camera=steering_far dof=1 focus=120.5 focus_depth=8 blur=2.5 tone=1 saturation=- contrast=- "
                         "brightness=- tint=- glow=0"), std::string::npos)
        << sLines;
    EXPECT_NE(VisFrameRecordFile::FormatFrame(window).find("camera=Intro_Camera dof=1 focus=- focus_depth=- blur=- tone=0"),
              std::string::npos);
    // A long label is cut to 64 characters.
    frame.m_Nodes[0].m_Camera.m_sLabel = std::string(100, 'x');
    EXPECT_NE(VisFrameRecordFile::FormatFrame(frame).find(" camera=" + std::string(64, 'x') + " dof=1"), std::string::npos);
}

// Through the renderer: the label of the node's camera and the depth-of-field component's
// parameters as set reach the file's line of the node's screen; switched off, it says dof=0.
TEST_F(CFrameRecordFileTest, TheNodesCameraLabelAndItsDepthOfFieldReachTheLine)
{
    const TestSupport::CTemporaryFolder folder("frame-record");
    const std::string sFile = (folder.Path() / "frames.txt").string();
    WriteRecordTo(sFile);
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode(new VisRenderContext_cl("Player"));
    VPostProcessDepthOfField* pDof = new VPostProcessDepthOfField;
    spNode->AddPostProcessor(pDof);
    pDof->SetParams(250.0f, 12.5f, 3.0f);
    EXPECT_EQ(pDof->GetParam(0), 250.0f);
    EXPECT_EQ(pDof->GetParam(1), 12.5f);
    EXPECT_EQ(pDof->GetParam(2), 3.0f);
    EXPECT_EQ(pDof->GetParam(3), 0.0f);
    EXPECT_EQ(pDof->GetParam(-1), 0.0f);
    spNode->GetCamera()->SetLabel("kill sphere");
    for (bool bActive : {true, false})
    {
        pDof->SetActive(bActive);
        Vision::Game.IncFrameCounter();
        Vision::Renderer.BeginRendering();
        Vision::Renderer.SetRendererNode(0, spNode);
        Vision::Renderer.SetCurrentRendererNode(spNode);
        spNode->RenderContexts();
        Vision::Renderer.ResetLastRendererNode();
        Vision::Renderer.EndRendering();
        Vision::Video.UpdateScreen();
    }
    Vision::Renderer.SetRendererNode(0, nullptr);
    const std::vector<std::string> vLines = ReadLines(sFile);
    ASSERT_EQ(vLines.size(), 5u);
    EXPECT_NE(vLines[2].find(" camera=kill_sphere dof=1 focus=250 focus_depth=12.5 blur=3"), std::string::npos) << vLines[2];
    EXPECT_NE(vLines[4].find(" camera=kill_sphere dof=0"), std::string::npos) << vLines[4];
}

// Records that point outside their lists, as a frame cut short by its limit may hold, are
// passed over; an empty frame still has the window's line.
TEST_F(CFrameRecordFileTest, RecordsOutsideTheirListsAreLeftOutAndAnEmptyFrameStillHasTheWindow)
{
    VisFrameRecord_t empty;
    const std::vector<SScreenCounts> none = VisFrameRecordFile::CountScreens(empty);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].m_iScreen, 0);

    VisFrameRecord_t frame = FrameOfEveryKind();
    frame.m_Contexts[1].m_iEntityCount = 50;      // beyond the entities
    frame.m_Contexts[1].m_iMeshObjectCount = 50;  // beyond the mesh objects
    frame.m_Calls.push_back({VIS_CALL_RENDERER_NODE, 7});  // no such node: the window
    frame.m_Calls.push_back({VIS_CALL_DRAW_MESH, 9});      // no such draw
    frame.m_Calls.push_back({VIS_CALL_RENDER_CONTEXT, 9}); // no such context
    frame.m_Calls.push_back({VIS_CALL_RENDER_LOOP, 9});    // no such loop
    frame.m_Calls.push_back({VIS_CALL_DRAW_2D, 3});
    const std::vector<SScreenCounts> screens = VisFrameRecordFile::CountScreens(frame);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].m_i2DItems, 4) << "the draw after the unknown node is the window's";
    EXPECT_EQ(screens[0].m_iMeshes, 2);
    EXPECT_EQ(screens[1].m_iMeshes, 7);
    EXPECT_EQ(screens[1].m_iPlaneParts, 1);
}

// A node whose contexts draw nothing still has its screen's line, and what is drawn after it
// before any context is its screen's.
TEST_F(CFrameRecordFileTest, ANodeHasItsScreenFromItsCallOn)
{
    static const int s_aiObjects[2] = {};
    VisFrameRecord_t frame;
    frame.m_Nodes.resize(3);
    frame.m_Nodes[0].m_iSlot = 1;
    frame.m_Nodes[1].m_iSlot = 4;
    frame.m_Nodes[2].m_iSlot = 0; // a node in no slot: the window's
    frame.m_Entities.resize(2);
    for (int i = 0; i < 2; ++i)
    {
        frame.m_Entities[static_cast<size_t>(i)].m_pObject = &s_aiObjects[i];
        frame.m_Entities[static_cast<size_t>(i)].m_sMesh = "Models/Hangar.model";
        frame.m_Entities[static_cast<size_t>(i)].m_iSurfaceCount = 1;
    }
    // A context of node 1, then a late context of the window at once after it.
    frame.m_Contexts.resize(2);
    frame.m_Contexts[0].m_iNode = 1;
    frame.m_Contexts[0].m_iEntityCount = 1;
    frame.m_Contexts[1].m_iFirstEntity = 1;
    frame.m_Contexts[1].m_iEntityCount = 1;
    frame.m_ParticleDraws.resize(5);
    frame.m_Calls = {{VIS_CALL_DRAW_PARTICLES, 0}, {VIS_CALL_RENDERER_NODE, 0}, {VIS_CALL_RENDERER_NODE, 1},
                     {VIS_CALL_DRAW_PARTICLES, 1}, {VIS_CALL_RENDER_CONTEXT, 0},  {VIS_CALL_RENDER_CONTEXT, 1},
                     {VIS_CALL_DRAW_PARTICLES, 2}, {VIS_CALL_RENDERER_NODE, 2},  {VIS_CALL_DRAW_PARTICLES, 3}};
    const std::vector<SScreenCounts> screens = VisFrameRecordFile::CountScreens(frame);
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0].m_iScreen, 0);
    EXPECT_EQ(screens[0].m_iParticleGroups, 3) << "before any node, after the late context, and of the node in no slot";
    EXPECT_EQ(screens[0].m_iMeshes, 1);
    EXPECT_EQ(screens[1].m_iScreen, 1);
    EXPECT_EQ(screens[1].m_iParticleGroups, 0) << "a node that drew nothing still has its line";
    EXPECT_EQ(screens[2].m_iScreen, 4);
    EXPECT_EQ(screens[2].m_iParticleGroups, 1);
    EXPECT_EQ(screens[2].m_iMeshes, 1);
}

struct SModelKindCase
{
    const char* m_szName;
    const char* m_szModel;
    int SScreenCounts::*m_piCount; // the count the model adds to
};

void PrintTo(const SModelKindCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

class CFrameRecordModelKindTest : public CFrameRecordFileTest, public ::testing::WithParamInterface<SModelKindCase>
{
};

TEST_P(CFrameRecordModelKindTest, AModelCountsAsTheKindItsFileNames)
{
    const SModelKindCase& test = GetParam();
    static const int s_iObject = 0;
    VisFrameRecord_t frame;
    frame.m_Entities.resize(1);
    frame.m_Entities[0].m_pObject = &s_iObject;
    frame.m_Entities[0].m_sMesh = test.m_szModel;
    frame.m_Entities[0].m_iSurfaceCount = 1;
    frame.m_Contexts.resize(1);
    frame.m_Contexts[0].m_iEntityCount = 1;
    frame.m_Calls = {{VIS_CALL_RENDER_CONTEXT, 0}};
    const std::vector<SScreenCounts> screens = VisFrameRecordFile::CountScreens(frame);
    ASSERT_EQ(screens.size(), 1u);
    for (int SScreenCounts::*piCount : {&SScreenCounts::m_iMeshes, &SScreenCounts::m_iTurretParts, &SScreenCounts::m_iBullets,
                                        &SScreenCounts::m_iRain, &SScreenCounts::m_iDust})
        EXPECT_EQ(screens[0].*piCount, piCount == test.m_piCount ? 1 : 0);
}

const SModelKindCase MODEL_KIND_CASES[] = {
    {"ATurretsFolder", "Models\\Turrets\\Flak38_Gun.model", &SScreenCounts::m_iTurretParts},
    {"ATurretsFolderAtTheTop", "TURRETS/Gun.model", &SScreenCounts::m_iTurretParts},
    {"AFolderThatOnlyStartsWithTurrets", "Models/TurretsOld/Gun.model", &SScreenCounts::m_iMeshes},
    {"ABulletOfTheTurrets", "X_Assets\\Bullet\\BulletTurret.MODEL", &SScreenCounts::m_iBullets},
    {"TheRainsModel", "x_assets/rain/rainmodel02.model", &SScreenCounts::m_iRain},
    {"TheDustsModel", "X_Assets/Rain/RainModel01.MODEL", &SScreenCounts::m_iDust},
    {"TheDustsFileInAnotherFolder", "Models/Rain/RainModel01.MODEL", &SScreenCounts::m_iMeshes},
    {"TheRainsFileWithMore", "X_Assets/Rain/RainModel02.MODEL.bak", &SScreenCounts::m_iMeshes},
    {"AVehicle", "Models/Vehicles/GER_Truck.model", &SScreenCounts::m_iMeshes},
};

INSTANTIATE_TEST_SUITE_P(Models, CFrameRecordModelKindTest, ::testing::ValuesIn(MODEL_KIND_CASES), TestSupport::SCaseName());

TEST_F(CFrameRecordFileTest, EachPresentedFrameIsWrittenOneLineAScreenAndFlushedAtOnce)
{
    const TestSupport::CTemporaryFolder folder("frame-record");
    const std::string sFile = (folder.Path() / "frames.txt").string();
    WriteRecordTo(sFile);
    PresentFrame(2);
    // Readable while the file is open: each frame is flushed.
    std::vector<std::string> vLines = ReadLines(sFile);
    ASSERT_EQ(vLines.size(), 3u);
    EXPECT_EQ(vLines[0].rfind("# ", 0), 0u) << vLines[0];
    EXPECT_EQ(vLines[1], Line(1, 0, 2));
    EXPECT_EQ(vLines[2], Line(1, 1, 0));

    Vision::Game.IncFrameCounter();
    Vision::Renderer.ClearScreen(0u, 1.0f, 1.0f);
    Vision::Video.UpdateScreen();
    vLines = ReadLines(sFile);
    ASSERT_EQ(vLines.size(), 4u);
    EXPECT_EQ(vLines[3], Line(2, 0, 0, 1)) << "a frame without nodes has the window's line only, its clear in it";
    ASSERT_EQ(FrameRecordFileMessages().size(), 1u);
    EXPECT_EQ(FrameRecordFileMessages()[0], "frame record: one line per frame and screen written to " + sFile +
                                                " (at most " + std::to_string(VisFrameRecordFile::DEFAULT_MAX_BYTES) +
                                                " bytes)");
    // The frames are kept in the record as ever.
    EXPECT_EQ(VisionTestAccess::GetFrames().size(), 2u);

    // Clearing the record closes the file; the next present reads the setting again.
    const std::string sSecond = (folder.Path() / "second.txt").string();
    WriteRecordTo(sSecond);
    PresentFrame(0);
    EXPECT_EQ(ReadLines(sFile).size(), 4u) << "the first file is left as it was";
    vLines = ReadLines(sSecond);
    ASSERT_EQ(vLines.size(), 3u);
    EXPECT_EQ(vLines[1], Line(3, 0, 0));

    // Without the setting nothing is written, and the setting is read again only once the
    // record is cleared.
    WriteRecordTo("");
    PresentFrame(0);
    EXPECT_EQ(ReadLines(sSecond).size(), 3u);
    EXPECT_EQ(FrameRecordFileMessages().size(), 2u);
    const std::string sThird = (folder.Path() / "third.txt").string();
    VisionSettings settings;
    settings.m_sFrameRecordFile = sThird;
    VisionSettings::Set(settings);
    PresentFrame(0);
    EXPECT_FALSE(std::filesystem::exists(sThird));
}

// Once the next frame would take the file beyond its limit, a last remark says where it
// stopped, the run log is told once, and nothing more is written.
TEST_F(CFrameRecordFileTest, TheFileStopsAtItsLimitWithALastRemarkAndOneNotice)
{
    const TestSupport::CTemporaryFolder folder("frame-record");
    const std::string sFile = (folder.Path() / "frames.txt").string();
    constexpr uint64_t LIMIT = 1000;
    VisionTestAccess::SetFrameRecordFileLimit(LIMIT);
    WriteRecordTo(sFile);
    for (int iFrame = 1; iFrame <= 20; ++iFrame)
        PresentFrame(1);
    EXPECT_LE(std::filesystem::file_size(sFile), LIMIT);
    const std::vector<std::string> vLines = ReadLines(sFile);
    ASSERT_GE(vLines.size(), 4u);
    // Whole frames only: the last frame written has both its lines.
    const size_t uFrames = (vLines.size() - 2) / 2;
    EXPECT_EQ(vLines.size(), 2 + 2 * uFrames);
    EXPECT_EQ(vLines[vLines.size() - 2], Line(static_cast<unsigned int>(uFrames), 1, 0));
    const std::string sNext = std::to_string(uFrames + 1);
    EXPECT_EQ(vLines.back(), "# the file reached its limit of 1000 bytes: frame " + sNext + " and later are not written");
    ASSERT_EQ(FrameRecordFileMessages().size(), 2u);
    EXPECT_EQ(FrameRecordFileMessages()[1], "frame record: " + sFile + " reached its limit of 1000 bytes; frame " +
                                                sNext + " and later are not written");

    EXPECT_LE(vLines.back().size() + 1, VisFrameRecordFile::LAST_REMARK_ROOM) << "the last remark fits its room";

    // A limit below the least is raised to it.
    VisionTestAccess::SetFrameRecordFileLimit(1);
    EXPECT_EQ(VisFrameRecordFile::GetMaxBytes(), VisFrameRecordFile::MIN_MAX_BYTES);
}

// A limit that leaves just the room of the frames' lines and of the last remark takes them all;
// one byte less, and the last of them is left out.
TEST_F(CFrameRecordFileTest, FramesThatJustFitTheLimitAreWritten)
{
    const TestSupport::CTemporaryFolder folder("frame-record");
    // The bytes of the lines of that many frames from the game's next frame on.
    const auto BytesOfNextFrames = [](size_t uFrames) {
        size_t uBytes = 0;
        for (size_t i = 1; i <= uFrames; ++i)
        {
            const unsigned int uFrame = Vision::Game.GetFrameCounter() + static_cast<unsigned int>(i);
            uBytes += Line(uFrame, 0, 1).size() + Line(uFrame, 1, 0).size() + 2;
        }
        return uBytes;
    };
    const std::string sProbe = (folder.Path() / "probe.txt").string();
    WriteRecordTo(sProbe);
    PresentFrame(1);
    const size_t uFirstRemark = ReadLines(sProbe).at(0).size() + 1;
    for (const size_t uFrames : {size_t{2}, size_t{3}})
        for (const size_t uLess : {size_t{0}, size_t{1}})
        {
            SCOPED_TRACE(testing::Message() << uFrames << " frames, " << uLess << " byte less");
            const std::string sFile =
                (folder.Path() / ("frames" + std::to_string(uFrames) + "-" + std::to_string(uLess) + ".txt")).string();
            VisionTestAccess::SetFrameRecordFileLimit(uFirstRemark + BytesOfNextFrames(uFrames) +
                                                      VisFrameRecordFile::LAST_REMARK_ROOM - uLess);
            WriteRecordTo(sFile);
            for (size_t i = 0; i <= uFrames; ++i)
                PresentFrame(1);
            const std::vector<std::string> vLines = ReadLines(sFile);
            ASSERT_EQ(vLines.size(), 1 + 2 * (uFrames - uLess) + 1);
            EXPECT_EQ(vLines.back().rfind("# the file reached its limit", 0), 0u) << vLines.back();
        }
}

// A file that takes no more bytes (a full disk) is said once; the frames go on unwritten.
TEST_F(CFrameRecordFileTest, AFailedWriteIsSaidOnceAndEndsTheFile)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to fill";
    WriteRecordTo("/dev/full");
    for (int iFrame = 0; iFrame < 3; ++iFrame)
        PresentFrame(0);
    ASSERT_EQ(FrameRecordFileMessages().size(), 2u);
    EXPECT_EQ(FrameRecordFileMessages()[1],
              "frame record: writing /dev/full failed at frame 1 (No space left on device); later frames are not written");
    EXPECT_EQ(VisionTestAccess::GetFrames().size(), 3u);
}

TEST_F(CFrameRecordFileTest, AFileThatCannotBeWrittenIsReportedAndTheFramesGoOn)
{
    const TestSupport::CTemporaryFolder folder("frame-record");
    const std::string sFile = (folder.Path() / "no-such-folder" / "frames.txt").string();
    WriteRecordTo(sFile);
    PresentFrame(0);
    PresentFrame(0);
    ASSERT_EQ(FrameRecordFileMessages().size(), 1u) << "reported once";
    EXPECT_EQ(FrameRecordFileMessages()[0],
              "SKARROW_FRAME_RECORD='" + sFile + "' cannot be written (No such file or directory); no frame record is written");
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("VisionSettings::FromEnvironment: SKARROW_FRAME_RECORD='"));
    EXPECT_FALSE(std::filesystem::exists(sFile));
    EXPECT_EQ(VisionTestAccess::GetFrames().size(), 2u);
}

// A movie's picture is named by its luminance texture; passes of other effects are no picture.
TEST_F(CFrameRecordFileTest, TheMoviePictureShownIsNamedOnItsScreensLine)
{
    VisFrameRecord_t frame;
    VisRecordedPassDraw_t other;
    other.m_sEffect = "ApplyShadow";
    other.m_Samplers = {"ShadowMap"};
    VisRecordedPassDraw_t picture;
    picture.m_sEffect = "I420toRGB";
    picture.m_Samplers = {"MovieY3", "MovieU3", "MovieV3"};
    frame.m_PassDraws = {picture, other};
    frame.m_Calls = {{VIS_CALL_DRAW_PASS, 1}};
    EXPECT_NE(VisFrameRecordFile::FormatFrame(frame).find(" video=none clears=0\n"), std::string::npos);
    frame.m_Calls = {{VIS_CALL_DRAW_PASS, 1}, {VIS_CALL_DRAW_PASS, 0}, {VIS_CALL_DRAW_PASS, 1}};
    EXPECT_NE(VisFrameRecordFile::FormatFrame(frame).find(" dirt=0 video=MovieY3 clears=0\n"), std::string::npos)
        << VisFrameRecordFile::FormatFrame(frame);
}

// The setting comes from the environment with the engine's others.
TEST_F(CFrameRecordFileTest, TheSettingIsReadFromTheEnvironment)
{
    ::setenv("SKARROW_FRAME_RECORD", "run/frames.txt", 1);
    EXPECT_EQ(VisionSettings::FromEnvironment().m_sFrameRecordFile, "run/frames.txt");
    ::unsetenv("SKARROW_FRAME_RECORD");
    EXPECT_EQ(VisionSettings::FromEnvironment().m_sFrameRecordFile, "");
}

// Through the renderer: the tone mapping's and the glow's parameters as set reach the line of
// their node's screen, and the 2D draws of the screen dirt's textures are counted among the
// window's 2D items (the record keeps them packed when the line is written).
TEST_F(CFrameRecordFileTest, ToneMappingGlowAndScreenDirtReachTheLine)
{
    const TestSupport::CTemporaryFolder folder("frame-record");
    const std::string sFile = (folder.Path() / "frames.txt").string();
    WriteRecordTo(sFile);
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode(new VisRenderContext_cl("Player"));
    VPostProcessToneMapping* pTone = new VPostProcessToneMapping;
    VPostProcessGlow* pGlow = new VPostProcessGlow;
    spNode->AddPostProcessor(pTone);
    spNode->AddPostProcessor(pGlow);
    pTone->SetToneMapping(VPostProcessToneMapping::TONEMAP_GRADING, 0.25f, 1.5f, -0.125f, 0xFF102030u, 0.0f);
    pGlow->SetGlowParameters(-0.25f, 3.0f, 0.5f);
    pTone->SetActive(true);
    pGlow->SetActive(true);
    Vision::Game.IncFrameCounter();
    Vision::Renderer.BeginRendering();
    Vision::Renderer.SetRendererNode(0, spNode);
    Vision::Renderer.SetCurrentRendererNode(spNode);
    spNode->RenderContexts();
    Vision::Renderer.ResetLastRendererNode();
    Vision::Renderer.Set2DMode(true);
    IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    // Two rain drops, an oil drop (slashes either way, any case) and a HUD sprite.
    const char* const TEXTURES[] = {"VorennaProject/FX/Dirt/rain_drops.dds", "VorennaProject/FX/Dirt/rain_drops.dds",
                                    "VORENNAPROJECT\\FX\\DIRT\\oil_drops.dds", "VorennaProject/UI/Hud/Radar.dds"};
    for (const char* szTexture : TEXTURES)
    {
        VSmartPtr<VTextureObject> spTexture = new VTextureObject(szTexture, VTEXTURE_KIND_EMPTY, 4, 4, VTEXTURE_FORMAT_L8, 1, 0);
        p2D->DrawTexturedQuad(0.0f, 0.0f, 10.0f, 10.0f, spTexture, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu,
                              VSimpleRenderState_t(VIS_TRANSP_ALPHA, 0));
    }
    Vision::RenderLoopHelper.EndOverlayRendering();
    Vision::Renderer.Set2DMode(false);
    Vision::Renderer.EndRendering();
    Vision::Video.UpdateScreen();
    Vision::Renderer.SetRendererNode(0, nullptr);

    const std::vector<std::string> vLines = ReadLines(sFile);
    ASSERT_EQ(vLines.size(), 3u);
    EXPECT_NE(vLines[1].find(" items_2d=4 "), std::string::npos) << vLines[1];
    EXPECT_NE(vLines[1].find(" tone=0 glow=0 dirt=3"), std::string::npos) << vLines[1];
    EXPECT_NE(vLines[2].find(" tone=1 saturation=0.25 contrast=1.5 brightness=-0.125 tint=16,32,48,255 glow=1 glow_bias=-0.25 "
                             "glow_exponent=3 glow_scale=0.5 dirt=0"),
              std::string::npos)
        << vLines[2];
}
