/*
 * Turns an XML scene description into the bytes of a scene file. Both public entry points parse
 * the text and pass the document to one walk over the root's children, which hands each child
 * either to a function that writes straight to the scene writer or to a registered maker whose
 * object the writer then takes. Attributes are read through CSceneElement, which remembers the
 * names asked for and adds faults to one shared list, so reading goes on after a fault and a
 * single run can report several. The check for unknown attributes must follow the readers, since
 * it reports the names none of them asked for. The bytes are handed out only if the run added no
 * fault.
 */
#include "Tools/SceneWriter/SceneDescription.h"

#include "Game/GlobalData/XmlAttributes.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_AABox.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Entity3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Object3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Path3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_StaticObject3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Text3D.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Implementation/Objects/StaticObject3DImpl.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisSceneLoader.h"
#include "Platform/Vision/Scene/VisSceneWriter.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisTypedObject.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
// The render priority of the context a scene draws its 3D view with.
constexpr float SCENE_CONTEXT_PRIORITY = 1000000.0f;
constexpr float DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;

VisVector_cl ToVision(const OrvexVector3f& v) { return VisVector_cl(v.x, v.y, v.z); }

VisMatrix3x3_cl ToVision(const OrvexMatrix3x3& m)
{
    // The nine values are passed on in their stored order, with no transpose.
    const float* f = m.m_f;
    return VisMatrix3x3_cl(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
}

// Cuts a text at blanks, tabs, line breaks and commas. Runs of separators give no empty words: "1,
// 0.5  0" becomes "1", "0.5" and "0", and an empty text gives no words. The text must not be null.
std::vector<std::string> SplitWords(const char* szText)
{
    std::vector<std::string> vWords;
    std::string sWord;
    for (const char* p = szText;; ++p)
    {
        const char c = *p;
        // The closing zero counts as a separator, so the last word is stored before the loop ends.
        if (c == 0 || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',')
        {
            if (!sWord.empty())
                vWords.push_back(sWord);
            sWord.clear();
            if (c == 0)
                break;
            continue;
        }
        sWord += c;
    }
    return vWords;
}

// The unique_ptr owns the object while the fields are read; release() then passes ownership to the
// caller. The other makers do the same.
CNativeOrvex_EditorObject* MakeEntity(const CSceneElement& element)
{
    std::unique_ptr<CNativeOrvex_Entity3D> pEditorObject =
        std::make_unique<CNativeOrvex_Entity3D>(CNativeOrvex_Entity3D::KIND_ENTITY);
    CSceneDescription::ReadEntityFields(element, *pEditorObject);
    return pEditorObject.release();
}

CNativeOrvex_EditorObject* MakeObject(const CSceneElement& element)
{
    std::unique_ptr<CNativeOrvex_Object3D> pEditorObject = std::make_unique<CNativeOrvex_Object3D>();
    CSceneDescription::ReadEntityFields(element, *pEditorObject);
    // The model is optional. Has() is asked first because GetText without a default would report a
    // missing attribute as a fault.
    if (element.Has("model"))
    {
        const std::string sModel = element.GetText("model");
        pEditorObject->SetModel(sModel.c_str());
        // A failed load is seen only by asking the object afterwards. The object is still
        // returned, so that the walk can go on and find further faults.
        if (!pEditorObject->GetModel() || !pEditorObject->GetModel()->IsLoaded())
            element.Fail("model '" + sModel + "' does not load from the data");
    }
    return pEditorObject.release();
}

CNativeOrvex_EditorObject* MakeText(const CSceneElement& element)
{
    std::unique_ptr<CNativeOrvex_Text3D> pEditorObject = std::make_unique<CNativeOrvex_Text3D>();
    CSceneDescription::ReadEntityFields(element, *pEditorObject);
    const std::string sText = element.GetText("text", "");
    // Read before the font test, so that "color" counts as read on the early return too and is not
    // reported as unknown.
    const OrvexVector3f vColor = element.GetVector("color", OrvexVector3f(1.0f, 1.0f, 1.0f));
    if (!element.Has("font"))
    {
        // A scene reader drops a text without a font: nothing could build it.
        if (!sText.empty())
            element.Fail("a text needs its font");
        return pEditorObject.release();
    }
    const std::string sFont = element.GetText("font");
    // The description gives three colour numbers; the alpha is fixed at 1.
    pEditorObject->SetFontAndText(sFont.c_str(), sText.c_str(), OrvexColorRGBAf(vColor.x, vColor.y, vColor.z, 1.0f));
    if (!pEditorObject->GetFont() || !pEditorObject->GetFont()->IsLoaded())
        element.Fail("font '" + sFont + "' does not load from the data");
    return pEditorObject.release();
}

CNativeOrvex_EditorObject* MakeBox(const CSceneElement& element)
{
    std::unique_ptr<CNativeOrvex_AABox> pEditorObject = std::make_unique<CNativeOrvex_AABox>();
    CSceneDescription::ReadEntityFields(element, *pEditorObject);
    if (!element.Has("size"))
        element.Fail("a box needs its size");
    // A missing size was reported just above; the zero default then passes the sign test, so that
    // mistake gives one fault and not two. A size of 0 on an axis is accepted.
    const OrvexVector3f vSize = element.GetVector("size", OrvexVector3f(0.0f, 0.0f, 0.0f));
    if (vSize.x < 0.0f || vSize.y < 0.0f || vSize.z < 0.0f)
        element.Fail("a box's size is not negative");
    pEditorObject->SetSize(vSize);
    return pEditorObject.release();
}

// Does not use ReadEntityFields: a path takes only a name, a length, a closed flag and its nodes.
// A position or heading on the path itself is therefore reported as an unknown attribute.
CNativeOrvex_EditorObject* MakePath(const CSceneElement& element)
{
    std::unique_ptr<CNativeOrvex_Path3D> pEditorObject = std::make_unique<CNativeOrvex_Path3D>();
    pEditorObject->SetName(element.GetText("name", ""));
    pEditorObject->SetLength(element.GetFloat("length", 0.0f));
    pEditorObject->SetClosed(element.GetFlag("closed", false));
    for (const TiXmlElement* pChild = element.GetElement().FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        const CSceneElement node = element.Child(*pChild);
        if (std::string(node.GetElementName()) != "Node")
        {
            node.Fail("a path holds only <Node> elements");
            continue;
        }
        // Read first because it is also the default of both control points: a node with only
        // position="5 0 0" gets 5 0 0 for "first" and "second" as well.
        const OrvexVector3f vPosition = node.GetVector("position", OrvexVector3f());
        if (!node.Has("position"))
            node.Fail("a node needs its position");
        pEditorObject->AddNode(vPosition, node.GetVector("first", vPosition), node.GetVector("second", vPosition));
        // The walk over the scene checks only the attributes of the path element, so each node has
        // to be checked here.
        node.CheckAllAttributesRead();
    }
    // Tested after the loop so that the message can give the full number of nodes.
    if (pEditorObject->GetNodeCount() > CPath3D::MAX_NODES)
        element.Fail("a path holds at most " + std::to_string(CPath3D::MAX_NODES) + " nodes, not " +
                     std::to_string(pEditorObject->GetNodeCount()));
    return pEditorObject.release();
}

CNativeOrvex_EditorObject* MakeStaticObject(const CSceneElement& element)
{
    std::unique_ptr<CNativeOrvex_StaticObject3D> pEditorObject = std::make_unique<CNativeOrvex_StaticObject3D>();
    pEditorObject->SetName(element.GetText("name", ""));
    // Built before the mesh test, so that the position and the orientation count as read for an
    // element without a mesh too.
    const OrvexMatrix4x4 mTransform(element.GetOrientation(), element.GetVector("position", OrvexVector3f()));
    if (element.Has("mesh"))
    {
        const std::string sMesh = element.GetText("mesh");
        pEditorObject->SetStaticObject(mTransform, sMesh.c_str());
        CStaticObject3D* pObject = pEditorObject->GetStaticObject();
        // The object is tested before its mesh, because GetStaticObject may give null.
        if (!pObject || !pObject->GetImpl()->GetMesh())
            element.Fail("mesh '" + sMesh + "' does not load from the data");
    }
    return pEditorObject.release();
}

void AddZone(const CSceneElement& element, VisSceneWriter& writer)
{
    const std::string sName = element.GetText("name", "");
    if (!element.Has("min") || !element.Has("max"))
        element.Fail("a zone needs its min and max corners");
    // A missing corner reads as the origin. The zone is still written after a fault, which does no
    // harm to the result: WriteSceneFromDocument hands out no bytes once a fault was added.
    const OrvexVector3f vMin = element.GetVector("min", OrvexVector3f());
    const OrvexVector3f vMax = element.GetVector("max", OrvexVector3f());
    // Equal corners pass, so a zone may be flat on an axis.
    if (vMin.x > vMax.x || vMin.y > vMax.y || vMin.z > vMax.z)
        element.Fail("a zone's min corner lies above its max corner");
    writer.AddZone(sName, ToVision(vMin), ToVision(vMax));
}

void AddContext(const CSceneElement& element, VisSceneWriter& writer)
{
    const std::string sName = element.GetText("name", "");
    const float fPriority = element.GetFloat("priority", SCENE_CONTEXT_PRIORITY);
    const bool bEnabled = element.GetFlag("enabled", true);
    // Without the attribute the context belongs to node 1; to have no renderer node a description
    // must say node="0".
    const int32_t iNode = element.GetInt("node", 1);
    if (iNode < 0 || iNode > VisRenderer_cl::MAX_RENDERER_NODES)
        element.Fail("node " + std::to_string(iNode) + " is not 0 (no renderer node) or a renderer node from 1 to " +
                     std::to_string(VisRenderer_cl::MAX_RENDERER_NODES));
    writer.AddContext(sName, fPriority, bEnabled, iNode, ToVision(element.GetVector("position", OrvexVector3f())),
                      ToVision(element.GetOrientation()));
}

void AddEngineEntity(const CSceneElement& element, VisSceneWriter& writer)
{
    const std::string sClass = element.GetText("class", "VisBaseEntity_cl");
    const VType* pType = Vision::GetTypeManager().FindType(sClass.c_str());
    // An unknown class gives null and is caught before the base class is asked for. A known type
    // that does not derive from VisBaseEntity_cl is refused as well.
    if (!pType || !pType->IsDerivedFrom(VisBaseEntity_cl::GetClassTypeId()))
        element.Fail("'" + sClass + "' is not an entity class the engine knows");
    const std::string sModel = element.GetText("model", "");
    // The model is optional here, and an empty name skips the load test. It is loaded only to
    // prove that it can be; the entity is written with the model's name.
    if (!sModel.empty() && !Vision::Game.LoadDynamicMesh(sModel.c_str(), false))
        element.Fail("model '" + sModel + "' does not load from the data");
    const OrvexVector3f vScale = element.GetVector("scale", OrvexVector3f(1.0f, 1.0f, 1.0f));
    // The test is the scene loader's own, so the limits used when writing cannot drift from those
    // used when reading.
    if (!VSceneLoaderIsEntityScale(ToVision(vScale)))
        element.Fail("scale is not above 0 and at most " + std::to_string(static_cast<int64_t>(VSceneLoader::MAX_ENTITY_SCALE)) +
                     " on every axis");
    writer.AddEntity(sClass, ToVision(element.GetVector("position", OrvexVector3f())), ToVision(element.GetOrientation()),
                     sModel, ToVision(vScale));
    // The key call names no entity, so it must come after AddEntity and before another entity is
    // added.
    const std::string sKey = element.GetText("key", "");
    if (!sKey.empty())
        writer.SetLastEntityKey(sKey);
}

// A sea over a rectangle of the terrain: its floor inside, the ground falling to it from the
// land's height at the rectangle's edges over the shore's width.
struct SSeaFloor
{
    // The rectangle is in the same coordinates as the grid's origin, not relative to it.
    float m_fMinX, m_fMinY, m_fMaxX, m_fMaxY;
    // Relative to the origin's z, like the terrain's height, and always below that height in a sea
    // that was accepted.
    float m_fFloor;
    // Distance from the rectangle's edge over which the ground slopes down; 0 makes it drop at
    // once.
    float m_fShore;
};

// Fills the sea from one element and returns true only if this element added no fault. The caller
// must drop the sea on false, as its corners may not be set.
bool ReadSeaFloor(const CSceneElement& element, float fLand, SSeaFloor& sea)
{
    // The fault list is shared by the whole description, so success is judged by its growth from
    // here and not by its being empty.
    const size_t uFaults = element.GetFaultCount();
    std::vector<float> vMin, vMax;
    if (!element.Has("min") || !element.Has("max") || !element.Has("floor"))
        element.Fail("a sea floor needs its min and max corners (x y) and its floor");
    const bool bCorners = element.GetNumbers("min", 2, vMin) && element.GetNumbers("max", 2, vMax);
    // The land's height is only a stand-by for a missing floor. It would fail the "below the land"
    // test further down, which is why that test asks for the attribute first.
    sea.m_fFloor = element.GetFloat("floor", fLand);
    sea.m_fShore = element.GetFloat("shore", 0.0f);
    if (bCorners)
    {
        sea.m_fMinX = vMin[0];
        sea.m_fMinY = vMin[1];
        sea.m_fMaxX = vMax[0];
        sea.m_fMaxY = vMax[1];
        // Written as negated comparisons so that equal corners are refused, and a value that is
        // not a number would be too. A rectangle without area has no inside.
        if (!(sea.m_fMinX < sea.m_fMaxX) || !(sea.m_fMinY < sea.m_fMaxY))
            element.Fail("a sea floor's min corner does not lie below its max corner");
    }
    if (element.Has("floor") && !(sea.m_fFloor < fLand))
        element.Fail("a sea floor lies below the terrain's height (" + std::to_string(fLand) + ")");
    const float fLimit = VSceneLoader::MAX_TERRAIN_HEIGHT;
    if (!(std::fabs(sea.m_fFloor) <= fLimit) || !(std::fabs(fLand) <= fLimit))
        element.Fail("a sea floor and the terrain's height lie within " + std::to_string(static_cast<int>(fLimit)) +
                     " of the terrain's origin");
    if (!(sea.m_fShore >= 0.0f))
        element.Fail("a sea floor's shore is a width of 0 or more");
    // Must stay before the count is compared, so that a misspelt attribute also makes the sea
    // fail.
    element.CheckAllAttributesRead();
    return element.GetFaultCount() == uFaults;
}

// The ground's height at a point: the land's, or below it where a sea reaches.
float SeaGroundHeight(float fX, float fY, float fLand, const std::vector<SSeaFloor>& seas)
{
    // Starts at the land's height, which is the result where no sea reaches.
    float fHeight = fLand;
    for (const SSeaFloor& sea : seas)
    {
        // Distance to the nearest of the four edges: positive inside the rectangle, 0 on an edge
        // and negative outside.
        const float fInside = std::min({fX - sea.m_fMinX, sea.m_fMaxX - fX, fY - sea.m_fMinY, sea.m_fMaxY - fY});
        // A point exactly on an edge keeps the land's height.
        if (!(fInside > 0.0f))
            continue;
        // How far the ground has fallen, from 0 at the edge to 1 at the shore's full width and
        // beyond. The test for a shore above 0 also keeps the division from dividing by 0.
        const float fShare = sea.m_fShore > 0.0f ? std::min(fInside / sea.m_fShore, 1.0f) : 1.0f;
        // With land 10, floor -20, shore 400 and a point 100 inside the nearest edge, the share is
        // 0.25 and the height 10 + (-30) * 0.25 = 2.5. Taking the minimum makes the result
        // independent of the order of the seas.
        fHeight = std::min(fHeight, fLand + (sea.m_fFloor - fLand) * fShare);
    }
    return fHeight;
}

// Writes the grid in one of two forms: a single height when there is no sea, or a list of samples
// when there is. Sea floors are read even if the grid's own numbers are bad, so that their faults
// are reported in the same run.
void AddTerrainGrid(const CSceneElement& element, VisSceneWriter& writer)
{
    const int32_t iSectors = element.GetInt("sectors", 1);
    const int32_t iSamples = element.GetInt("samples", 2);
    const float fSide = element.GetFloat("sectorSize", 1024.0f);
    const bool bGrid = !(iSectors < 1 || iSectors > VSceneLoader::MAX_TERRAIN_SECTORS_PER_SIDE || iSamples < 2 ||
                         iSamples > VSceneLoader::MAX_TERRAIN_SAMPLES || !(fSide > 0.0f));
    if (!bGrid)
        element.Fail("a terrain grid has 1 to " + std::to_string(VSceneLoader::MAX_TERRAIN_SECTORS_PER_SIDE) +
                     " sectors a side, 2 to " + std::to_string(VSceneLoader::MAX_TERRAIN_SAMPLES) +
                     " samples and a positive sector size");
    const OrvexVector3f vOrigin = element.GetVector("origin", OrvexVector3f());
    const float fLand = element.GetFloat("height", 0.0f);
    const std::string sFile = element.GetText("file", "");
    std::vector<SSeaFloor> seas;
    // Set to false by any bad child, since the number of accepted seas does not show that one was
    // dropped.
    bool bSeasRead = true;
    for (const TiXmlElement* pChild = element.GetElement().FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        const CSceneElement child = element.Child(*pChild);
        if (std::string(child.GetElementName()) != "SeaFloor")
        {
            child.Fail("a terrain grid holds only <SeaFloor> elements");
            bSeasRead = false;
            continue;
        }
        // Stops at the first sea beyond the limit, so an overlong list gives one fault; the
        // children after it are not read.
        if (seas.size() == CSceneDescription::MAX_SEA_FLOORS)
        {
            child.Fail("a terrain grid holds at most " + std::to_string(CSceneDescription::MAX_SEA_FLOORS) +
                       " sea floors");
            bSeasRead = false;
            break;
        }
        SSeaFloor sea{};
        if (ReadSeaFloor(child, fLand, sea))
            seas.push_back(sea);
        else
            bSeasRead = false;
    }
    // Also the way out after a fault. The code below relies on a checked grid: at least 1 sector,
    // and at least 2 samples so that iSamples - 1 is not 0.
    if (seas.empty() || !bGrid || !bSeasRead)
    {
        // A flat terrain, written as it always was.
        writer.SetTerrain(ToVision(vOrigin), fSide, iSectors, iSectors, iSamples, fLand, sFile);
        return;
    }
    // Each factor is widened before multiplying, so that the product is not formed in 32-bit
    // integers. One sector of 129 samples a side gives 16641; a grid of 8 by 8 such sectors gives
    // 1065024, which is over the limit of 1048576.
    const size_t uSamples = static_cast<size_t>(iSectors) * static_cast<size_t>(iSectors) *
                            static_cast<size_t>(iSamples) * static_cast<size_t>(iSamples);
    if (uSamples > CSceneDescription::MAX_SEA_TERRAIN_SAMPLES)
    {
        element.Fail("a terrain with a sea floor holds at most " +
                     std::to_string(CSceneDescription::MAX_SEA_TERRAIN_SAMPLES) + " height samples, not " +
                     std::to_string(uSamples));
        return;
    }
    // The samples relative to the origin's z, sector by sector as the scene loader reads them.
    std::vector<float> heights;
    heights.reserve(uSamples);
    // Samples lie on both edges of a sector, so there is one gap fewer than samples: a side of
    // 12000 with 129 samples gives 12000 / 128 = 93.75. Neighbouring sectors therefore each hold
    // the samples of their shared edge.
    const float fStep = fSide / static_cast<float>(iSamples - 1);
    for (int32_t iY = 0; iY < iSectors; ++iY)
        for (int32_t iX = 0; iX < iSectors; ++iX)
            for (int32_t r = 0; r < iSamples; ++r)
                for (int32_t c = 0; c < iSamples; ++c)
                {
                    // The column runs fastest, along x, then the row along y, then the sectors in
                    // the same way. The origin is added because the seas' rectangles are not
                    // relative to it; the height stays relative to the origin's z.
                    const float fX = vOrigin.x + static_cast<float>(iX) * fSide + static_cast<float>(c) * fStep;
                    const float fY = vOrigin.y + static_cast<float>(iY) * fSide + static_cast<float>(r) * fStep;
                    heights.push_back(SeaGroundHeight(fX, fY, fLand, seas));
                }
    writer.SetTerrainHeights(ToVision(vOrigin), fSide, iSectors, iSectors, iSamples, heights, sFile);
}

// The scene's static world: a terrain grid, planar waters, lights, static meshes and sun glares.
void AddStaticWorldPart(const std::string& sElement, const CSceneElement& element, VisSceneWriter& writer)
{
    if (sElement == "TerrainGrid")
        AddTerrainGrid(element, writer);
    else if (sElement == "PlanarWater")
    {
        // Three numbers are required, as for any vector, but only x and y are used.
        const OrvexVector3f vSize = element.GetVector("size", OrvexVector3f(100.0f, 100.0f, 0.0f));
        writer.AddPlanarWater(ToVision(element.GetVector("position", OrvexVector3f())), vSize.x, vSize.y);
    }
    else if (sElement == "Light")
        writer.AddLight(element.GetText("key", ""), element.GetInt("type", 3),
                        ToVision(element.GetVector("direction", OrvexVector3f(0.0f, 0.0f, -1.0f))),
                        element.GetInt("shadow", 0) != 0, element.GetInt("corona", 0) != 0);
    else if (sElement == "SunGlare")
        writer.AddSunGlare(ToVision(element.GetVector("direction", OrvexVector3f(0.0f, 0.0f, 1.0f))));
    else
    {
        // The caller lets only five element names through, so this last branch is StaticMesh.
        // Unlike an entity's, its model is required.
        const std::string sModel = element.GetText("model");
        if (!Vision::Game.LoadDynamicMesh(sModel.c_str(), false))
            element.Fail("model '" + sModel + "' does not load from the data");
        const VisVector_cl vPosition = ToVision(element.GetVector("position", OrvexVector3f()));
        // A key makes the mesh one the game finds by it (the ground craters are laid on).
        const std::string sKey = element.GetText("key", "");
        if (sKey.empty())
            writer.AddStaticMesh(sModel, vPosition);
        else
            writer.AddKeyedStaticMesh(sKey, sModel, vPosition);
    }
}
} // namespace

