// The layering of the sources, read from the include lines of the tree as it is on disk (so a
// change is checked without a rebuild; quoted and angle-bracket includes alike):
//   - the engine layer's interface headers do not include its implementations;
//   - the platform stand-ins under Platform/ are seen only by the layers named for each in
//     LAYERS below (Platform/Win32, the operating-system basics, by every layer; the others
//     only by the implementation files that wrap them), neither directly nor, for headers,
//     through the headers they include; the few files a Part has call a stand-in from the
//     engine layer's or the game's own classes are listed, each with its reason, in
//     STAND_IN_EXCEPTIONS;
//   - a stand-in includes only the stand-ins it is built on;
//   - Useful and Math include nothing above them;
//   - the platform stand-ins include neither the engine layer nor the game;
//   - the game reaches implementations only from its entry and its engine plug-in;
//   - the core (engine, managers, input, 2D objects) does not include the 3D objects, which are
//     built on it: it reaches entities and cameras only through the interfaces it owns;
//   - implementation classes (C...Impl) are declared only under OrvexEngine/Implementation;
//   - includes are written from the repository root, so that no spelling slips past a rule.
// The tools under Tools/ build data with whatever layer they need and are not layered.
// The other rules name their few exceptions, with the reason, in ALLOWED below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A source file's includes, as written (from the repository root).
using CIncludeGraph = std::map<std::string, std::vector<std::string>>;

// A stand-in: its folder under Platform/ and the stand-ins it is built on (Win32 aside, which
// every stand-in may use).
struct SStandIn
{
    const char* m_szName;
    std::vector<const char*> m_BuiltOn;
    const char* m_szWhy; // why it uses those
};

// Every folder under Platform/ is named here (a new stand-in names who may use it, below).
const SStandIn STAND_INS[] = {
    {"Win32", {}, "the operating-system basics: threads, locks, clocks, files, processes"},
    {"Vision", {"PhysX"}, "the 3D engine: its physics plug-in module owns the physics scene"},
    {"PhysX", {}, "the physics engine, over Bullet"},
    {"GFx", {"Vision"}, "the Flash-movie player: movies draw through the 3D engine and read its files"},
    {"FMOD", {}, "the sound system"},
    {"Steam", {}, "the online-store client"},
};

// The layers of the engine layer and the game and the stand-ins each may see, found by the
// longest folder that holds a file. A file in no folder named here sees Win32 only.
struct SLayer
{
    const char* m_szFolder;
    std::vector<const char*> m_StandIns;
    const char* m_szWhy;
};

const SLayer LAYERS[] = {
    {"OrvexEngine/", {"Win32"}, "the engine layer's interfaces and faces are platform-neutral"},
    {"OrvexEngine/Implementation/", {"Win32", "Vision", "GFx", "FMOD", "Steam"},
     "the implementations wrap the platform: the 3D engine, the Flash player (the movie classes), the sound "
     "system (the sound manager) and the store client (the application's start and end)"},
    {"OrvexEngine/EnginePlugin/", {"Win32", "Vision"},
     "the engine layer's plug-in registers its editor objects with the 3D engine"},
    {"Game/", {"Win32"}, "the game talks to the platform through the engine layer"},
    {"Game/VNEnginePlugin/", {"Win32", "Vision"},
     "the game's engine plug-in registers the game's classes with the 3D engine's type system"},
    {"Game/CustomRenderLoop/", {"Win32", "Vision"},
     "the game's render loop draws with the 3D engine's render contexts and shaders"},
};

// Files of the engine layer's or the game's own classes that call a stand-in because their
// Part does. A folder ending in '/' names every file under it; m_bSourcesOnly keeps its
// headers under the rule.
struct SStandInException
{
    const char* m_szStandIn;
    const char* m_szFiles;
    bool m_bSourcesOnly;
    const char* m_szWhy;
};

