/*
 * Turns the elements of a scene description into the game's native scene objects.
 * RegisterGameSceneObjectKinds ties each element name to a maker function; a maker creates the
 * object, fills it through its setters and releases it as a raw pointer, which the caller must
 * then own. Interactive objects share ReadInteractiveAttributes, and nearly every native also
 * passes through CSceneDescription::ReadEntityFields. An airport builds its runways from child
 * elements and keeps them in a local subclass that deletes them. Post-processing components take
 * another path: their class is looked up by element name and their variables are set by name. Bad
 * input is reported through CSceneElement::Fail.
 */
#include "Tools/SceneWriter/GameSceneObjects.h"

#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "Game/VNEnginePlugin/NativeVN_Airport.h"
#include "Game/VNEnginePlugin/NativeVN_Camera.h"
#include "Game/VNEnginePlugin/NativeVN_FragObject.h"
#include "Game/VNEnginePlugin/NativeVN_Points.h"
#include "Game/VNEnginePlugin/NativeVN_Terrain.h"
#include "Game/VNEnginePlugin/NativeVN_Vehicles.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "Tools/SceneWriter/SceneDescription.h"

#include <tinyxml.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The texts between separators, each trimmed of spaces; an empty text gives none.
std::vector<std::string> SplitGameSceneList(const std::string& sText, char cSeparator)
{
    std::vector<std::string> vParts;
    // Without this exit the loop below would return one empty part for an empty text, and an
    // element with no groups would be reported as naming an empty group.
    if (sText.empty())
        return vParts;
    size_t uStart = 0;
    while (true)
    {
        // Empty parts between separators are kept, so positions stay meaningful: "a,,b" gives "a",
        // "" and "b". Callers that split at spaces have to skip the empty parts themselves.
        const size_t uEnd = sText.find(cSeparator, uStart);
        std::string sPart = sText.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart);
        const size_t uFirst = sPart.find_first_not_of(' ');
        const size_t uLast = sPart.find_last_not_of(' ');
        // A part of nothing but spaces has no first character to start from, so it becomes an
        // empty text instead of calling substr with npos, which would throw.
        vParts.push_back(uFirst == std::string::npos ? std::string() : sPart.substr(uFirst, uLast - uFirst + 1));
        // The test comes after the push so that the text behind the last separator is kept too:
        // "a/" gives "a" and "".
        if (uEnd == std::string::npos)
            break;
        uStart = uEnd + 1;
    }
    return vParts;
}

// Two numbers ("x y"); false (a fault when given) otherwise.
bool GetGameScenePair(const CSceneElement& element, const char* szAttribute, float& fFirst, float& fSecond)
{
    // On every false return the two outputs are left as they were, so the caller must set its
    // defaults first. A missing attribute is silent; only a malformed one is reported.
    if (!element.Has(szAttribute))
        return false;
    const std::string sText = element.GetText(szAttribute);
    std::vector<std::string> vWords;
    // Two spaces in a row leave an empty part, which is dropped here so that "0  0" still counts
    // as two words.
    for (const std::string& sWord : SplitGameSceneList(sText, ' '))
        if (!sWord.empty())
            vWords.push_back(sWord);
    double dFirst = 0.0, dSecond = 0.0;
    // The size is tested while the numbers are still doubles, because converting a double beyond
    // the float range is undefined behaviour.
    if (vWords.size() != 2 || !ParseXmlNumber(vWords[0].c_str(), dFirst) || !ParseXmlNumber(vWords[1].c_str(), dSecond) ||
        std::fabs(dFirst) > FLT_MAX || std::fabs(dSecond) > FLT_MAX)
    {
        element.Fail(std::string(szAttribute) + "=\"" + sText + "\" is not two numbers");
        return false;
    }
    fFirst = static_cast<float>(dFirst);
    fSecond = static_cast<float>(dSecond);
    return true;
}