// Only references are kept: the XML element, the document's name and the fault list must outlive
// this object. The set of names read belongs to this object alone, so a child starts with an empty
// one.
CSceneElement::CSceneElement(const TiXmlElement& element, const std::string& sDocument, std::vector<std::string>& vFaults)
    : m_Element(element), m_sDocument(sDocument), m_vFaults(vFaults)
{
}

const char* CSceneElement::GetElementName() const { return m_Element.Value() ? m_Element.Value() : ""; }

// Adds a line such as "Map.xml:12: <Light>: ..." and returns; nothing is thrown, so the caller has
// to go on with a usable value. It can be const because the list is held by reference.
void CSceneElement::Fail(const std::string& sMessage) const
{
    m_vFaults.push_back(m_sDocument + ":" + std::to_string(m_Element.Row()) + ": <" + GetElementName() + ">: " + sMessage);
}

bool CSceneElement::Has(const char* szAttribute) const
{
    // The name is noted even when the attribute is absent: asking for it is what makes it a known
    // one.
    m_Read.insert(szAttribute);
    return m_Element.Attribute(szAttribute) != nullptr;
}

std::string CSceneElement::GetText(const char* szAttribute) const
{
    m_Read.insert(szAttribute);
    const char* szText = m_Element.Attribute(szAttribute);
    if (!szText)
    {
        Fail(std::string("the attribute '") + szAttribute + "' is missing");
        return std::string();
    }
    return szText;
}