const SStandInException STAND_IN_EXCEPTIONS[] = {
    {"FMOD", "Game/Sound/VoiceSound.cpp", false,
     "the radio voice channels play their lines through the sound system's event with a programmer sound: they "
     "take the event from the project's voice group, set its callback, mute, volume, start and stop it, read its "
     "state, and create and release the line's wave sound themselves"},
    {"Vision", "Game/Video/", true,
     "the video player uploads the movie's pictures into the 3D engine's textures, draws them through its shader "
     "pass in a render loop of its own that replaces the main render context's while it is open; its headers keep "
     "the engine out of sight"},
    {"FMOD", "Game/Video/", true,
     "the video player plays the movie's sound as the sound system's user stream, whose read callback it supplies, "
     "on a channel it stops and waits for; its headers keep the sound system out of sight"},
    {"FMOD", "Game/Scenes/FrontEnd/BeforeMenuSounds.cpp", false,
     "the company-logo and press-start screens hold events of their own event project: they take the event "
     "without waiting for its data, set its volume, start it, stop it at once and release it"},
    {"PhysX", "Game/World/", true,
     "the mission world's physics manager and collision objects drive the physics scene's actors, shapes, group "
     "table, contact reports and ray casts themselves; their headers keep the physics engine out of sight"},
    {"Vision", "Game/World/", true,
     "the mission world reads the 3D engine's terrain sectors, static mesh instances, planar waters, lights, "
     "renderer nodes and physics plug-in module as it loads; its headers keep the engine out of sight"},
    {"Vision", "Game/Scenes/FrontEnd/ThreadedPreloadTask.cpp", false,
     "the main menu's background preload is a task of the 3D engine's worker pool, scheduled, cancelled and "
     "waited for through its thread manager; its header keeps the engine out of sight"},
    {"Vision", "Game/FileSystem/", true,
     "the game's file layer stands in front of the 3D engine's file-stream manager, mounts its data archives, "
     "holds engine resources and reads ahead on its worker threads; its headers keep the engine out of sight"},
    {"Vision", "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PathControl.cpp", false,
     "the path control turns its object about the vertical axis by a quaternion it builds with the 3D engine's "
     "Euler-angle set-up"},
    {"Vision", "Game/Objects/ObjectExtension/ObjectWithControl/Controls/VehicleControls.cpp", false,
     "the vehicles' dying and falling controls turn their vehicle about the vertical axis by a quaternion they build "
     "with the 3D engine's Euler-angle set-up"},
    {"Vision", "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.cpp", false,
     "the shape models raise the 3D engine renderer's model-loading flag around the loading of their meshes"},
    {"Vision", "Game/Objects/Weapons/HitTestManager.cpp", false,
     "the bullets' hit tests check where a flight ends against the 3D engine's view frustum of the first "
     "player's camera"},
    {"Vision", "Game/World/Clouds/", true,
     "the cloud layers read their density masks as engine bitmaps and draw their particles themselves with the "
     "engine's mesh buffers, shader passes and render loop helper, merged far to near with the engine's particle "
     "groups; their headers keep the engine out of sight"},
    {"Vision", "Game/Controllers/AI/AITurretController.cpp", false,
     "the AI turrets build their field of fire with the 3D engine's view-frustum set-up from the turret's pivot, "
     "limits and range"},
    {"Vision", "Game/Controllers/AI/Orders_PP/AIClock.cpp", false,
     "the AI pilots' one clock reads the 3D engine's clock, kept in double seconds from the mission's start"},
    {"Vision", "Game/Scenes/BaseScene/Player/AceModeHelper.cpp", false,
     "ace mode tests its target against the 3D engine's view frustum of the player's view: the render context's "
     "camera and field of view"},
    {"Vision", "Game/VNManagers/ParticleCache/", true,
     "the particle cache, its collection of idle effects and its memory pools make, tune, pause and dispose of the "
     "3D engine's particle effects, load their effect files (marking the textures the engine loads meanwhile), set "
     "up their shaders with the fog of renderer node 0 and draw their boxes for debugging; their headers keep the "
     "engine out of sight"},
    {"Vision", "Game/VNManagers/ErrorManager/VNErrorManager.cpp", false,
     "the error manager registers its relay of errors and messages with the 3D engine's error object"},
    {"Vision", "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/", true,
     "the planes' visual models load their shader library, make their propellers' techniques and write their blade "
     "alphas, give their entities texture sets and shader sets of their own (damage and art effects, the art in a "
     "pass's sampler), freeze their animation configurations while unseen, load models under the renderer's "
     "bone-less switch, ask whether an entity was drawn and test the camera's view frustum; their headers keep the "
     "engine out of sight"},
    {"Vision", "Game/Objects/Paratrooper/Paratrooper.cpp", false,
     "the paratrooper's canopy is an engine entity of its own with vertex animations (opening and landing), and "
     "the paratrooper traces its landing line against the engine entity of the object it touches"},
    {"Vision", "Game/VNLuaInterface/LuaScriptPauseManager.cpp", false,
     "the script pause holds the engine's script instance in a wait and ends that wait when its countdown runs out"},
    {"Vision", "Game/Hud/Speedometer.cpp", false,
     "the speedometer loads the HUD's shader library and draws its bar through the \"SpeedMeter\" pass, whose "
     "alpha-test reference cuts the bar"},
    {"Vision", "Game/Hud/TargetingIndicator.cpp", false,
     "the bomb and torpedo aiming mark is two engine mesh buffers laid in the world, each drawn by a mesh buffer "
     "object shown only in its player's viewport"},
    {"Vision", "Game/Scenes/FrontEnd/PlanePreview/", true,
     "the menu's plane preview draws its aircraft into a render target of its own: its render context, camera, "
     "render loop, meshes, shader passes and the engine's resource purge; their headers keep the engine out of "
     "sight"},
    {"Vision", "Game/Scenes/BaseScene/LuaMemoryManager.cpp", false,
     "the script's checkpoint memory writes its XML file through the engine's file streams"},
    {"Vision", "Game/VNManagers/PostprocessManager/PostprocessManager.cpp", false,
     "the players' post-process requests set the engine's tone-mapping and glow effects of the renderer node and "
     "follow the sun's corona"},
    {"Steam", "OrvexEngine/Interface/Engine/Config/ConfigData.cpp", false,
     "the configuration shuts the store client down before it starts the launcher when Config.xml cannot be "
     "read"},
    {"Steam", "OrvexEngine/Interface/Managers/OSManager/OSManager.cpp", false,
     "the OS manager's secondary update is the one place the store client's callbacks are pumped"},
    {"Steam", "OrvexEngine/Interface/Managers/SaveManager/NandFile.cpp", false,
     "the save folder is named after the store user's id"},
    {"Steam", "OrvexEngine/Interface/Managers/Trophy/TrophySystem_Steam.", false,
     "the trophy system's store implementation holds the statistics callback object and sets achievements; only "
     "the trophy system's source includes its header"},
    {"Steam", "Game/Application/VNApplication.cpp", false,
     "the game's main routine starts the store client (a message box when it is not running) and shuts it down"},
    {"Steam", "Game/GlobalData/ProfileData/ProfileData.cpp", false,
     "a profile records the store user it belongs to: the user's id and name"},
    {"Steam", "Game/VNManagers/Leaderboards/SteamManager.", false,
     "the leaderboard's store service finds, uploads and downloads the leaderboard through the store's calls and "
     "their call results; only the leaderboard front's source includes its header"},
};