// Writes straight into the object's stored values through the reference, so nothing has to be
// stored back afterwards. Each attribute left out takes the default given here, for example 50 hit
// points and a shown marker. The header lists the same defaults for the authors of scenes, so the
// two have to change together.
void ReadInteractiveAttributes(const CSceneElement& element, CNativeVN_InteractiveObject& native)
{
    CNativeVN_InteractiveObject::SStoredValues& values = native.GetStoredValues();
    values.m_uMarker = element.GetFlag("marker", true) ? 1 : 0;
    values.m_uObjective = element.GetFlag("objective", false) ? 1 : 0;
    values.m_iConflictSide = element.GetInt("side", ECS_ENEMY);
    values.m_iPlayer = element.GetInt("player", 0);
    values.m_fHitPoints = element.GetFloat("hitPoints", 50.0f);
    values.m_iDisabled = element.GetFlag("disabled", false) ? 1 : 0;
    values.m_iSceneValue = element.GetInt("sceneValue", 0);
    values.m_fExplosionRange = element.GetFloat("explosionRange", 0.0f);
    values.m_fExplosionDamage = element.GetFloat("explosionDamage", 0.0f);
    values.m_uImmortal = element.GetFlag("immortal", false) ? 1 : 0;
    // Written outermost first; stored innermost first.
    const std::vector<std::string> vGroups = SplitGameSceneList(element.GetText("groups", ""), '/');
    // Walking backwards turns the written order into the stored one: "Convoy/Escort" adds Escort
    // first, then Convoy. A leading, trailing or doubled '/' leaves an empty part, which is
    // reported.
    for (auto it = vGroups.rbegin(); it != vGroups.rend(); ++it)
    {
        if (it->empty())
            element.Fail("groups=\"" + element.GetText("groups", "") + "\" names an empty group");
        native.AddGroupName(it->c_str());
    }
}

// The unique_ptr holds the object while the attributes are read, so leaving early by an exception
// would free it; release hands it over only once it is filled. The other makers follow the same
// pattern.
CNativeOrvex_EditorObject* MakeGameWayPoint(const CSceneElement& element)
{
    auto pNative = std::make_unique<CNativeVN_Waypoint>();
    ReadInteractiveAttributes(element, *pNative);
    CSceneDescription::ReadEntityFields(element, *pNative);
    return pNative.release();
}

CNativeOrvex_EditorObject* MakeGameSpawnPoint(const CSceneElement& element)
{
    auto pNative = std::make_unique<CNativeVN_Spawnpoint>();
    ReadInteractiveAttributes(element, *pNative);
    CSceneDescription::ReadEntityFields(element, *pNative);
    return pNative.release();
}

CNativeOrvex_EditorObject* MakeGameRacePoint(const CSceneElement& element)
{
    auto pNative = std::make_unique<CNativeVN_RacePoint>();
    // The kind is the one attribute a race point has beyond those of a way point or spawn point;
    // left out, it is 0.
    pNative->SetKind(element.GetInt("kind", 0));
    ReadInteractiveAttributes(element, *pNative);
    CSceneDescription::ReadEntityFields(element, *pNative);
    return pNative.release();
}

CNativeOrvex_EditorObject* MakeGameInteractiveObject(const CSceneElement& element)
{
    auto pNative = std::make_unique<CNativeVN_InteractiveObject>();
    ReadInteractiveAttributes(element, *pNative);
    CSceneDescription::ReadEntityFields(element, *pNative);
    return pNative.release();
}

// One body serves ground vehicles, air vehicles and ships. TNative must derive from
// CNativeVN_InteractiveObject and offer SetType and SetScale; a further vehicle kind with both
// needs only a registration line.
template <class TNative>
CNativeOrvex_EditorObject* MakeGameTypedVehicle(const CSceneElement& element)
{
    auto pNative = std::make_unique<TNative>();
    pNative->SetType(element.GetInt("type", -1));
    // The zero default is a signal and not a size: it leaves the scale to the vehicle type. A
    // default of 1 1 1 here would override the type's scale in every element that gives none.
    const OrvexVector3f vScale = element.GetVector("scale", OrvexVector3f(0.0f, 0.0f, 0.0f));
    pNative->SetScale(vScale.x, vScale.y, vScale.z);
    ReadInteractiveAttributes(element, *pNative);
    CSceneDescription::ReadEntityFields(element, *pNative);
    return pNative.release();
}

CNativeOrvex_EditorObject* MakeGameBuilding(const CSceneElement& element)
{
    auto pNative = std::make_unique<CNativeVN_BaseBuilding>();
    pNative->SetType(element.GetInt("type", -1));
    const OrvexVector3f vBox = element.GetVector("box", OrvexVector3f(0.0f, 0.0f, 0.0f));
    // The attribute gives half extents, mirrored about the origin: box "5 5 5" becomes the corners
    // -5 -5 -5 and 5 5 5, a box 10 wide.
    pNative->SetBox(-vBox, vBox);
    const OrvexVector3f vScale = element.GetVector("scale", OrvexVector3f(0.0f, 0.0f, 0.0f));
    pNative->SetScale(vScale.x, vScale.y, vScale.z);
    pNative->SetFlag(element.GetFlag("meshCollision", false) ? 1 : 0);
    ReadInteractiveAttributes(element, *pNative);
    CSceneDescription::ReadEntityFields(element, *pNative);
    return pNative.release();
}