// A missing attribute is no fault here, and a null default gives an empty text.
std::string CSceneElement::GetText(const char* szAttribute, const char* szDefault) const
{
    m_Read.insert(szAttribute);
    const char* szText = m_Element.Attribute(szAttribute);
    return szText ? szText : (szDefault ? szDefault : "");
}

// The base of the float, integer, vector and orientation readers. The numbers are to be used only
// after true: a bad word in the middle leaves those before it in the vector.
bool CSceneElement::GetNumbers(const char* szAttribute, size_t uCount, std::vector<float>& vNumbers) const
{
    m_Read.insert(szAttribute);
    const char* szText = m_Element.Attribute(szAttribute);
    if (!szText)
        return false;
    const std::vector<std::string> vWords = SplitWords(szText);
    if (vWords.size() != uCount)
    {
        Fail(std::string(szAttribute) + "=\"" + szText + "\" is not " + std::to_string(uCount) +
             (uCount == 1 ? " number" : " numbers"));
        return false;
    }
    vNumbers.clear();
    for (const std::string& sWord : vWords)
    {
        double dValue = 0.0;
        // The range is tested on the double, before the cast: 1e39 is a valid double but lies
        // beyond the largest float, and is reported instead of being converted.
        if (!ParseXmlNumber(sWord.c_str(), dValue) || std::fabs(dValue) > std::numeric_limits<float>::max())
        {
            Fail(std::string(szAttribute) + "=\"" + szText + "\": '" + sWord + "' is not a number");
            return false;
        }
        vNumbers.push_back(static_cast<float>(dValue));
    }
    return true;
}