struct SAllowed
{
    const char* m_szRule;
    const char* m_szFilePrefix; // files under this path ...
    const char* m_szWhy;
};

// The exceptions to the other rules, each with its reason.
const SAllowed ALLOWED[] = {
    {"GameReachesImplementationsOnlyFromItsEntry", "Game/Main/",
     "the program's entry creates the engine layer's objects before anything else exists"},
    {"GameReachesImplementationsOnlyFromItsEntry", "Game/World/VorennaWorld.cpp",
     "the mission world's loading tasks derive from the engine layer's threaded task, a task of the 3D engine's "
     "worker pool, and are run with its wait that keeps the engine alive with idle frames"},
    {"GameReachesImplementationsOnlyFromItsEntry", "Game/Objects/Paratrooper/Paratrooper.cpp",
     "the paratrooper traces its landing line against the engine entity of the object it touches, which only the "
     "entity's implementation holds"},
    {"GameReachesImplementationsOnlyFromItsEntry", "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/",
     "the planes' visual models give the engine entities of their objects texture sets, techniques and motion blur, "
     "and only the object's implementation holds its entity"},
    {"GameReachesImplementationsOnlyFromItsEntry", "Game/VNEnginePlugin/",
     "the game's engine plug-in derives its editor objects from the engine layer's"},
    {"UsefulAndMathIncludeNothingAbove", "OrvexEngine/Interface/Useful/NaryTree/",
     "the octree and quadtree divide space into boxes and answer frustum and ray queries, so they build on "
     "Math; they form a library of their own (OrvexNaryTree) above it"},
    {"ImplementationClassesLiveUnderImplementation", "OrvexEngine/Interface/Useful/BaseFace.h",
     "CBaseImpl is the empty root of every implementation, part of the face pattern itself"},
    {"ImplementationClassesLiveUnderImplementation", "Game/Scenes/QuickPlay/",
     "the quick-play modes' rules objects are named CSkyduelImpl and CSurvivalFightImpl by the system; they are "
     "game rules owned by their scenes, not implementations of engine-layer faces"},
};

bool StartsWith(const std::string& sText, const char* szStart) { return sText.rfind(szStart, 0) == 0; }

bool IsHeader(const std::string& sFile) { return sFile.size() > 2 && sFile.compare(sFile.size() - 2, 2, ".h") == 0; }

bool IsAllowed(const std::string& sRule, const std::string& sFile)
{
    for (const SAllowed& allowed : ALLOWED)
        if (sRule == allowed.m_szRule && StartsWith(sFile, allowed.m_szFilePrefix))
            return true;
    return false;
}

// The stand-in a project include names ("Vision" for "Platform/Vision/VisGame.h"), or "".
std::string StandInOf(const std::string& sInclude)
{
    if (!StartsWith(sInclude, "Platform/"))
        return std::string();
    const size_t uSlash = sInclude.find('/', 9);
    return uSlash == std::string::npos ? std::string() : sInclude.substr(9, uSlash - 9);
}

bool Names(const std::vector<const char*>& vNames, const std::string& sName)
{
    return std::find_if(vNames.begin(), vNames.end(), [&](const char* szName) { return sName == szName; }) !=
           vNames.end();
}

// Whether the layer of a file of the engine layer or the game (the longest folder of LAYERS
// that holds it) sees the stand-in.
bool LayerSees(const std::string& sFile, const std::string& sStandIn)
{
    const SLayer* pLayer = nullptr;
    for (const SLayer& layer : LAYERS)
        if (StartsWith(sFile, layer.m_szFolder) &&
            (!pLayer || std::string(layer.m_szFolder).size() > std::string(pLayer->m_szFolder).size()))
            pLayer = &layer;
    return pLayer ? Names(pLayer->m_StandIns, sStandIn) : sStandIn == "Win32";
}

bool ExceptionCovers(const SStandInException& exception, const std::string& sFile)
{
    return StartsWith(sFile, exception.m_szFiles) && !(exception.m_bSourcesOnly && IsHeader(sFile));
}

// The stand-ins a file of the engine layer or the game may see: its layer's, and those an
// exception gives it.
bool MaySee(const std::string& sFile, const std::string& sStandIn)
{
    if (LayerSees(sFile, sStandIn))
        return true;
    for (const SStandInException& exception : STAND_IN_EXCEPTIONS)
        if (sStandIn == exception.m_szStandIn && ExceptionCovers(exception, sFile))
            return true;
    return false;
}

// A stand-in may include itself, Win32 and the stand-ins it is built on.
bool StandInMayUse(const std::string& sStandIn, const std::string& sUsed)
{
    if (sUsed == sStandIn || sUsed == "Win32")
        return true;
    for (const SStandIn& standIn : STAND_INS)
        if (sStandIn == standIn.m_szName)
            return sStandIn != "Win32" && Names(standIn.m_BuiltOn, sUsed);
    return false;
}

// An include of the project's own sources (not of the C++ library or a package).
bool IsProjectInclude(const std::string& sInclude)
{
    for (const char* szArea : {"OrvexEngine/", "Game/", "Platform/", "Tools/", "Tests/", "Bench/"})
        if (StartsWith(sInclude, szArea))
            return true;
    return false;
}

struct SRule
{
    std::string m_sName;
    std::string m_sWhat; // what a violation breaks, for the failure message
    std::function<bool(const std::string& sFile)> m_Governs;
    std::function<bool(const std::string& sFile, const std::string& sInclude)> m_Forbids;
    // Headers are also checked through every header they include, however deep.
    bool m_bThroughHeaders;
};

// Test names and messages show the rule's name.
void PrintTo(const SRule& rule, std::ostream* pStream) { *pStream << rule.m_sName; }