CNativeOrvex_EditorObject* MakeGamePlane(const CSceneElement& element)
{
    auto pNative = std::make_unique<CNativeVN_BasePlane>();
    pNative->SetPlayerSlot(element.GetInt("slot", 0));
    pNative->SetPlaneType(element.GetInt("type", -1));
    pNative->SetPilotSkill(element.GetInt("skill", 0));
    std::vector<int32_t> vKinds;
    for (const std::string& sKind : SplitGameSceneList(element.GetText("mounts", ""), ' '))
    {
        double dKind = 0.0;
        // Skipping the empty parts of doubled spaces keeps each kind at its mount: the position in
        // the list is the mount's index, so "0 -1 1" gives mount 0 kind 0, mount 1 nothing and
        // mount 2 kind 1.
        if (sKind.empty())
            continue;
        if (!ParseXmlNumber(sKind.c_str(), dKind) || dKind < -1.0 || dKind > 3.0)
            element.Fail("mounts=\"" + element.GetText("mounts", "") + "\" holds a kind that is not -1 to 3");
        vKinds.push_back(static_cast<int32_t>(dKind));
    }
    // With no mounts attribute the list is empty, which differs from a list of -1 entries: no
    // mount is named at all.
    pNative->SetMountSlots(vKinds);
    ReadInteractiveAttributes(element, *pNative);
    CSceneDescription::ReadEntityFields(element, *pNative);
    return pNative.release();
}

CNativeOrvex_EditorObject* MakeGameFlakZone(const CSceneElement& element)
{
    auto pNative = std::make_unique<CNativeVN_FragObject>();
    const OrvexVector3f vSize = element.GetVector("size", OrvexVector3f(0.0f, 0.0f, 0.0f));
    pNative->SetZoneSize(vSize.x, vSize.y, vSize.z);
    pNative->SetParentName(element.GetText("parent", "").c_str());
    pNative->SetGunCount(element.GetInt("guns", 0));
    // The upper bound is passed first and the lower one second, the reverse of the usual order.
    // Both are plain floats, so a swap would compile without a word.
    pNative->SetDelayBounds(element.GetFloat("delayMax", 0.0f), element.GetFloat("delayMin", 0.0f));
    pNative->SetShellParameter(element.GetFloat("shellParameter", 0.0f));
    pNative->SetShellKind(element.GetInt("shellKind", 0));
    // Each effect falls back to the default on its own, so an element may name just one of the
    // three.
    pNative->SetEffectNames(element.GetText("effect1", CNativeVN_FragObject::DEFAULT_EFFECT).c_str(),
                            element.GetText("effect2", CNativeVN_FragObject::DEFAULT_EFFECT).c_str(),
                            element.GetText("effect3", CNativeVN_FragObject::DEFAULT_EFFECT).c_str());
    ReadInteractiveAttributes(element, *pNative);
    CSceneDescription::ReadEntityFields(element, *pNative);
    // The placeholder's scale is the zone size; the placement keeps it.
    return pNative.release();
}

CNativeOrvex_EditorObject* MakeGameCamera(const CSceneElement& element)
{
    auto pNative = std::make_unique<CNativeVN_Camera>(true);
    pNative->SetCameraType(element.GetInt("type", 0));
    // The angle is in radians; the default is a third of pi, which is 60 degrees.
    pNative->SetFieldOfView(element.GetFloat("fov", 1.0471976f));
    pNative->SetReverse(element.GetInt("reverse", 0));
    pNative->SetFirstName(element.GetText("first", "").c_str());
    pNative->SetSecondName(element.GetText("second", "").c_str());
    pNative->SetParameter(element.GetFloat("parameter", 0.0f));
    const int32_t iAttach = element.GetInt("attach", 0);
    const int32_t iSpare = element.GetInt("spare", 0);
    // The values are read as 32-bit integers and tested before they are narrowed, since the cast
    // to a byte would wrap silently: 256 would become 0.
    if (iAttach < 0 || iAttach > 255 || iSpare < 0 || iSpare > 255)
        element.Fail("attach and spare are bytes from 0 to 255");
    pNative->SetAttach(static_cast<uint8_t>(iAttach));
    pNative->SetSpareByte(static_cast<uint8_t>(iSpare));
    CSceneDescription::ReadEntityFields(element, *pNative);
    return pNative.release();
}