float CSceneElement::GetFloat(const char* szAttribute, float fDefault) const
{
    std::vector<float> vNumbers;
    return GetNumbers(szAttribute, 1, vNumbers) ? vNumbers[0] : fDefault;
}

int32_t CSceneElement::GetInt(const char* szAttribute, int32_t iDefault) const
{
    std::vector<float> vNumbers;
    if (!GetNumbers(szAttribute, 1, vNumbers))
        return iDefault;
    const double dValue = vNumbers[0];
    // Tested before the cast, because converting a double outside the int32 range is undefined. A
    // value such as 2.5 differs from its floor and is a fault too.
    if (dValue != std::floor(dValue) || dValue < -2147483648.0 || dValue > 2147483647.0)
    {
        Fail(std::string(szAttribute) + " is not a whole number");
        return iDefault;
    }
    return static_cast<int32_t>(dValue);
}

bool CSceneElement::GetFlag(const char* szAttribute, bool bDefault) const
{
    m_Read.insert(szAttribute);
    const char* szText = m_Element.Attribute(szAttribute);
    if (!szText)
        return bDefault;
    const std::string sText = szText;
    // The comparison is exact: "True" or "yes" is a fault and leaves the default.
    if (sText == "true" || sText == "1")
        return true;
    if (sText == "false" || sText == "0")
        return false;
    Fail(std::string(szAttribute) + "=\"" + sText + "\" is not true or false");
    return bDefault;
}