bool InTheCore(const std::string& sFile)
{
    for (const char* szSide : {"OrvexEngine/Interface/", "OrvexEngine/Implementation/"})
        for (const char* szArea : {"Engine/", "Managers/", "Input/", "Objects/2D/"})
            if (StartsWith(sFile, (std::string(szSide) + szArea).c_str()))
                return true;
    return false;
}

// The 3D objects: everything under Objects but the 2D objects (part of the core) and the
// hierarchy template, a header of its own on Useful alone that the 2D and the 3D entities share.
bool InThe3DObjects(const std::string& sFile)
{
    if (sFile == "OrvexEngine/Interface/Objects/HierarchicalObject.h")
        return false;
    for (const char* szSide : {"OrvexEngine/Interface/Objects/", "OrvexEngine/Implementation/Objects/"})
        if (StartsWith(sFile, szSide) && !StartsWith(sFile, (std::string(szSide) + "2D/").c_str()))
            return true;
    return false;
}

bool InUsefulOrMath(const std::string& sFile)
{
    return StartsWith(sFile, "OrvexEngine/Interface/Useful/") || StartsWith(sFile, "OrvexEngine/Implementation/Useful/") ||
           StartsWith(sFile, "OrvexEngine/Interface/Math/");
}

const std::vector<SRule>& Rules()
{
    static const std::vector<SRule> s_Rules = {
        {"InterfaceHeadersDoNotIncludeImplementations",
         "an interface header that includes an implementation hands every includer the implementation",
         [](const std::string& sFile) { return StartsWith(sFile, "OrvexEngine/Interface/") && IsHeader(sFile); },
         [](const std::string&, const std::string& sInclude) {
             return StartsWith(sInclude, "OrvexEngine/Implementation/");
         },
         false},
        {"UsefulAndMathIncludeNothingAbove",
         "Useful (with its implementations) and Math sit on the Win32 basics only; Useful does not need Math",
         [](const std::string& sFile) { return InUsefulOrMath(sFile); },
         [](const std::string& sFile, const std::string& sInclude) {
             const bool bUseful = StartsWith(sInclude, "OrvexEngine/Interface/Useful/") ||
                                  StartsWith(sInclude, "OrvexEngine/Implementation/Useful/");
             const bool bMath = StartsWith(sInclude, "OrvexEngine/Interface/Math/");
             const bool bFileInMath = StartsWith(sFile, "OrvexEngine/Interface/Math/");
             return IsProjectInclude(sInclude) &&
                    !(bUseful || (bMath && bFileInMath) || StartsWith(sInclude, "Platform/Win32/"));
         },
         false},
        {"PlatformIncludesNeitherTheEngineLayerNorTheGame",
         "the stand-ins are the platform: they know nothing of what runs on them",
         [](const std::string& sFile) { return StartsWith(sFile, "Platform/"); },
         [](const std::string&, const std::string& sInclude) {
             return StartsWith(sInclude, "OrvexEngine/") || StartsWith(sInclude, "Game/");
         },
         false},
        {"StandInsUseOnlyTheStandInsTheyAreBuiltOn",
         "a stand-in is built on Win32 and the stand-ins named for it in STAND_INS, and its library links no "
         "other",
         [](const std::string& sFile) { return StartsWith(sFile, "Platform/"); },
         [](const std::string& sFile, const std::string& sInclude) {
             const std::string sUsed = StandInOf(sInclude);
             return !sUsed.empty() && !StandInMayUse(StandInOf(sFile), sUsed);
         },
         false},
        {"GameReachesImplementationsOnlyFromItsEntry",
         "the game talks to the engine layer through its interfaces and faces",
         [](const std::string& sFile) { return StartsWith(sFile, "Game/"); },
         [](const std::string&, const std::string& sInclude) {
             return StartsWith(sInclude, "OrvexEngine/Implementation/");
         },
         false},
        {"TheCoreDoesNotIncludeThe3DObjects",
         "the 3D objects are built on the core (their library links it); the core reaches entities and cameras "
         "only through its own interfaces (IWorldPlacement, the camera-switch record), else the two libraries "
         "need each other",
         [](const std::string& sFile) { return InTheCore(sFile); },
         [](const std::string&, const std::string& sInclude) { return InThe3DObjects(sInclude); },
         true},
    };
    static const std::vector<SRule> s_All = [] {
        std::vector<SRule> vRules = s_Rules;
        // One rule per stand-in but Win32, which every layer may use.
        for (const SStandIn& standIn : STAND_INS)
        {
            const std::string sStandIn = standIn.m_szName;
            if (sStandIn == "Win32")
                continue;
            vRules.push_back(
                {"OnlyItsWrappersSee" + sStandIn,
                 "Platform/" + sStandIn + " (" + standIn.m_szWhy +
                     ") is seen only by the layers LAYERS names for it and the files STAND_IN_EXCEPTIONS lists",
                 [](const std::string& sFile) { return StartsWith(sFile, "OrvexEngine/") || StartsWith(sFile, "Game/"); },
                 [sStandIn](const std::string& sFile, const std::string& sInclude) {
                     return StandInOf(sInclude) == sStandIn && !MaySee(sFile, sStandIn);
                 },
                 true});
        }
        return vRules;
    }();
    return s_All;
}