CNativeOrvex_EditorObject* MakeGameParticles(const CSceneElement& element)
{
    auto pNative = std::make_unique<CNativeVN_Particles>(true);
    // The effect has no usable default, so leaving it out is reported, while wind, intensity and
    // paused may all be omitted.
    if (!element.Has("effect"))
        element.Fail("a particle emitter needs its effect type");
    const OrvexVector3f vWind = element.GetVector("wind", OrvexVector3f(0.0f, 0.0f, 0.0f));
    pNative->SetParameters(element.GetText("effect", "").c_str(), element.GetFloat("intensity", 1.0f), vWind.x, vWind.y,
                           vWind.z);
    pNative->SetPaused(element.GetFlag("paused", false) ? 1 : 0);
    CSceneDescription::ReadEntityFields(element, *pNative);
    return pNative.release();
}

CNativeOrvex_EditorObject* MakeGameTerrain(const CSceneElement& element)
{
    auto pNative = std::make_unique<CNativeVN_Terrain>();
    if (!element.Has("name"))
        element.Fail("a terrain needs its name (its file name without \".xml\")");
    // The name is read here because this maker does not call ReadEntityFields: a terrain element
    // takes no position or heading from this code.
    pNative->SetName(element.GetText("name", ""));
    // The index decides which text is which: 0 calm, 1 battle and 2 epic music, 3 the fourth text,
    // 4 the script. Changing an index moves the text to another field of the written scene.
    pNative->SetText(0, element.GetText("calmMusic", "").c_str());
    pNative->SetText(1, element.GetText("battleMusic", "").c_str());
    pNative->SetText(2, element.GetText("epicMusic", "").c_str());
    pNative->SetText(3, element.GetText("fourthText", "").c_str());
    pNative->SetText(4, element.GetText("script", "").c_str());
    const std::vector<std::string> vCameras = SplitGameSceneList(element.GetText("cameras", ""), ',');
    if (vCameras.size() > static_cast<size_t>(CNativeVN_Terrain::CAMERA_TEXTS))
        element.Fail("cameras lists at most " + std::to_string(CNativeVN_Terrain::CAMERA_TEXTS) + " texts");
    // The loop has its own limit besides the report above, so a list that is too long can't index
    // past the last camera text. An empty entry keeps its place: in ",B" the text B goes to index
    // 1.
    for (size_t i = 0; i < vCameras.size() && i < static_cast<size_t>(CNativeVN_Terrain::CAMERA_TEXTS); ++i)
        pNative->SetCameraText(static_cast<int>(i), vCameras[i].c_str());
    // These zeros are the defaults of both pairs, because GetGameScenePair leaves its outputs
    // alone when the attribute is missing or malformed.
    float fCentreX = 0.0f, fCentreY = 0.0f, fHalfX = 0.0f, fHalfY = 0.0f;
    GetGameScenePair(element, "centre", fCentreX, fCentreY);
    GetGameScenePair(element, "halfSize", fHalfX, fHalfY);
    pNative->SetBounds(element.GetFloat("minHeight", 0.0f), element.GetFloat("maxHeight", 0.0f), fCentreX, fCentreY, fHalfX,
                       fHalfY);
    pNative->SetValue(element.GetInt("value", 0));
    return pNative.release();
}

// The airport's scene object keeps its runways' scene objects (the editor's way); the writer
// owns them until the airport is written.
class CGameSceneAirport : public CNativeVN_Airport
{
public:
    ~CGameSceneAirport() override
    {
        // Only the runways recorded by AddOwnedRunway are deleted here; one passed to
        // AddRunwayNative directly would not be.
        for (CNativeVN_AirportRunaway* pRunway : m_vRunways)
            delete pRunway;
    }

    // Takes ownership: the runway must come from new and be added once, as a second entry would be
    // deleted twice. The pointer goes both to this class's list, for the deletion, and to the base
    // class, for the airport itself.
    void AddOwnedRunway(CNativeVN_AirportRunaway* pRunway)
    {
        m_vRunways.push_back(pRunway);
        AddRunwayNative(pRunway);
    }

    // Written as the game's airport.
    const VType* GetTypeId() const override { return CNativeVN_Airport::GetClassTypeId(); }

private:
    std::vector<CNativeVN_AirportRunaway*> m_vRunways;
};