OrvexVector3f CSceneElement::GetVector(const char* szAttribute, const OrvexVector3f& vDefault) const
{
    std::vector<float> vNumbers;
    return GetNumbers(szAttribute, 3, vNumbers) ? OrvexVector3f(vNumbers[0], vNumbers[1], vNumbers[2]) : vDefault;
}

OrvexMatrix3x3 CSceneElement::GetOrientation() const
{
    // Asking for both first also marks both as read, so that giving the two together yields this
    // fault alone.
    if (Has("orientation") && Has("heading"))
    {
        Fail("give an orientation or a heading, not both");
        return OrvexMatrix3x3();
    }
    std::vector<float> vNumbers;
    if (GetNumbers("orientation", 9, vNumbers))
        return OrvexMatrix3x3(vNumbers[0], vNumbers[1], vNumbers[2], vNumbers[3], vNumbers[4], vNumbers[5], vNumbers[6],
                              vNumbers[7], vNumbers[8]);
    if (GetNumbers("heading", 1, vNumbers))
    {
        // The turn is about z. A heading of 90 gives, up to rounding, the columns (0, 1, 0), (-1,
        // 0, 0) and (0, 0, 1), so the forward axis points along y; a heading of 0 gives the
        // identity.
        const float fAngle = vNumbers[0] * DEGREES_TO_RADIANS;
        const float fCos = std::cos(fAngle);
        const float fSin = std::sin(fAngle);
        return OrvexMatrix3x3::FromColumns(OrvexVector3f(fCos, fSin, 0.0f), OrvexVector3f(-fSin, fCos, 0.0f),
                                           OrvexVector3f(0.0f, 0.0f, 1.0f));
    }
    return OrvexMatrix3x3();
}

