// The scene writer's reading of a scene description: a readable XML document listing what a
// scene file holds, written into the scene file's bytes through the engine's scene writer and
// the editor objects' own serialisation, so that a scene file is made by the same code that
// reads it. The document is read through the one XML loader.
//
//   <Scene>
//     <Zone name="World" min="-5000 -5000 -500" max="5000 5000 5000"/>
//     <RenderContext name="Scene" priority="1000000" enabled="true" node="1"
//                    position="0 0 0" orientation="1 0 0  0 1 0  0 0 1"/>
//     <Entity class="VisBaseEntity_cl" position="0 0 0" heading="90" model="Models/Cloud.model"
//             key="AABB_0" scale="1 1 1"/>
//     <Entity3D name="Spawn" position="1 2 3" heading="45"/>
//     <Object3D name="Plane" position="0 0 100" model="Models/Plane.model"/>
//     <AABox name="Zone" position="10 0 5" size="4 2 6"/>
//     <Text3D name="Sign" position="0 0 10" text="Hangar 2" font="Fonts/Sign.fnt" color="1 0.5 0"/>
//     <Path3D name="Route" length="300" closed="false">
//       <Node position="0 0 0" first="-5 0 0" second="5 0 0"/> ...
//     </Path3D>
//     <StaticObject3D name="Hangar" mesh="Models/Hangar.model" position="20 0 0"/>
//     <TerrainGrid origin="-6000 -6000 0" sectorSize="12000" sectors="1" samples="129" height="10"
//                  file="Map/Terrain.vtc">
//       <SeaFloor min="-7000 -7000" max="7000 -3000" floor="-20" shore="400"/>
//     </TerrainGrid>
//   </Scene>
//
// A terrain grid is flat at its height, but where its sea floors lie: inside a sea floor's
// rectangle (x y corners) the ground falls from the grid's height at the rectangle's edges to
// the floor over the shore's width (at once without one), and stays there; where seas
// overlap, the lower ground is kept. Heights are above the grid's origin, as its own.
//
// Vectors are three numbers, an orientation nine (row by row; the columns are the forward,
// side and up axes) or a heading in degrees about the up axis; numbers in the "C" notation.
// Editor objects are written in the order the document lists them. Every file a description
// names (models, meshes, fonts) must load from the data roots mounted in the engine's file
// manager. Any fault (an unknown element or attribute, a value that is not a number, a file
// that does not load, a scale the scene loader refuses, more zones, render contexts, entities,
// entity keys or editor objects than the scene loader takes) is collected with the document's
// name and line, and nothing is written.
//
// The engine layer's editor objects are known from the start; later kinds (the game's editor
// objects) are added with RegisterEditorObjectKind. Main thread only; the engine layer's
// plug-in must be initialised.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class CNativeOrvex_EditorObject;
class VTypedObject;
class CNativeOrvex_Entity3D;
class TiXmlDocument;
class TiXmlElement;

// One element of the description being read, with checked readers of its attributes. Every
// fault is added to the description's faults; a reader then returns its default.
class CSceneElement
{
public:
    CSceneElement(const TiXmlElement& element, const std::string& sDocument, std::vector<std::string>& vFaults);

    const char* GetElementName() const;
    const TiXmlElement& GetElement() const { return m_Element; }
    // A child element, read into the same faults.
    CSceneElement Child(const TiXmlElement& child) const { return CSceneElement(child, m_sDocument, m_vFaults); }

    bool Has(const char* szAttribute) const;
    // The attribute's text; a missing one without a default is a fault.
    std::string GetText(const char* szAttribute) const;
    std::string GetText(const char* szAttribute, const char* szDefault) const;
    float GetFloat(const char* szAttribute, float fDefault) const;
    // A whole number within the int32 range.
    int32_t GetInt(const char* szAttribute, int32_t iDefault) const;
    // "true" or "false" (also "1" and "0").
    bool GetFlag(const char* szAttribute, bool bDefault) const;
    OrvexVector3f GetVector(const char* szAttribute, const OrvexVector3f& vDefault) const;
    // "orientation" (nine numbers) or "heading" (degrees about the up axis); the identity when
    // neither is given; both at once are a fault.
    OrvexMatrix3x3 GetOrientation() const;

    // The attribute's numbers: exactly uCount of them; false (a fault) otherwise, and false
    // without a fault when the attribute is missing.
    bool GetNumbers(const char* szAttribute, size_t uCount, std::vector<float>& vNumbers) const;

    // Adds a fault naming the document, the line and the element.
    void Fail(const std::string& sMessage) const;
    // The faults of the description so far.
    size_t GetFaultCount() const { return m_vFaults.size(); }
    // Faults for the attributes no reader asked for (misspelt or unknown ones).
    void CheckAllAttributesRead() const;

private:
    const TiXmlElement& m_Element;
    const std::string& m_sDocument;
    std::vector<std::string>& m_vFaults;
    mutable std::set<std::string> m_Read;
};

class CSceneDescription
{
public:
    // Descriptions are small texts; a larger file is refused before it is read.
    static constexpr size_t MAX_FILE_SIZE = 4u * 1024 * 1024;
    // A terrain grid's sea floors, and the height samples a terrain with any may have (its
    // samples are written one by one).
    static constexpr size_t MAX_SEA_FLOORS = 16;
    static constexpr size_t MAX_SEA_TERRAIN_SAMPLES = 1u << 20;

    // Makes the editor object (or other typed object, such as a renderer node's component)
    // an element describes (owned by the caller), or null after a fault (reported through the
    // element).
    using EditorObjectMaker = std::function<VTypedObject*(const CSceneElement& element)>;

    // Knows the engine layer's editor objects.
    CSceneDescription();

    // Makes elements of that name editor objects made by the maker (replacing a kind of the
    // same name).
    void RegisterEditorObjectKind(const std::string& sElement, EditorObjectMaker maker);

    // Reads the description file and makes the scene file's bytes. False, with the faults,
    // when anything is wrong; the bytes are then not to be used.
    bool WriteScene(const char* szDescriptionPath, std::vector<uint8_t>& vBytes, std::vector<std::string>& vFaults) const;
    // The same for a description already in memory; szName names it in faults.
    bool WriteSceneFromText(const char* pText, size_t uSize, const char* szName, std::vector<uint8_t>& vBytes,
                            std::vector<std::string>& vFaults) const;

    // For makers of editor objects derived from the entity's: the name, position and
    // orientation of the element into the editor object.
    static void ReadEntityFields(const CSceneElement& element, CNativeOrvex_Entity3D& editorObject);

private:
    bool WriteSceneFromDocument(const TiXmlDocument& document, const std::string& sName, std::vector<uint8_t>& vBytes,
                                std::vector<std::string>& vFaults) const;

    std::map<std::string, EditorObjectMaker> m_Makers;
};