// Builds one runway from its element, places its entity, reads its parking points and boundaries,
// and gives it to the airport as the last step. Until then the unique_ptr owns it.
void ReadGameSceneRunway(const CSceneElement& element, CGameSceneAirport& airport)
{
    auto pRunway = std::make_unique<CNativeVN_AirportRunaway>(true);
    if (!element.Has("start") || !element.Has("end"))
        element.Fail("a runway needs its start and end");
    const OrvexVector3f vStart = element.GetVector("start", OrvexVector3f());
    const OrvexVector3f vEnd = element.GetVector("end", OrvexVector3f());
    const float fWidth = element.GetFloat("width", 0.0f);
    // The stored centre defaults to the midpoint of start and end. A centre attribute changes this
    // value alone; the entity below is still placed at the midpoint.
    pRunway->SetCentre(element.GetVector("centre", (vStart + vEnd) * 0.5f));
    // The runway's entity lies from the start to the end: its direction, its length the scale.
    OrvexVector3f vDirection = vEnd - vStart;
    const float fLength = vDirection.Length();
    if (CEntity3D* pEntity = pRunway->GetEntity())
    {
        // IncPosition moves by an offset, so the present position is subtracted to arrive exactly
        // at the midpoint.
        pEntity->IncPosition((vStart + vEnd) * 0.5f - pEntity->GetPosition());
        // A runway whose start equals its end has no direction; the test avoids a division by zero
        // and leaves the entity's orientation as it is.
        if (fLength > 0.0f)
        {
            vDirection = vDirection * (1.0f / fLength);
            // Up crossed with the direction gives a horizontal side vector: for a runway along +x,
            // (0 0 1) x (1 0 0) is (0 1 0), and direction x side then gives (0 0 1) again. On a
            // slope the side is shorter than 1, hence the normalising.
            OrvexVector3f vSide = OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(vDirection);
            if (vSide.Length() > 0.0f)
                vSide = vSide * (1.0f / vSide.Length());
            pEntity->SetOrientation(OrvexMatrix3x3::FromColumns(vDirection, vSide, vDirection.Cross(vSide)));
        }
    }
    // Length and width are carried by the scale: start "-400 0 0", end "400 0 0" and width "40"
    // give 800, 40, 1.
    pRunway->SetScale(fLength, fWidth, 1.0f);
    for (const TiXmlElement* pChild = element.GetElement().FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        const CSceneElement child = element.Child(*pChild);
        const std::string sName = child.GetElementName();
        if (sName == "ParkingPoint")
        {
            const OrvexVector3f vPosition = child.GetVector("position", OrvexVector3f());
            // The first position falls back to the parking position itself, so a point that gives
            // only its position has both the same.
            pRunway->AddParkingPoint(child.GetVector("first", vPosition), vPosition, child.GetText("name", "").c_str());
        }
        else if (sName == "Boundary")
        {
            const OrvexVector3f vFrom = child.GetVector("start", OrvexVector3f());
            const OrvexVector3f vTo = child.GetVector("end", OrvexVector3f());
            // AddBoundary takes two positions for each end; the description has one, so it is
            // given twice.
            pRunway->AddBoundary(vFrom, vFrom, child.GetText("startName", "").c_str(), vTo, vTo,
                                 child.GetText("endName", "").c_str());
        }
        else
            child.Fail("a runway holds only <ParkingPoint> and <Boundary> elements");
        // The check has to follow the reads above, so a new child attribute must be fetched before
        // this line.
        child.CheckAllAttributesRead();
    }
    airport.AddOwnedRunway(pRunway.release());
}