// Must be called after the readers and on the same element object, since the names asked for are
// kept in it. Called too early, it would report valid attributes as unknown. It does not look into
// child elements.
void CSceneElement::CheckAllAttributesRead() const
{
    for (const TiXmlAttribute* pAttribute = m_Element.FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
        if (m_Read.find(pAttribute->Name()) == m_Read.end())
            Fail(std::string("unknown attribute '") + pAttribute->Name() + "'");
}

CSceneDescription::CSceneDescription()
{
    // These makers return CNativeOrvex_EditorObject pointers, which the stored function type
    // converts to VTypedObject pointers.
    RegisterEditorObjectKind("Entity3D", &MakeEntity);
    RegisterEditorObjectKind("Object3D", &MakeObject);
    RegisterEditorObjectKind("Text3D", &MakeText);
    RegisterEditorObjectKind("AABox", &MakeBox);
    RegisterEditorObjectKind("Path3D", &MakePath);
    RegisterEditorObjectKind("StaticObject3D", &MakeStaticObject);
}

// A maker under a name the walk handles itself, such as "Zone" or "Light", is never called,
// because those names are tested first.
void CSceneDescription::RegisterEditorObjectKind(const std::string& sElement, EditorObjectMaker maker)
{
    m_Makers[sElement] = std::move(maker);
}

void CSceneDescription::ReadEntityFields(const CSceneElement& element, CNativeOrvex_Entity3D& editorObject)
{
    editorObject.SetName(element.GetText("name", ""));
    // Both values are read before the entity is asked for, so that the attributes count as read
    // even if the editor object has none.
    const OrvexVector3f vPosition = element.GetVector("position", OrvexVector3f());
    const OrvexMatrix3x3 mOrientation = element.GetOrientation();
    if (CEntity3D* pEntity = editorObject.GetEntity())
    {
        // From the origin without the threshold of SetPosition, so that every value is kept.
        pEntity->IncPosition(vPosition - pEntity->GetPosition());
        pEntity->SetOrientation(mOrientation);
    }
}

bool CSceneDescription::WriteScene(const char* szDescriptionPath, std::vector<uint8_t>& vBytes,
                                   std::vector<std::string>& vFaults) const
{
    // A null path becomes an empty name, so that the string is well defined.
    const std::string sName = szDescriptionPath ? szDescriptionPath : "";
    TiXmlDocument document;
    if (!CXmlLoader::LoadFile(sName.c_str(), MAX_FILE_SIZE, document, sName.c_str()))
    {
        vFaults.push_back(sName + ": not a readable XML document of at most " + std::to_string(MAX_FILE_SIZE) + " bytes");
        return false;
    }
    return WriteSceneFromDocument(document, sName, vBytes, vFaults);
}

bool CSceneDescription::WriteSceneFromText(const char* pText, size_t uSize, const char* szName,
                                           std::vector<uint8_t>& vBytes, std::vector<std::string>& vFaults) const
{
    // The name serves only for messages; the size limit is the same as for a file.
    const std::string sName = szName ? szName : "scene description";
    TiXmlDocument document;
    if (!CXmlLoader::Parse(pText, uSize, MAX_FILE_SIZE, document, sName.c_str()))
    {
        vFaults.push_back(sName + ": not a readable XML document of at most " + std::to_string(MAX_FILE_SIZE) + " bytes");
        return false;
    }
    return WriteSceneFromDocument(document, sName, vBytes, vFaults);
}

bool CSceneDescription::WriteSceneFromDocument(const TiXmlDocument& document, const std::string& sName,
                                               std::vector<uint8_t>& vBytes, std::vector<std::string>& vFaults) const
{
    // The caller's list may already hold faults, so only those added from here on make this run
    // fail.
    const size_t uFaultsBefore = vFaults.size();
    const TiXmlElement* pRoot = document.RootElement();
    if (std::string(pRoot->Value()) != "Scene")
    {
        vFaults.push_back(sName + ":" + std::to_string(pRoot->Row()) + ": the root element is <" + pRoot->Value() +
                          ">, not <Scene>");
        return false;
    }
    // No reader has asked for anything on the root, so every attribute on it is a fault.
    CSceneElement(*pRoot, sName, vFaults).CheckAllAttributesRead();

    VisSceneWriter writer;
    // What the scene holds of each kind, against what the scene loader takes.
    int32_t iZones = 0, iContexts = 0, iEntities = 0, iObjects = 0, iWorldParts = 0, iEntityKeys = 0;
    // Counts the element and tells whether it may be read. The fault is added only when the count
    // passes the limit by exactly one: with a limit of 3, the fourth element reports it and the
    // fifth is skipped silently.
    const auto withinLimit = [](const CSceneElement& element, int32_t& iCount, int32_t iLimit, const char* szKind) {
        if (++iCount <= iLimit)
            return true;
        if (iCount == iLimit + 1)
            element.Fail(std::string("more than ") + std::to_string(iLimit) + " " + szKind +
                         ": the scene loader would refuse the scene");
        return false;
    };
    for (const TiXmlElement* pChild = pRoot->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        const CSceneElement element(*pChild, sName, vFaults);
        const std::string sElement = element.GetElementName();
        const auto it = m_Makers.find(sElement);
        const bool bWorldPart = sElement == "TerrainGrid" || sElement == "PlanarWater" || sElement == "Light" ||
                                sElement == "StaticMesh" || sElement == "SunGlare";
        const bool bEngineKind =
            sElement == "Zone" || sElement == "RenderContext" || sElement == "Entity" || bWorldPart;
        // After this test an element that is not one of the engine's kinds has a maker, which the
        // last branch below relies on.
        if (!bEngineKind && it == m_Makers.end())
        {
            element.Fail("not an element of a scene description");
            continue;
        }
        // Past a limit, an element is counted and left unread (one fault says so).
        int32_t* pCount = &iObjects;
        // The default for all elements made by a maker: registered kinds share one count and one
        // limit.
        int32_t iLimit = VSceneLoader::MAX_OBJECTS;
        const char* szKind = "editor objects";
        if (sElement == "Zone")
        {
            pCount = &iZones;
            iLimit = VSceneLoader::MAX_ZONES;
            szKind = "zones";
        }
        else if (sElement == "RenderContext")
        {
            pCount = &iContexts;
            iLimit = VSceneLoader::MAX_CONTEXTS;
            szKind = "render contexts";
        }
        else if (sElement == "Entity")
        {
            pCount = &iEntities;
            iLimit = VSceneLoader::MAX_ENTITIES;
            szKind = "engine entities";
        }
        else if (bWorldPart)
        {
            pCount = &iWorldParts;
            iLimit = VSceneLoader::MAX_WORLD_PARTS;
            szKind = "static world parts";
        }
        // Skipping here also passes over the attribute check, which would otherwise report every
        // attribute of the unread element as unknown.
        if (!withinLimit(element, *pCount, iLimit, szKind))
            continue;
        // The keys of entities are a list of the static world, with a limit of its own.
        if (sElement == "Entity" && !element.GetText("key", "").empty() &&
            !withinLimit(element, iEntityKeys, VSceneLoader::MAX_WORLD_PARTS, "entity keys"))
            continue;
        if (bWorldPart)
            AddStaticWorldPart(sElement, element, writer);
        else if (sElement == "Zone")
            AddZone(element, writer);
        else if (sElement == "RenderContext")
            AddContext(element, writer);
        else if (sElement == "Entity")
            AddEngineEntity(element, writer);
        else
        {
            // The maker hands over ownership, and null means that it reported a fault. The object
            // is destroyed at the end of this block, before the bytes are fetched, so the writer
            // must be done with it when AddObject returns.
            std::unique_ptr<VTypedObject> pEditorObject(it->second(element));
            if (pEditorObject)
                writer.AddObject(pEditorObject.get());
        }
        // Comes after the branch that handled the element, when its readers have asked for all
        // they know.
        element.CheckAllAttributesRead();
    }
    // The only place where success is decided. On a fault vBytes keeps what the caller had in it,
    // and the writer's partial scene goes away with the writer.
    if (vFaults.size() != uFaultsBefore)
        return false;
    vBytes = writer.GetBytes();
    return true;
}