// "file includes X" or "file includes X, through A -> B", for every violation of the rule.
std::vector<std::string> FindViolations(const SRule& rule, const CIncludeGraph& graph)
{
    std::vector<std::string> vViolations;
    for (const auto& [sFile, vIncludes] : graph)
    {
        if (!rule.m_Governs(sFile) || IsAllowed(rule.m_sName, sFile))
            continue;
        for (const std::string& sInclude : vIncludes)
            if (rule.m_Forbids(sFile, sInclude))
                vViolations.push_back(sFile + " includes " + sInclude);
        if (!rule.m_bThroughHeaders || !IsHeader(sFile))
            continue;
        // Breadth first through the headers it includes; the first path to each bad include.
        std::map<std::string, std::string> paths; // header reached -> how
        std::vector<std::string> vQueue;
        // A forbidden header is reported once, not walked through.
        for (const std::string& sInclude : vIncludes)
            if (!rule.m_Forbids(sFile, sInclude) && graph.count(sInclude) && paths.emplace(sInclude, sInclude).second)
                vQueue.push_back(sInclude);
        for (size_t i = 0; i < vQueue.size(); ++i)
        {
            const std::string sHeader = vQueue[i];
            for (const std::string& sInclude : graph.at(sHeader))
            {
                if (rule.m_Forbids(sFile, sInclude))
                    vViolations.push_back(sFile + " sees " + sInclude + ", through " + paths[sHeader]);
                else if (graph.count(sInclude) && paths.emplace(sInclude, paths[sHeader] + " -> " + sInclude).second)
                    vQueue.push_back(sInclude);
            }
        }
    }
    return vViolations;
}

size_t SkipBlanks(const std::string& sText, size_t uPos)
{
    while (uPos < sText.size() && std::isspace(static_cast<unsigned char>(sText[uPos])))
        ++uPos;
    return uPos;
}

bool IsIdentifierCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifier starting at uPos (empty when none does).
std::string IdentifierAt(const std::string& sText, size_t uPos)
{
    size_t uEnd = uPos;
    while (uEnd < sText.size() && IsIdentifierCharacter(sText[uEnd]))
        ++uEnd;
    return sText.substr(uPos, uEnd - uPos);
}

// Implementation classes declared (not just named) outside OrvexEngine/Implementation: "class"
// or "struct", a name C...Impl, then a base list or a body.
std::vector<std::string> FindMisplacedImplementations(const std::map<std::string, std::string>& texts)
{
    std::vector<std::string> vViolations;
    for (const auto& [sFile, sText] : texts)
    {
        if (StartsWith(sFile, "OrvexEngine/Implementation/") ||
            IsAllowed("ImplementationClassesLiveUnderImplementation", sFile))
            continue;
        for (size_t uPos = 0; uPos < sText.size(); ++uPos)
        {
            if (uPos > 0 && IsIdentifierCharacter(sText[uPos - 1]))
                continue;
            const std::string sKeyword = IdentifierAt(sText, uPos);
            if (sKeyword != "class" && sKeyword != "struct")
                continue;
            const size_t uName = SkipBlanks(sText, uPos + sKeyword.size());
            const std::string sName = IdentifierAt(sText, uName);
            size_t uAfter = SkipBlanks(sText, uName + sName.size());
            if (IdentifierAt(sText, uAfter) == "final")
                uAfter = SkipBlanks(sText, uAfter + 5);
            const bool bImplementation = sName.size() > 5 && sName[0] == 'C' &&
                                         sName.compare(sName.size() - 4, 4, "Impl") == 0;
            if (bImplementation && uAfter < sText.size() && (sText[uAfter] == ':' || sText[uAfter] == '{'))
                vViolations.push_back(sFile + " declares " + sName);
        }
    }
    return vViolations;
}

// The includes of the text, in order: lines "#include "path"" or "#include <path>", blanks
// allowed around the '#' and the keyword.
std::vector<std::string> ParseIncludes(const std::string& sText)
{
    std::vector<std::string> vIncludes;
    std::istringstream lines(sText);
    std::string sLine;
    while (std::getline(lines, sLine))
    {
        size_t uPos = SkipBlanks(sLine, 0);
        if (uPos >= sLine.size() || sLine[uPos] != '#')
            continue;
        uPos = SkipBlanks(sLine, uPos + 1);
        if (sLine.compare(uPos, 7, "include") != 0)
            continue;
        uPos = SkipBlanks(sLine, uPos + 7);
        if (uPos >= sLine.size() || (sLine[uPos] != '"' && sLine[uPos] != '<'))
            continue;
        const size_t uEnd = sLine.find(sLine[uPos] == '"' ? '"' : '>', uPos + 1);
        if (uEnd != std::string::npos)
            vIncludes.push_back(sLine.substr(uPos + 1, uEnd - uPos - 1));
    }
    return vIncludes;
}

// The sources of the layered areas, path from the repository root -> text.
const std::map<std::string, std::string>& SourceTexts()
{
    static const std::map<std::string, std::string> s_Texts = [] {
        std::map<std::string, std::string> texts;
        const fs::path root(SKARROW_SOURCE_DIR);
        for (const char* szArea : {"OrvexEngine", "Game", "Platform"})
        {
            if (!fs::is_directory(root / szArea))
                continue;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / szArea))
            {
                const std::string sExtension = entry.path().extension().string();
                if (!entry.is_regular_file() || (sExtension != ".h" && sExtension != ".cpp"))
                    continue;
                std::ifstream file(entry.path(), std::ios::binary);
                std::stringstream text;
                text << file.rdbuf();
                texts[fs::relative(entry.path(), root).generic_string()] = text.str();
            }
        }
        return texts;
    }();
    return s_Texts;
}

CIncludeGraph BuildGraph(const std::map<std::string, std::string>& texts)
{
    CIncludeGraph graph;
    for (const auto& [sFile, sText] : texts)
        graph[sFile] = ParseIncludes(sText);
    return graph;
}

// The folder of a file, with its '/' ("" for a file at the root).
std::string FolderOf(const std::string& sFile)
{
    const size_t uSlash = sFile.rfind('/');
    return uSlash == std::string::npos ? std::string() : sFile.substr(0, uSlash + 1);
}