CNativeOrvex_EditorObject* MakeGameAirport(const CSceneElement& element)
{
    auto pNative = std::make_unique<CGameSceneAirport>();
    CSceneDescription::ReadEntityFields(element, *pNative);
    pNative->SetShipName(element.GetText("ship", CNativeVN_Airport::GROUND_SHIP_NAME).c_str());
    pNative->SetRelativePosition(element.GetVector("relativePosition", OrvexVector3f()));
    // The size is set after the entity fields have been read, so it has the last word on the
    // airport's scale.
    const OrvexVector3f vSize = element.GetVector("size", OrvexVector3f(1.0f, 1.0f, 1.0f));
    pNative->SetScale(vSize.x, vSize.y, vSize.z);
    for (const TiXmlElement* pChild = element.GetElement().FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        const CSceneElement child = element.Child(*pChild);
        if (std::string(child.GetElementName()) == "Runway")
            ReadGameSceneRunway(child, *pNative);
        else
            child.Fail("an airport holds only <Runway> elements");
        child.CheckAllAttributesRead();
    }
    return pNative.release();
}
// A post-processing component of a renderer node: the element names its class; "node" its
// renderer node (1 to 16); every other attribute is a variable of the class by name, and the
// variables not given take their defaults.
VTypedObject* MakeGameComponent(const CSceneElement& element)
{
    // The element name must equal the registered class name letter for letter, as it is the only
    // key of this lookup.
    const VType* pType = Vision::GetTypeManager().FindType(element.GetElementName());
    std::unique_ptr<VTypedObject> pObject(pType ? pType->CreateInstance() : nullptr);
    // An unknown type and a registered class that is no component both end as a null pointer here
    // and share the report below. In the second case the unique_ptr frees the instance on return.
    VPostProcessingBaseComponent* pComponent = dynamic_cast<VPostProcessingBaseComponent*>(pObject.get());
    if (!pComponent)
    {
        element.Fail("the component's class is not registered");
        return nullptr;
    }
    const int32_t iNode = element.GetInt("node", 1);
    if (iNode < 1 || iNode > VisRenderer_cl::MAX_RENDERER_NODES)
        element.Fail("node " + std::to_string(iNode) + " is not a renderer node from 1 to " +
                     std::to_string(VisRenderer_cl::MAX_RENDERER_NODES));
    pComponent->SetOwnerSlot(iNode);
    for (int i = 0; i < pComponent->GetVariableCount(); ++i)
    {
        const VisVariable_cl* pVariable = pComponent->GetVariableAt(i);
        // Every variable is set, the missing ones to their default text, so the result does not
        // depend on what the constructor left in them. Defaults pass through the same SetVariable
        // as written values.
        const std::string sValue = element.GetText(pVariable->GetName(), pVariable->GetDefaultValue().c_str());
        if (!pComponent->SetVariable(pVariable->GetName(), sValue.c_str()))
            element.Fail(std::string(pVariable->GetName()) + " \"" + sValue + "\" is not a value of the variable");
    }
    return pObject.release();
}
} // namespace

// The makers are local to this file, so this function is the only way to reach them from outside.
void RegisterGameSceneObjectKinds(CSceneDescription& description)
{
    // The seven component elements share one maker, which finds the class by the element's name.
    // The text registered here therefore has to be the class name itself, unlike the names further
    // down, which are free words of the scene format.
    description.RegisterEditorObjectKind("CPostProcessScattering", &MakeGameComponent);
    description.RegisterEditorObjectKind("CPostProcessMotionBlur", &MakeGameComponent);
    description.RegisterEditorObjectKind("CPostProcessCameraDust", &MakeGameComponent);
    description.RegisterEditorObjectKind("CShadowRenderer", &MakeGameComponent);
    description.RegisterEditorObjectKind("CAntialiasing", &MakeGameComponent);
    description.RegisterEditorObjectKind("VPostProcessToneMapping", &MakeGameComponent);
    description.RegisterEditorObjectKind("VPostProcessGlow", &MakeGameComponent);
    description.RegisterEditorObjectKind("Airport", &MakeGameAirport);
    description.RegisterEditorObjectKind("Camera", &MakeGameCamera);
    description.RegisterEditorObjectKind("Particles", &MakeGameParticles);
    description.RegisterEditorObjectKind("Terrain", &MakeGameTerrain);
    description.RegisterEditorObjectKind("FlakZone", &MakeGameFlakZone);
    description.RegisterEditorObjectKind("RacePoint", &MakeGameRacePoint);
    description.RegisterEditorObjectKind("SpawnPoint", &MakeGameSpawnPoint);
    description.RegisterEditorObjectKind("WayPoint", &MakeGameWayPoint);
    description.RegisterEditorObjectKind("InteractiveObject", &MakeGameInteractiveObject);
    // The template argument alone decides which native class these three elements are written as;
    // their attributes are the same.
    description.RegisterEditorObjectKind("GroundVehicle", &MakeGameTypedVehicle<CNativeVN_BaseVehicle>);
    description.RegisterEditorObjectKind("AirVehicle", &MakeGameTypedVehicle<CNativeVN_BaseAirVehicle>);
    description.RegisterEditorObjectKind("Ship", &MakeGameTypedVehicle<CNativeVN_BaseShip>);
    description.RegisterEditorObjectKind("Building", &MakeGameBuilding);
    description.RegisterEditorObjectKind("Plane", &MakeGamePlane);
}
