// The layering of the sources, read from the include lines of the tree as it is on disk (so a
// change is checked without a rebuild):
//   - the engine layer's interface headers do not include its implementations;
//   - the engine layer's interface and the game do not see the 3D engine (Platform/Vision),
//     neither directly nor, for headers, through the headers they include: only the
//     implementations, the engine layer's plug-in and the game's engine plug-in and render
//     loop are written against it;
//   - Useful and Math include nothing above them;
//   - the platform stand-ins include neither the engine layer nor the game;
//   - the game reaches implementations only from its entry and its engine plug-in;
//   - the core (engine, managers, input, 2D objects) does not include the 3D objects, which are
//     built on it: it reaches entities and cameras only through the interfaces it owns;
//   - implementation classes (C...Impl) are declared only under OrvexEngine/Implementation.
// Each rule names its few exceptions, with the reason, in ALLOWED below.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A source file's quoted includes, as written (from the repository root).
using CIncludeGraph = std::map<std::string, std::vector<std::string>>;

struct SAllowed
{
    const char* m_szRule;
    const char* m_szFilePrefix; // files under this path ...
    const char* m_szWhy;
};

// The exceptions, each with its reason.
const SAllowed ALLOWED[] = {
    {"InterfaceAndGameDoNotSeeThe3DEngine", "Game/VNEnginePlugin/",
     "the game's engine plug-in registers the game's classes with the 3D engine's type system"},
    {"InterfaceAndGameDoNotSeeThe3DEngine", "Game/CustomRenderLoop/",
     "the game's render loop draws with the 3D engine's render contexts and shaders"},
    {"InterfaceAndGameDoNotSeeThe3DEngine", "Game/FileSystem/",
     "the game's file layer stands in front of the 3D engine's file-stream manager, mounts its data archives and "
     "holds engine resources and memory streams; its headers keep the engine out of sight"},
    {"GameReachesImplementationsOnlyFromItsEntry", "Game/Main/",
     "the program's entry creates the engine layer's objects before anything else exists"},
    {"GameReachesImplementationsOnlyFromItsEntry", "Game/VNEnginePlugin/",
     "the game's engine plug-in derives its editor objects from the engine layer's"},
    {"UsefulAndMathIncludeNothingAbove", "OrvexEngine/Interface/Useful/NaryTree/",
     "the octree and quadtree divide space into boxes and answer frustum and ray queries, so they build on "
     "Math; they form a library of their own (OrvexNaryTree) above it"},
    {"ImplementationClassesLiveUnderImplementation", "OrvexEngine/Interface/Useful/BaseFace.h",
     "CBaseImpl is the empty root of every implementation, part of the face pattern itself"},
};

bool StartsWith(const std::string& sText, const char* szStart) { return sText.rfind(szStart, 0) == 0; }

bool IsHeader(const std::string& sFile) { return sFile.size() > 2 && sFile.compare(sFile.size() - 2, 2, ".h") == 0; }

bool IsAllowed(const char* szRule, const std::string& sFile)
{
    for (const SAllowed& allowed : ALLOWED)
        if (std::string(allowed.m_szRule) == szRule && StartsWith(sFile, allowed.m_szFilePrefix))
            return true;
    return false;
}

struct SRule
{
    const char* m_szName;
    const char* m_szWhat; // what a violation breaks, for the failure message
    std::function<bool(const std::string& sFile)> m_Governs;
    std::function<bool(const std::string& sFile, const std::string& sInclude)> m_Forbids;
    // Headers are also checked through every header they include, however deep.
    bool m_bThroughHeaders;
};

// Test names and messages show the rule's name.
void PrintTo(const SRule& rule, std::ostream* pStream) { *pStream << rule.m_szName; }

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
        {"InterfaceAndGameDoNotSeeThe3DEngine",
         "only implementations, the engine-layer plug-in and the game's engine plug-in and render loop use the 3D "
         "engine",
         [](const std::string& sFile) {
             return StartsWith(sFile, "OrvexEngine/Interface/") || StartsWith(sFile, "Game/");
         },
         [](const std::string&, const std::string& sInclude) { return StartsWith(sInclude, "Platform/Vision/"); },
         true},
        {"UsefulAndMathIncludeNothingAbove",
         "Useful (with its implementations) and Math sit on the Win32 basics only; Useful does not need Math",
         [](const std::string& sFile) { return InUsefulOrMath(sFile); },
         [](const std::string& sFile, const std::string& sInclude) {
             const bool bUseful = StartsWith(sInclude, "OrvexEngine/Interface/Useful/") ||
                                  StartsWith(sInclude, "OrvexEngine/Implementation/Useful/");
             const bool bMath = StartsWith(sInclude, "OrvexEngine/Interface/Math/");
             const bool bFileInMath = StartsWith(sFile, "OrvexEngine/Interface/Math/");
             return !(bUseful || (bMath && bFileInMath) || StartsWith(sInclude, "Platform/Win32/"));
         },
         false},
        {"PlatformIncludesNeitherTheEngineLayerNorTheGame",
         "the stand-ins are the platform: they know nothing of what runs on them",
         [](const std::string& sFile) { return StartsWith(sFile, "Platform/"); },
         [](const std::string&, const std::string& sInclude) {
             return StartsWith(sInclude, "OrvexEngine/") || StartsWith(sInclude, "Game/");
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
    return s_Rules;
}

// "file includes X" or "file includes X, through A -> B", for every violation of the rule.
std::vector<std::string> FindViolations(const SRule& rule, const CIncludeGraph& graph)
{
    std::vector<std::string> vViolations;
    for (const auto& [sFile, vIncludes] : graph)
    {
        if (!rule.m_Governs(sFile) || IsAllowed(rule.m_szName, sFile))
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

// The quoted includes of the text, in order: lines "#include "path"", blanks allowed around
// the '#' and the keyword.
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
        if (uPos >= sLine.size() || sLine[uPos] != '"')
            continue;
        const size_t uEnd = sLine.find('"', uPos + 1);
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
    EXPECT_TRUE(vViolations.empty()) << GetParam().m_szWhat << ":" << Listed(vViolations);
}

INSTANTIATE_TEST_SUITE_P(Rules, CLayeringTest, ::testing::ValuesIn(Rules()),
                         [](const ::testing::TestParamInfo<SRule>& info) { return std::string(info.param.m_szName); });

TEST(Layering, ImplementationClassesLiveUnderImplementation)
{
    const std::vector<std::string> vViolations = FindMisplacedImplementations(SourceTexts());
    EXPECT_TRUE(vViolations.empty()) << "faces and interfaces stay platform-neutral:" << Listed(vViolations);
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
        if (sName == rule.m_szName)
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
    EXPECT_EQ(FindViolations(RuleNamed("InterfaceAndGameDoNotSeeThe3DEngine"), graph),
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
    EXPECT_EQ(ParseIncludes("#include \"A/B.h\"\n  #  include \"C.h\" // why\n// #include \"D.h\"\n#include <vector>\n"),
              (std::vector<std::string>{"A/B.h", "C.h"}));
}
} // namespace