// Includes not written from the repository root: with a "." or ".." step, or naming a file of
// the tree from the including file's folder. Either would let an include slip past the rules,
// which read paths from the root.
std::vector<std::string> FindRootlessIncludes(const std::map<std::string, std::string>& texts)
{
    std::vector<std::string> vViolations;
    for (const auto& [sFile, sText] : texts)
        for (const std::string& sInclude : ParseIncludes(sText))
        {
            const std::string sSteps = "/" + sInclude + "/";
            const bool bDotted = sSteps.find("/./") != std::string::npos || sSteps.find("/../") != std::string::npos;
            const bool bFromFolder = !FolderOf(sFile).empty() && !texts.count(sInclude) &&
                                     texts.count(FolderOf(sFile) + sInclude);
            if (bDotted || bFromFolder)
                vViolations.push_back(sFile + " includes " + sInclude + ", not written from the repository root");
        }
    return vViolations;
}

// Every rule over a tree: "Rule: violation" lines, the rules in order.
std::vector<std::string> FindAllViolations(const std::map<std::string, std::string>& texts)
{
    std::vector<std::string> vViolations;
    const CIncludeGraph graph = BuildGraph(texts);
    for (const SRule& rule : Rules())
        for (const std::string& sViolation : FindViolations(rule, graph))
            vViolations.push_back(rule.m_sName + ": " + sViolation);
    for (const std::string& sViolation : FindMisplacedImplementations(texts))
        vViolations.push_back("ImplementationClassesLiveUnderImplementation: " + sViolation);
    for (const std::string& sViolation : FindRootlessIncludes(texts))
        vViolations.push_back("IncludesAreWrittenFromTheRoot: " + sViolation);
    return vViolations;
}

std::string Listed(const std::vector<std::string>& vLines)
{
    std::string sList;
    for (const std::string& sLine : vLines)
        sList += "\n  " + sLine;
    return sList;
}

class CLayeringTest : public ::testing::TestWithParam<SRule>
{
};

TEST_P(CLayeringTest, NoSourceBreaksTheRule)
{
    const std::vector<std::string> vViolations = FindViolations(GetParam(), BuildGraph(SourceTexts()));
    EXPECT_TRUE(vViolations.empty()) << GetParam().m_sWhat << ":" << Listed(vViolations);
}

INSTANTIATE_TEST_SUITE_P(Rules, CLayeringTest, ::testing::ValuesIn(Rules()),
                         [](const ::testing::TestParamInfo<SRule>& info) { return info.param.m_sName; });

TEST(Layering, ImplementationClassesLiveUnderImplementation)
{
    const std::vector<std::string> vViolations = FindMisplacedImplementations(SourceTexts());
    EXPECT_TRUE(vViolations.empty()) << "faces and interfaces stay platform-neutral:" << Listed(vViolations);
}

TEST(Layering, IncludesAreWrittenFromTheRoot)
{
    const std::vector<std::string> vViolations = FindRootlessIncludes(SourceTexts());
    EXPECT_TRUE(vViolations.empty()) << "the rules read includes from the root:" << Listed(vViolations);
}

// Each folder under Platform/ is a stand-in named in STAND_INS, and every name the tables use
// is one of them: a new stand-in cannot go ungoverned, nor a misspelt one pass.
TEST(Layering, EveryStandInIsNamed)
{
    std::set<std::string> named;
    for (const SStandIn& standIn : STAND_INS)
        named.insert(standIn.m_szName);
    std::set<std::string> onDisk;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SKARROW_SOURCE_DIR) / "Platform"))
        if (entry.is_directory())
            onDisk.insert(entry.path().filename().string());
    EXPECT_EQ(onDisk, named) << "name each stand-in in STAND_INS and the layers that may see it in LAYERS";
    for (const SStandIn& standIn : STAND_INS)
        for (const char* szBuiltOn : standIn.m_BuiltOn)
            EXPECT_TRUE(named.count(szBuiltOn)) << standIn.m_szName << " is built on " << szBuiltOn;
    for (const SLayer& layer : LAYERS)
        for (const char* szStandIn : layer.m_StandIns)
            EXPECT_TRUE(named.count(szStandIn)) << layer.m_szFolder << " sees " << szStandIn;
    for (const SStandInException& exception : STAND_IN_EXCEPTIONS)
        EXPECT_TRUE(named.count(exception.m_szStandIn)) << exception.m_szFiles;
}

// An exception holds only while a file it names includes its stand-in: one left behind by a
// change would let a new include through unseen.
TEST(Layering, EveryStandInExceptionIsUsed)
{
    const CIncludeGraph graph = BuildGraph(SourceTexts());
    for (const SStandInException& exception : STAND_IN_EXCEPTIONS)
    {
        bool bUsed = false;
        for (const auto& [sFile, vIncludes] : graph)
            if (ExceptionCovers(exception, sFile) && !LayerSees(sFile, exception.m_szStandIn))
                for (const std::string& sInclude : vIncludes)
                    bUsed = bUsed || StandInOf(sInclude) == exception.m_szStandIn;
        EXPECT_TRUE(bUsed) << exception.m_szFiles << " no longer includes Platform/" << exception.m_szStandIn
                           << ": remove the exception";
    }
}

TEST(Layering, TheTreeIsRead)
{
    // A wrong source folder would let every rule pass on nothing.
    const std::map<std::string, std::string>& texts = SourceTexts();
    EXPECT_GT(texts.size(), 100u);
    EXPECT_TRUE(texts.count("OrvexEngine/Interface/Engine/OrvexEngine.h"));
    EXPECT_TRUE(texts.count("Platform/Vision/VisRenderer.h"));
}

const SRule& RuleNamed(const std::string& sName)
{
    for (const SRule& rule : Rules())
        if (sName == rule.m_sName)
            return rule;
    throw std::runtime_error("no rule " + sName);
}

// A small tree with one fault of each kind, found where it is and named with its path.
TEST(Layering, FaultsAreFoundDirectlyAndThroughHeaders)
{
    const CIncludeGraph graph = {
        {"Game/Application/Game.h", {"OrvexEngine/Interface/Engine/Face.h"}},
        {"OrvexEngine/Interface/Engine/Face.h", {"OrvexEngine/Interface/Engine/Helper.h"}},
        {"OrvexEngine/Interface/Engine/Helper.h", {"OrvexEngine/Implementation/Engine/FaceImpl.h"}},
        {"OrvexEngine/Implementation/Engine/FaceImpl.h", {"Platform/Vision/VisRenderer.h"}},
        {"OrvexEngine/Interface/Engine/Face.cpp", {"OrvexEngine/Implementation/Engine/FaceImpl.h"}},
        {"Game/CustomRenderLoop/Loop.cpp", {"Platform/Vision/VisRenderer.h"}},
        {"OrvexEngine/Interface/Useful/Text.h", {"OrvexEngine/Interface/Math/Vector3f.h"}},
        {"OrvexEngine/Interface/Math/Vector3f.h", {"OrvexEngine/Interface/Useful/Text.h", "Platform/Win32/Types.h"}},
        {"Platform/Vision/VisRenderer.h", {"OrvexEngine/Interface/Engine/Face.h"}},
    };
    EXPECT_EQ(FindViolations(RuleNamed("InterfaceHeadersDoNotIncludeImplementations"), graph),
              std::vector<std::string>{
                  "OrvexEngine/Interface/Engine/Helper.h includes OrvexEngine/Implementation/Engine/FaceImpl.h"});
    // A face's source may include its implementation; the game's render loop may use the engine.
    EXPECT_EQ(FindViolations(RuleNamed("OnlyItsWrappersSeeVision"), graph),
              (std::vector<std::string>{
                  "Game/Application/Game.h sees Platform/Vision/VisRenderer.h, through OrvexEngine/Interface/Engine/"
                  "Face.h -> OrvexEngine/Interface/Engine/Helper.h -> OrvexEngine/Implementation/Engine/FaceImpl.h",
                  "OrvexEngine/Interface/Engine/Face.h sees Platform/Vision/VisRenderer.h, through "
                  "OrvexEngine/Interface/Engine/Helper.h -> OrvexEngine/Implementation/Engine/FaceImpl.h",
                  "OrvexEngine/Interface/Engine/Helper.h sees Platform/Vision/VisRenderer.h, through "
                  "OrvexEngine/Implementation/Engine/FaceImpl.h"}));
    EXPECT_EQ(FindViolations(RuleNamed("UsefulAndMathIncludeNothingAbove"), graph),
              std::vector<std::string>{"OrvexEngine/Interface/Useful/Text.h includes OrvexEngine/Interface/Math/Vector3f.h"});
    EXPECT_EQ(FindViolations(RuleNamed("PlatformIncludesNeitherTheEngineLayerNorTheGame"), graph),
              std::vector<std::string>{"Platform/Vision/VisRenderer.h includes OrvexEngine/Interface/Engine/Face.h"});
}

// The 3D objects may build on the core, not the other way round: a core source that includes an
// object's header, or a core header that brings one in, is found.
TEST(Layering, TheCoreIncludingThe3DObjectsIsFound)
{
    const CIncludeGraph graph = {
        {"OrvexEngine/Interface/Managers/Sound/Sound.h", {"OrvexEngine/Interface/Engine/Switch.h"}},
        {"OrvexEngine/Interface/Engine/Switch.h", {"OrvexEngine/Interface/Objects/CameraManager.h"}},
        {"OrvexEngine/Implementation/Managers/Sound/SoundImpl.cpp",
         {"OrvexEngine/Interface/Engine/Placement.h", "OrvexEngine/Interface/Objects/Entity3D.h"}},
        {"OrvexEngine/Interface/Objects/Entity3D.h", {"OrvexEngine/Interface/Engine/Placement.h"}},
        {"OrvexEngine/Interface/Objects/CameraManager.h", {"OrvexEngine/Interface/Managers/Sound/Sound.h"}},
        {"OrvexEngine/EnginePlugin/Plugin.cpp", {"OrvexEngine/Interface/Objects/Entity3D.h"}},
        {"OrvexEngine/Interface/Objects/2D/Sprite.h",
         {"OrvexEngine/Interface/Objects/2D/Entity2D.h", "OrvexEngine/Interface/Objects/Path3D.h"}},
        {"OrvexEngine/Interface/Objects/2D/Entity2D.h", {"OrvexEngine/Interface/Objects/HierarchicalObject.h"}},
    };
    EXPECT_EQ(FindViolations(RuleNamed("TheCoreDoesNotIncludeThe3DObjects"), graph),
              (std::vector<std::string>{
                  "OrvexEngine/Implementation/Managers/Sound/SoundImpl.cpp includes OrvexEngine/Interface/Objects/Entity3D.h",
                  "OrvexEngine/Interface/Engine/Switch.h includes OrvexEngine/Interface/Objects/CameraManager.h",
                  "OrvexEngine/Interface/Managers/Sound/Sound.h sees OrvexEngine/Interface/Objects/CameraManager.h, "
                  "through OrvexEngine/Interface/Engine/Switch.h",
                  "OrvexEngine/Interface/Objects/2D/Sprite.h includes OrvexEngine/Interface/Objects/Path3D.h"}));
}

TEST(Layering, ImplementationClassesAreFoundByTheirDeclarationNotByTheirName)
{
    const std::map<std::string, std::string> texts = {
        {"OrvexEngine/Interface/Objects/Face.h", "class CFaceImpl;\nclass CFace\n{\n    CFaceImpl* m_pImpl;\n};\n"},
        {"OrvexEngine/Interface/Managers/Manager.h", "#pragma once\nclass CManagerImpl : public IManagerInterface\n{\n};\n"},
        {"OrvexEngine/Implementation/Objects/FaceImpl.h", "class CFaceImpl : public IFaceInterface\n{\n};\n"},
    };
    EXPECT_EQ(FindMisplacedImplementations(texts),
              std::vector<std::string>{"OrvexEngine/Interface/Managers/Manager.h declares CManagerImpl"});
}

TEST(Layering, IncludesAreReadFromIncludeLinesOnly)
{
    EXPECT_EQ(ParseIncludes("#include \"A/B.h\"\n  #  include \"C.h\" // why\n// #include \"D.h\"\n#include <vector>\n"
                            "#include<Platform/Vision/VisGame.h>\n/* #include <E.h> */\n"),
              (std::vector<std::string>{"A/B.h", "C.h", "vector", "Platform/Vision/VisGame.h"}));
}

// The includes that once passed unseen, planted in a small tree beside files that may have
// them: each is found by the rule of its stand-in, whichever spelling it uses.
TEST(Layering, PlantedStandInIncludesAreFound)
{
    const std::map<std::string, std::string> texts = {
        // Broken: an interface header on the sound system, one on the 3D engine in angle
        // brackets, a game header on the Flash player, a game header that sees the store client
        // through an interface header, a game source in a file layer's header.
        {"OrvexEngine/Interface/Managers/Sound/Sound.h", "#include \"Platform/FMOD/FmodEvent.h\"\n"},
        {"OrvexEngine/Interface/Objects/Entity.h", "#include <Platform/Vision/VisBaseEntity.h>\n#include <vector>\n"},
        {"Game/Hud/Hud.h", "#include \"Platform/GFx/GFxMovie.h\"\n"},
        {"Game/Objects/Player.h", "#include \"OrvexEngine/Interface/Managers/Store.h\"\n"},
        {"OrvexEngine/Interface/Managers/Store.h", "#include <Platform/Steam/SteamUser.h>\n"},
        {"Game/FileSystem/Files.h", "#include \"Platform/Vision/VisFile.h\"\n"},
        {"Platform/Steam/SteamApi.h", "#include \"Platform/Vision/VisGame.h\"\n"},
        {"Platform/Win32/Files.h", "#include \"Platform/FMOD/FmodSystem.h\"\n"},
        {"Game/Application/Run.cpp", "#include \"../../Platform/FMOD/FmodSystem.h\"\n#include \"Run.h\"\n"},
        {"Game/Application/Run.h", ""},
        // Allowed: the wrappers, Win32 everywhere, the listed exceptions, a stand-in on the one
        // it is built on.
        {"OrvexEngine/Implementation/Managers/Sound/SoundImpl.cpp", "#include <Platform/FMOD/FmodEvent.h>\n"},
        {"OrvexEngine/Implementation/Objects/2D/Movie.h", "#include \"Platform/GFx/GFxMovie.h\"\n"},
        {"OrvexEngine/EnginePlugin/Plugin.h", "#include \"Platform/Vision/VisGame.h\"\n"},
        {"Game/Useful/Clock.h", "#include <Platform/Win32/Clock.h>\n"},
        {"Game/FileSystem/Files.cpp", "#include \"Platform/Vision/VisFile.h\"\n"},
        {"Game/Application/VNApplication.cpp", "#include \"Platform/Steam/SteamClient.h\"\n"},
        {"Platform/GFx/GFxRender.h", "#include \"Platform/Vision/VisGame.h\"\n#include \"Platform/Win32/Types.h\"\n"},
    };
    EXPECT_EQ(FindAllViolations(texts),
              (std::vector<std::string>{
                  "StandInsUseOnlyTheStandInsTheyAreBuiltOn: Platform/Steam/SteamApi.h includes "
                  "Platform/Vision/VisGame.h",
                  "StandInsUseOnlyTheStandInsTheyAreBuiltOn: Platform/Win32/Files.h includes Platform/FMOD/FmodSystem.h",
                  "OnlyItsWrappersSeeVision: Game/FileSystem/Files.h includes Platform/Vision/VisFile.h",
                  "OnlyItsWrappersSeeVision: OrvexEngine/Interface/Objects/Entity.h includes "
                  "Platform/Vision/VisBaseEntity.h",
                  "OnlyItsWrappersSeeGFx: Game/Hud/Hud.h includes Platform/GFx/GFxMovie.h",
                  "OnlyItsWrappersSeeFMOD: OrvexEngine/Interface/Managers/Sound/Sound.h includes "
                  "Platform/FMOD/FmodEvent.h",
                  "OnlyItsWrappersSeeSteam: Game/Objects/Player.h sees Platform/Steam/SteamUser.h, through "
                  "OrvexEngine/Interface/Managers/Store.h",
                  "OnlyItsWrappersSeeSteam: OrvexEngine/Interface/Managers/Store.h includes Platform/Steam/SteamUser.h",
                  "IncludesAreWrittenFromTheRoot: Game/Application/Run.cpp includes ../../Platform/FMOD/FmodSystem.h, "
                  "not written from the repository root",
                  "IncludesAreWrittenFromTheRoot: Game/Application/Run.cpp includes Run.h, not written from the "
                  "repository root"}));
}
} // namespace
