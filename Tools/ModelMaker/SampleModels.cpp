/*
 * Builds the models, textures and font descriptors of a sample data set in memory and writes them
 * below a folder. A model is usually put together from axis-aligned boxes: AddBox appends geometry
 * to the model's vertex and index lists, and Submesh then claims the indices added since a
 * remembered position, so the two run as a pair in that order. VisModelFile::Write turns model
 * data into bytes, while the texture and font makers produce theirs directly. AllFiles gathers the
 * named blocks of bytes and WriteAll puts them on disk. A texture path stored in a model has to
 * match a file name in those lists.
 */
#include "Tools/ModelMaker/SampleModels.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace
{
// Both arrays must hold three floats. The corners are stored as given, without sorting, so the
// caller passes the minimum first.
void SetBox(float* pfMin, float* pfMax, float fX0, float fY0, float fZ0, float fX1, float fY1, float fZ1)
{
    pfMin[0] = fX0;
    pfMin[1] = fY0;
    pfMin[2] = fZ0;
    pfMax[0] = fX1;
    pfMax[1] = fY1;
    pfMax[2] = fZ1;
}

// Appends a box's eight corners and twelve triangles to a vertex and an index list.
void AddBox(std::vector<VisModelVertex_t>& vertices, std::vector<uint32_t>& indices, float fX0, float fY0, float fZ0,
            float fX1, float fY1, float fZ1)
{
    // Indices count from the start of the whole vertex list, not from the box. For a second box
    // this is 8, and its first triangle becomes 8, 10, 9.
    const uint32_t uFirst = static_cast<uint32_t>(vertices.size());
    for (int iCorner = 0; iCorner < 8; ++iCorner)
    {
        // The bits of the corner number choose the sides: bit 0 for x, bit 1 for y, bit 2 for z.
        // Corner 5 (binary 101) lies at fX1, fY0, fZ1. The triangle table below depends on this
        // numbering.
        VisModelVertex_t vertex;
        vertex.m_afPosition[0] = (iCorner & 1) ? fX1 : fX0;
        vertex.m_afPosition[1] = (iCorner & 2) ? fY1 : fY0;
        vertex.m_afPosition[2] = (iCorner & 4) ? fZ1 : fZ0;
        // The faces share the eight corners, so a corner has one texture coordinate, taken from x
        // and y. The two faces across z show the whole picture; on the four sides one coordinate
        // is constant and the picture is drawn out along z.
        vertex.m_afTexCoord[0] = (iCorner & 1) ? 1.0f : 0.0f;
        vertex.m_afTexCoord[1] = (iCorner & 2) ? 1.0f : 0.0f;
        vertices.push_back(vertex);
    }
    // Two triangles per face, in the order low z, high z, low y, high y, low x, high x. They are
    // wound so that the cross product of the edges from the first corner points out of the box: 4,
    // 5, 6 runs along +x and +y, which gives +z. This holds only while each minimum is below its
    // maximum; swapping one pair turns the faces inward.
    static const uint32_t FACES[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                          {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const uint32_t* pFace : FACES)
        for (int i = 0; i < 3; ++i)
            indices.push_back(uFirst + pFace[i]);
}

// A submesh over the indices added since uFirstIndex, boxed.
VisModelSubmesh_t Submesh(uint32_t uSurface, uint32_t uFirstIndex, const std::vector<uint32_t>& indices, float fX0,
                          float fY0, float fZ0, float fX1, float fY1, float fZ1)
{
    VisModelSubmesh_t submesh;
    submesh.m_uSurface = uSurface;
    submesh.m_uFirstIndex = uFirstIndex;
    // The count reaches to the current end of the list, so this must be called before anything
    // else is added. With 72 indices and a first index of 36 the submesh gets 36, one box.
    submesh.m_uIndexCount = static_cast<uint32_t>(indices.size()) - uFirstIndex;
    SetBox(submesh.m_afBoxMin, submesh.m_afBoxMax, fX0, fY0, fZ0, fX1, fY1, fZ1);
    return submesh;
}

// A model of one box with one surface of that texture, bounded by the box.
VisModelData_t BoxModel(const char* szSurface, const char* szTexture, float fX0, float fY0, float fZ0, float fX1, float fY1,
                        float fZ1)
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    // The same six numbers serve as the model's bounds, the geometry and the submesh's bounds.
    SetBox(model.m_afBoxMin, model.m_afBoxMax, fX0, fY0, fZ0, fX1, fY1, fZ1);
    // A surface is its name, its texture and a second texture; the empty string leaves the second
    // one out.
    model.m_Surfaces = {{szSurface, szTexture, ""}};
    AddBox(model.m_Vertices, model.m_Indices, fX0, fY0, fZ0, fX1, fY1, fZ1);
    model.m_Submeshes.push_back(Submesh(0, 0, model.m_Indices, fX0, fY0, fZ0, fX1, fY1, fZ1));
    return model;
}

// The parent is an index into the same bone list, -1 for none. The lists built here put a parent
// before its children, so a change in their order has to be followed in the parent numbers.
VisModelBone_t Bone(const char* szName, int32_t iParent, float fX, float fY, float fZ)
{
    VisModelBone_t bone;
    bone.m_sName = szName;
    bone.m_iParent = iParent;
    bone.m_afPosition[0] = fX;
    bone.m_afPosition[1] = fY;
    bone.m_afPosition[2] = fZ;
    return bone;
}

// Overwrites four existing bytes, low byte first, so the buffer must already reach uOffset + 4.
// The value 0x100F at offset 8 gives the bytes 0F 10 00 00 from there on.
void PutU32(std::vector<uint8_t>& bytes, size_t uOffset, uint32_t uValue)
{
    for (int i = 0; i < 4; ++i)
        bytes[uOffset + static_cast<size_t>(i)] = static_cast<uint8_t>(uValue >> (8 * i));
}
} // namespace

// The model with the most features in one place: three surfaces, one with a second texture, a bone
// tree, sequences and a separate collision mesh. The submesh numbers 0, 1 and 2 are positions in
// the surface list, so the boxes and the surfaces have to stay in the same order.
VisModelData_t SampleModels::Plane()
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    SetBox(model.m_afBoxMin, model.m_afBoxMax, -4.0f, -5.0f, -1.0f, 4.0f, 5.0f, 1.5f);
    model.m_Surfaces = {{"Fuselage", "Textures/Plane.dds", "Textures/PlaneDetail.dds"},
                        {"Wings", "Textures/PlaneWings.dds", ""},
                        {"Propeller", "Textures/Propeller.dds", ""}};
    AddBox(model.m_Vertices, model.m_Indices, -4.0f, -0.5f, -0.5f, 4.0f, 0.5f, 0.5f);
    model.m_Submeshes.push_back(Submesh(0, 0, model.m_Indices, -4.0f, -0.5f, -0.5f, 4.0f, 0.5f, 0.5f));
    // Taken before the next box is added; afterwards the start of its indices could no longer be
    // read from the list. Here it is 36, for the third box 72.
    uint32_t uFirst = static_cast<uint32_t>(model.m_Indices.size());
    AddBox(model.m_Vertices, model.m_Indices, -1.0f, -5.0f, -0.1f, 1.0f, 5.0f, 0.1f);
    model.m_Submeshes.push_back(Submesh(1, uFirst, model.m_Indices, -1.0f, -5.0f, -0.1f, 1.0f, 5.0f, 0.1f));
    uFirst = static_cast<uint32_t>(model.m_Indices.size());
    AddBox(model.m_Vertices, model.m_Indices, 4.0f, -1.0f, -1.0f, 4.1f, 1.0f, 1.5f);
    model.m_Submeshes.push_back(Submesh(2, uFirst, model.m_Indices, 4.0f, -1.0f, -1.0f, 4.1f, 1.0f, 1.5f));

    model.m_bHasSkeleton = true;
    // The number after a name is the parent's position in this list: the propeller and both flaps
    // hang on bone 1, the body. Two bones are both called "Flap", so a name alone does not
    // identify one; the index does.
    model.m_Bones = {Bone("Root", -1, 0.0f, 0.0f, 0.0f), Bone("Body", 0, 0.0f, 0.0f, 0.0f),
                     Bone("Propeller", 1, 4.0f, 0.0f, 0.0f), Bone("Flap", 1, -1.0f, -3.0f, 0.0f),
                     Bone("Flap", 1, -1.0f, 3.0f, 0.0f)};
    model.m_bHasSequences = true;
    // "Idle" stands twice with different numbers, so here too only the position tells the two
    // entries apart.
    model.m_Sequences = {{"Idle", 2.0f}, {"Roll", 4.0f}, {"Idle", 1.0f}};

    model.m_bHasCollisionMesh = true;
    // AddBox fills whole vertices, but the collision mesh keeps bare positions, so the box goes
    // into a scratch list first. That list starts empty, so the indices begin at 0 and fit the
    // positions copied below.
    std::vector<VisModelVertex_t> collisionVertices;
    AddBox(collisionVertices, model.m_CollisionIndices, -4.0f, -5.0f, -1.0f, 4.0f, 5.0f, 1.5f);
    // Appends x, y and z of each corner in order: 8 corners become 24 floats, and index n refers
    // to the floats from 3 * n on.
    for (const VisModelVertex_t& vertex : collisionVertices)
        model.m_CollisionPositions.insert(model.m_CollisionPositions.end(), vertex.m_afPosition, vertex.m_afPosition + 3);
    return model;
}

namespace
{
// The boxes of the visual parts: minimum x, y, z, then maximum.
const float PLANE_PARTS[7][6] = {
    {-2.8f, -0.9f, 0.4f, 3.2f, 0.9f, 2.2f},   // fuselage
    {0.5f, 3.35f, 1.0f, 1.9f, 5.6f, 1.2f},    // left tip
    {-0.5f, 0.3f, 0.8f, 2.1f, 5.3f, 1.2f},    // left wing
    {-0.5f, -5.3f, 0.8f, 2.1f, -0.3f, 1.2f},  // right wing
    {0.5f, -5.6f, 1.0f, 1.9f, -3.35f, 1.2f},  // right tip
    {-5.2f, -1.6f, 0.6f, -1.9f, 1.6f, 2.2f},  // tail
    {-0.5f, -0.4f, 1.8f, 1.0f, 0.4f, 2.2f},   // canopy
};
} // namespace

namespace
{
// The plane's surfaces: the four damage materials drawn with the plane shader, the canopy and
// the three art surfaces drawn with the art shader.
enum EPlaneSurface : uint32_t
{
    // The order carries meaning: AddPlaneSurfaces treats everything up to PS_TAIL as a damage
    // surface and everything from PS_COCKPIT_ART on as art. A new value has to go into the
    // matching range, and its name into the same place in PLANE_SURFACES.
    PS_FUSELAGE = 0,
    PS_LEFT_WING,
    PS_RIGHT_WING,
    PS_TAIL,
    // Lies between the two ranges, so it counts neither as damage nor as art and gets no normal
    // map and no shader entry of its own.
    PS_CANOPY,
    PS_COCKPIT_ART,
    PS_NOSE_ART,
    PS_WING_ART,
    // Not a surface but the number of them; it sizes the name table and ends the loop in
    // PlaneWhole, so it has to stay last.
    PS_COUNT
};
// Indexed by the enum value. A name in the wrong place would compile without complaint and label
// another surface.
const char* const PLANE_SURFACES[PS_COUNT] = {"Fuselage", "LeftWing", "RightWing", "Tail",
                                              "Canopy", "cockpitart", "noseart", "wingart"};
// The material of every damage surface: the intact colour and normal maps (written with '/',
// as an exporter writes them; the records name them with '\').
const char* const PLANE_MATERIAL = "ColorMap=Models/Planes/Textures/Plane_C.dds;NormalMap=Models/Planes/Textures/Plane_N.dds";
// The surface each visual part shows, and the art surfaces' boxes with the part they lie on.
const uint32_t PART_SURFACES[7] = {PS_FUSELAGE, PS_LEFT_WING, PS_LEFT_WING, PS_RIGHT_WING,
                                   PS_RIGHT_WING, PS_TAIL, PS_CANOPY};
const struct
{
    // The enum value, not a position in a model's surface list; AddPlaneBox translates one into
    // the other.
    uint32_t m_uSurface;
    // Index into PLANE_PARTS. The art box is added to the model of this part and to the whole
    // plane.
    int m_iPart;
    // In the order of PLANE_PARTS, minimum first. The boxes stand out a little from their part so
    // that the art is not hidden inside it: the fuselage ends at y 0.9 and the nose art at 0.95,
    // the wing's top is at z 1.2 and the wing art reaches 1.22.
    float m_afBox[6];
} PLANE_ART[] = {
    {PS_COCKPIT_ART, 0, {-0.4f, -0.95f, 1.5f, 0.4f, 0.95f, 1.9f}},
    {PS_NOSE_ART, 0, {2.2f, -0.95f, 1.0f, 3.0f, 0.95f, 1.6f}},
    {PS_WING_ART, 2, {0.2f, 3.0f, 1.2f, 1.2f, 4.0f, 1.22f}},
};
// The control-surface and gear bones: name, the visual part that carries it, where it sits.
const struct
{
    const char* m_szName;
    // Index into PLANE_PARTS, as in the art table. Parts 2, 3 and 5 carry two bones each, the
    // other parts none.
    int m_iPart;
    // In the plane's coordinates, like the part boxes.
    float m_afPosition[3];
} PLANE_BONES[] = {
    {"Rudder", 5, {-4.8f, 0.0f, 1.6f}},       {"Elevator", 5, {-4.6f, 0.0f, 1.0f}},
    {"AileronLeft", 2, {-0.4f, 4.0f, 1.0f}},  {"AileronRight", 3, {-0.4f, -4.0f, 1.0f}},
    {"GearLeft", 2, {1.2f, 1.5f, 0.8f}},      {"GearRight", 3, {1.2f, -1.5f, 0.8f}},
};

// The surfaces of the list, each with the plane's textures and its shader.
void AddPlaneSurfaces(VisModelData_t& model, const std::vector<uint32_t>& surfaces)
{
    // The position in this list becomes the surface number in the model, so AddPlaneBox must be
    // given the same list.
    for (uint32_t uSurface : surfaces)
    {
        // These two tests rest on the order of the enum; the canopy fails both.
        const bool bArt = uSurface >= PS_COCKPIT_ART;
        const bool bDamage = uSurface <= PS_TAIL;
        model.m_Surfaces.push_back({PLANE_SURFACES[uSurface], bArt ? "Textures/Plane.dds" : "Models/Planes/Textures/Plane_C.dds",
                                    bDamage ? "Models/Planes/Textures/Plane_N.dds" : ""});
        // Stays as the type starts it for the canopy.
        VisModelSurfaceEffect_t effect;
        if (bDamage)
            effect = {"PlayerPlane2", PLANE_MATERIAL};
        else if (bArt)
            effect = {"PlayerPlaneDecal", PLANE_MATERIAL};
        // Pushed for the canopy as well, since the effects are matched to the surfaces by
        // position. Leaving one out would move the art surfaces' shaders one place forward in
        // PlaneWhole.
        model.m_SurfaceEffects.push_back(effect);
    }
}

// A box of the model drawn with its surface of that kind (which the model has).
void AddPlaneBox(VisModelData_t& model, const std::vector<uint32_t>& surfaces, uint32_t uSurface, const float* b)
{
    // Turns the enum value into the position in this model's list. For the left wing part the list
    // is PS_LEFT_WING, PS_WING_ART, so the wing art is surface 1 there although its enum value is
    // 7. A kind that is not in the list would give the list's size, a number no surface has.
    const uint32_t uIndex = static_cast<uint32_t>(std::find(surfaces.begin(), surfaces.end(), uSurface) - surfaces.begin());
    // Read before AddBox, so that the submesh starts at this box's first index.
    const uint32_t uFirst = static_cast<uint32_t>(model.m_Indices.size());
    AddBox(model.m_Vertices, model.m_Indices, b[0], b[1], b[2], b[3], b[4], b[5]);
    model.m_Submeshes.push_back(Submesh(uIndex, uFirst, model.m_Indices, b[0], b[1], b[2], b[3], b[4], b[5]));
}

// The root bone and the bones of the part (-1: of every part).
void AddPlaneBones(VisModelData_t& model, int iPart)
{
    // The root stands at index 0, and the bones added below all name 0 as their parent.
    std::vector<VisModelBone_t> bones = {Bone("Root", -1, 0.0f, 0.0f, 0.0f)};
    for (const auto& bone : PLANE_BONES)
        if (iPart < 0 || bone.m_iPart == iPart)
            bones.push_back(Bone(bone.m_szName, 0, bone.m_afPosition[0], bone.m_afPosition[1], bone.m_afPosition[2]));
    // The root alone means that the part carries no bones; the model then stays without a
    // skeleton. That is so for parts 0, 1, 4 and 6, while part 5 gets three bones: root, rudder
    // and elevator.
    if (bones.size() == 1)
        return;
    model.m_bHasSkeleton = true;
    model.m_Bones = bones;
}
} // namespace

// Builds one of the seven parts as a model of its own. Its boxes and bones keep the plane's
// coordinates instead of being moved to the origin, so the parts fit together when they are drawn
// with the same transform.
VisModelData_t SampleModels::PlanePart(int iPart)
{
    // The part number indexes two tables of seven, so it is forced into their range: -1 gives part
    // 0 and 9 gives part 6.
    iPart = std::clamp(iPart, 0, 6);
    const float* b = PLANE_PARTS[iPart];
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    SetBox(model.m_afBoxMin, model.m_afBoxMax, b[0], b[1], b[2], b[3], b[4], b[5]);
    // The part's own surface comes first and gets number 0, followed by the art lying on the part.
    // The list has to be complete before the boxes are added, because they look their surfaces up
    // in it. For the fuselage it holds three entries: the fuselage, the cockpit art and the nose
    // art.
    std::vector<uint32_t> surfaces = {PART_SURFACES[iPart]};
    for (const auto& art : PLANE_ART)
        if (art.m_iPart == iPart)
            surfaces.push_back(art.m_uSurface);
    AddPlaneSurfaces(model, surfaces);
    AddPlaneBox(model, surfaces, PART_SURFACES[iPart], b);
    // Goes through the art table a second time with the same condition, so each art surface listed
    // above gets its box.
    for (const auto& art : PLANE_ART)
        if (art.m_iPart == iPart)
            AddPlaneBox(model, surfaces, art.m_uSurface, art.m_afBox);
    AddPlaneBones(model, iPart);
    return model;
}

// The same boxes as the seven parts and the art, joined in one model: 10 submeshes with 80
// vertices and 360 indices. Both wing boxes of a side share one surface, so there are fewer
// surfaces than boxes.
VisModelData_t SampleModels::PlaneWhole()
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    // Written out by hand as the union of the boxes in PLANE_PARTS: the tail gives the lowest x,
    // the fuselage the highest, and the tips give y. It has to follow when that table changes.
    SetBox(model.m_afBoxMin, model.m_afBoxMax, -5.2f, -5.6f, 0.4f, 3.2f, 5.6f, 2.2f);
    // Every surface in enum order, so here the position in the list equals the enum value.
    std::vector<uint32_t> surfaces;
    for (uint32_t u = 0; u < PS_COUNT; ++u)
        surfaces.push_back(u);
    AddPlaneSurfaces(model, surfaces);
    for (int i = 0; i < 7; ++i)
        AddPlaneBox(model, surfaces, PART_SURFACES[i], PLANE_PARTS[i]);
    for (const auto& art : PLANE_ART)
        AddPlaneBox(model, surfaces, art.m_uSurface, art.m_afBox);
    AddPlaneBones(model, -1);
    return model;
}

// One box of about the whole plane's extent with a single surface: 12 triangles in place of the
// 120 of PlaneWhole.
VisModelData_t SampleModels::PlaneLow() { return BoxModel("Body", "Textures/Plane.dds", -5.2f, -5.6f, 0.2f, 3.2f, 5.6f, 2.2f); }

// Four boxes with a surface each, three blades and the hub. The blades share one texture but
// remain separate surfaces, so they can be told apart by name or number.
VisModelData_t SampleModels::PropellerBlurred()
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    SetBox(model.m_afBoxMin, model.m_afBoxMax, -0.2f, -1.5f, -1.5f, 0.2f, 1.5f, 1.5f);
    model.m_Surfaces = {{"00", "Textures/Propeller.dds", ""},
                        {"01", "Textures/Propeller.dds", ""},
                        {"02", "Textures/Propeller.dds", ""},
                        {"kopytko", "Textures/Propeller.dds", ""}}; // the hub
    // In the order of the surfaces above, as the loop uses one index for both. The boxes are thin
    // along x, the axis the propeller turns about, and the last one is the hub.
    const float BLADES[4][6] = {{-0.05f, -0.1f, 0.0f, 0.05f, 0.1f, 1.5f},
                                {-0.05f, 0.0f, -1.5f, 0.05f, 1.3f, 0.0f},
                                {-0.05f, -1.5f, -1.0f, 0.05f, 0.0f, 0.1f},
                                {-0.2f, -0.2f, -0.2f, 0.2f, 0.2f, 0.2f}};
    for (uint32_t i = 0; i < 4; ++i)
    {
        const float* b = BLADES[i];
        const uint32_t uFirst = static_cast<uint32_t>(model.m_Indices.size());
        AddBox(model.m_Vertices, model.m_Indices, b[0], b[1], b[2], b[3], b[4], b[5]);
        model.m_Submeshes.push_back(Submesh(i, uFirst, model.m_Indices, b[0], b[1], b[2], b[3], b[4], b[5]));
    }
    return model;
}

// A flat box 3 units across and 0.04 thick, with the same y and z extent as the blurred propeller.
VisModelData_t SampleModels::PropellerDisc() { return BoxModel("Disc", "Textures/Propeller.dds", -0.02f, -1.5f, -1.5f, 0.02f, 1.5f, 1.5f); }

// Ten files for an aircraft type: two detailed models, the far one and seven parts. The type only
// changes the names; the geometry is the same for every type.
std::vector<SampleModels::SFile> SampleModels::PlaneModelFiles(const char* szType)
{
    // A name prefix rather than a folder, as the type stands in it twice: for ENG_Spitfire it is
    // Models/Planes/ENG_Spitfire/ENG_Spitfire, and a suffix such as _High.model follows. The far
    // model lies one folder higher and therefore does not use it.
    const std::string sFolder = std::string("Models/Planes/") + szType + "/" + szType;
    std::vector<SFile> files = {
        {sFolder + "_VeryHigh.model", VisModelFile::Write(PlaneWhole())},
        {sFolder + "_High.model", VisModelFile::Write(PlaneWhole())},
        {std::string("Models/Planes/") + szType + "_Low.model", VisModelFile::Write(PlaneLow())},
    };
    // The numbers 0 to 6 in the file names are the indices of PLANE_PARTS.
    for (int i = 0; i < 7; ++i)
        files.push_back({sFolder + "_Part" + std::to_string(i) + ".model", VisModelFile::Write(PlanePart(i))});
    return files;
}

// Takes the model by value and returns the changed copy, so it can be wrapped directly around a
// builder's result.
VisModelData_t SampleModels::Lit(VisModelData_t model, const char* szEffect)
{
    // Replaces any effects the model had and makes exactly one per surface, which keeps the two
    // lists in step. The surfaces must therefore be in place before this is called.
    model.m_SurfaceEffects.assign(model.m_Surfaces.size(), VisModelSurfaceEffect_t{szEffect, ""});
    return model;
}

// Two boxes stacked at z 6, the walls below and the roof above, each with its own texture.
VisModelData_t SampleModels::Hangar()
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    SetBox(model.m_afBoxMin, model.m_afBoxMax, -10.0f, -10.0f, 0.0f, 10.0f, 10.0f, 8.0f);
    model.m_Surfaces = {{"Walls", "Textures/Hangar.dds", ""}, {"Roof", "Textures/HangarRoof.dds", ""}};
    AddBox(model.m_Vertices, model.m_Indices, -10.0f, -10.0f, 0.0f, 10.0f, 10.0f, 6.0f);
    model.m_Submeshes.push_back(Submesh(0, 0, model.m_Indices, -10.0f, -10.0f, 0.0f, 10.0f, 10.0f, 6.0f));
    // 36 here, since the walls' box has 12 triangles with three indices each.
    const uint32_t uFirst = static_cast<uint32_t>(model.m_Indices.size());
    AddBox(model.m_Vertices, model.m_Indices, -10.0f, -10.0f, 6.0f, 10.0f, 10.0f, 8.0f);
    model.m_Submeshes.push_back(Submesh(1, uFirst, model.m_Indices, -10.0f, -10.0f, 6.0f, 10.0f, 10.0f, 8.0f));
    return model;
}

// Used for more than the truck: with another texture and height the same shape serves as its
// wreck, the flak gun, the bunker and the hangar's wreck. The height only moves the body's top and
// the bounds; the muzzle box keeps its place.
VisModelData_t SampleModels::Truck(const char* szBodyTexture, float fHeight)
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    SetBox(model.m_afBoxMin, model.m_afBoxMax, -3.0f, -1.2f, 0.0f, 3.0f, 1.2f, fHeight);
    // Surface 0 the body (its texture swapped on the wreck), 1 the gun's muzzle (the flash).
    model.m_Surfaces = {{"Body", szBodyTexture, ""}, {"Muzzle", "Models/Vehicles/Textures/GER_Truck_Muzzle_D.dds", ""}};
    AddBox(model.m_Vertices, model.m_Indices, -3.0f, -1.2f, 0.0f, 3.0f, 1.2f, fHeight);
    model.m_Submeshes.push_back(Submesh(0, 0, model.m_Indices, -3.0f, -1.2f, 0.0f, 3.0f, 1.2f, fHeight));
    // The muzzle gets its own submesh so that its surface can be changed without touching the
    // body.
    const uint32_t uFirst = static_cast<uint32_t>(model.m_Indices.size());
    AddBox(model.m_Vertices, model.m_Indices, 3.0f, -0.1f, 1.0f, 3.5f, 0.1f, 1.2f);
    model.m_Submeshes.push_back(Submesh(1, uFirst, model.m_Indices, 3.0f, -0.1f, 1.0f, 3.5f, 0.1f, 1.2f));
    return model;
}

// A single box standing on z 0, always 3 units wide; the locomotive, the carriages and their
// wrecks differ in texture, length and height.
VisModelData_t SampleModels::Carriage(const char* szBodyTexture, float fLength, float fHeight)
{
    // Puts the middle of the length at the origin: a length of 14 runs from -7 to 7 along x.
    const float fHalf = fLength * 0.5f;
    return BoxModel("Body", szBodyTexture, -fHalf, -1.5f, 0.0f, fHalf, 1.5f, fHeight);
}

// The envelope floats from z 2 to 8 above a small basket from 0 to 1, with nothing in the gap
// between them. Only the envelope's texture can be chosen; the basket's is fixed.
VisModelData_t SampleModels::Balloon(const char* szEnvelopeTexture)
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    SetBox(model.m_afBoxMin, model.m_afBoxMax, -6.0f, -3.0f, 0.0f, 6.0f, 3.0f, 8.0f);
    model.m_Surfaces = {{"Envelope", szEnvelopeTexture, ""}, {"Basket", "Models/Vehicles/Textures/ENG_Balloon_Basket_D.dds", ""}};
    AddBox(model.m_Vertices, model.m_Indices, -6.0f, -3.0f, 2.0f, 6.0f, 3.0f, 8.0f);
    model.m_Submeshes.push_back(Submesh(0, 0, model.m_Indices, -6.0f, -3.0f, 2.0f, 6.0f, 3.0f, 8.0f));
    const uint32_t uFirst = static_cast<uint32_t>(model.m_Indices.size());
    AddBox(model.m_Vertices, model.m_Indices, -0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 1.0f);
    model.m_Submeshes.push_back(Submesh(1, uFirst, model.m_Indices, -0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 1.0f));
    return model;
}

// A hull of fixed size with a bridge near its -x end. The height argument is the z of the bridge's
// top, measured from the origin and not from the deck.
VisModelData_t SampleModels::Ship(const char* szHullTexture, float fBridgeHeight)
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    SetBox(model.m_afBoxMin, model.m_afBoxMax, -50.0f, -7.5f, -3.0f, 50.0f, 7.5f, fBridgeHeight);
    model.m_Surfaces = {{"Hull", szHullTexture, ""}, {"Bridge", "Models/Ships/Textures/USA_LST_Bridge_D.dds", ""}};
    AddBox(model.m_Vertices, model.m_Indices, -50.0f, -7.5f, -3.0f, 50.0f, 7.5f, 5.0f);
    model.m_Submeshes.push_back(Submesh(0, 0, model.m_Indices, -50.0f, -7.5f, -3.0f, 50.0f, 7.5f, 5.0f));
    const uint32_t uFirst = static_cast<uint32_t>(model.m_Indices.size());
    // The bridge starts on the deck at z 5, so the argument has to be above 5; below that the box
    // would be turned inside out. The intact ship passes 12 for a bridge 7 high, the wreck 7 for
    // one of 2.
    AddBox(model.m_Vertices, model.m_Indices, -45.0f, -5.0f, 5.0f, -30.0f, 5.0f, fBridgeHeight);
    model.m_Submeshes.push_back(Submesh(1, uFirst, model.m_Indices, -45.0f, -5.0f, 5.0f, -30.0f, 5.0f, fBridgeHeight));
    return model;
}

// A box with the bounds of the intact ship, deck and bridge height included, stored once as a
// visible model and once as a collision mesh. It does not follow Ship, so a change of the ship's
// size has to be made here too.
VisModelData_t SampleModels::ShipCollision()
{
    VisModelData_t model =
        BoxModel("Collision", "Models/Ships/Textures/USA_LST_D.dds", -50.0f, -7.5f, -3.0f, 50.0f, 7.5f, 12.0f);
    model.m_bHasCollisionMesh = true;
    // As in Plane: a scratch list takes the whole vertices, and only their positions go into the
    // model.
    std::vector<VisModelVertex_t> collisionVertices;
    AddBox(collisionVertices, model.m_CollisionIndices, -50.0f, -7.5f, -3.0f, 50.0f, 7.5f, 12.0f);
    for (const VisModelVertex_t& vertex : collisionVertices)
        model.m_CollisionPositions.insert(model.m_CollisionPositions.end(), vertex.m_afPosition, vertex.m_afPosition + 3);
    return model;
}

// A single box centred on the origin, with four bones: the spine hangs on the root and both arms
// on the spine.
VisModelData_t SampleModels::Jumper()
{
    VisModelData_t model =
        BoxModel("Pilot", "VorennaProject/Models/Characters/Textures/Pilot_D.dds", -0.3f, -0.4f, -0.9f, 0.3f, 0.4f, 0.9f);
    model.m_bHasSkeleton = true;
    model.m_Bones = {Bone("Root", -1, 0.0f, 0.0f, 0.0f), Bone("Spine", 0, 0.0f, 0.0f, 0.5f),
                     Bone("ArmLeft", 1, 0.0f, 0.4f, 0.3f), Bone("ArmRight", 1, 0.0f, -0.4f, 0.3f)};
    // The paratrooper plays 1 (standing), 2 (the canopy's pull), 3 and 5 (steering right and
    // left), 7 (hanging straight) and 9 (the landing).
    model.m_bHasSequences = true;
    // Sequences are chosen by their position, counted from 0. The "Spare" entries at 4, 6 and 8
    // hold places; without them "Hang" would no longer be number 7 nor "Land" number 9.
    model.m_Sequences = {{"Pose", 1.0f},   {"Stand", 2.0f},     {"Pull", 1.0f}, {"SteerRight", 1.0f},
                         {"Spare", 1.0f},  {"SteerLeft", 1.0f}, {"Spare", 1.0f}, {"Hang", 1.0f},
                         {"Spare", 1.0f},  {"Land", 1.5f}};
    return model;
}

// Has sequences but no skeleton, unlike the jumper's body.
VisModelData_t SampleModels::Parachute()
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    // Reaches down to z 0 although the canopy's box only starts at 4, so the bounds also cover the
    // space below the canopy.
    SetBox(model.m_afBoxMin, model.m_afBoxMax, -2.0f, -3.5f, 0.0f, 2.0f, 3.5f, 5.0f);
    model.m_Surfaces = {{"Canopy", "VorennaProject/Models/Characters/Textures/Parachute_D.dds", ""}};
    AddBox(model.m_Vertices, model.m_Indices, -2.0f, -3.5f, 4.0f, 2.0f, 3.5f, 5.0f);
    model.m_Submeshes.push_back(Submesh(0, 0, model.m_Indices, -2.0f, -3.5f, 4.0f, 2.0f, 3.5f, 5.0f));
    // Vertex animations: 1 unfolds the canopy, 2 lets it fall after the landing.
    model.m_bHasSequences = true;
    // The positions count here as well: 0 is the folded state before the other two.
    model.m_Sequences = {{"Folded", 1.0f}, {"Open", 2.0f}, {"Collapse", 1.5f}};
    return model;
}

// Part 0 is the flat ring, 1 the mount, and any other number the gun. The length matters only for
// the gun, which is why the callers pass 0 for the first two.
VisModelData_t SampleModels::TurretPart(int iPart, const char* szTexture, float fLength)
{
    if (iPart == 0)
        return BoxModel("Ring", szTexture, -1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.2f);
    if (iPart == 1)
        return BoxModel("Mount", szTexture, -0.6f, -0.6f, 0.0f, 0.6f, 0.6f, 0.6f);
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    SetBox(model.m_afBoxMin, model.m_afBoxMax, 0.0f, -0.1f, -0.1f, fLength, 0.1f, 0.1f);
    // The barrel takes the caller's texture, while the muzzle has the shared flash texture
    // whatever turret it belongs to.
    model.m_Surfaces = {{"Barrel", szTexture, ""},
                        {"Muzzle", "VorennaProject/Models/Shared_Textures/ABRAKADABRA.dds", ""}};
    // The last 0.1 of the length is the muzzle: a gun of 2.2 has its barrel from 0 to 2.1 and the
    // muzzle from there to 2.2. The length must be above 0.1, or the barrel's box would be
    // reversed.
    const float fMuzzle = fLength - 0.1f;
    AddBox(model.m_Vertices, model.m_Indices, 0.0f, -0.06f, -0.06f, fMuzzle, 0.06f, 0.06f);
    model.m_Submeshes.push_back(Submesh(0, 0, model.m_Indices, 0.0f, -0.06f, -0.06f, fMuzzle, 0.06f, 0.06f));
    const uint32_t uFirst = static_cast<uint32_t>(model.m_Indices.size());
    AddBox(model.m_Vertices, model.m_Indices, fMuzzle, -0.1f, -0.1f, fLength, 0.1f, 0.1f);
    model.m_Submeshes.push_back(Submesh(1, uFirst, model.m_Indices, fMuzzle, -0.1f, -0.1f, fLength, 0.1f, 0.1f));
    return model;
}

// The tip lies at the origin and the body trails behind it along -x: length 12 and width 0.3 give
// x from -12 to 0 and y and z from -0.15 to 0.15. The bomb, torpedo and rocket are made with it
// too.
VisModelData_t SampleModels::Bullet(const char* szTexture, float fLength, float fWidth)
{
    const float h = fWidth * 0.5f;
    return BoxModel("Tracer", szTexture, -fLength, -h, -h, 0.0f, h, h);
}

// A slab 40 by 40 and 0.2 high. The roundness can only come from the texture, whose picture covers
// the top face once.
VisModelData_t SampleModels::LandingCircle(const char* szTexture)
{
    return BoxModel("Circle", szTexture, -20.0f, -20.0f, 0.0f, 20.0f, 20.0f, 0.2f);
}

// Gives callers outside this file access to the local BoxModel, with free bounds and names.
VisModelData_t SampleModels::Box(const char* szSurface, const char* szTexture, float fX0, float fY0, float fZ0,
                                 float fX1, float fY1, float fZ1)
{
    return BoxModel(szSurface, szTexture, fX0, fY0, fZ0, fX1, fY1, fZ1);
}

// One flat square of 100 by 100 in the x and y plane, built by hand because a box would add five
// faces that are not wanted.
VisModelData_t SampleModels::Cloud()
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    SetBox(model.m_afBoxMin, model.m_afBoxMax, -50.0f, -50.0f, 0.0f, 50.0f, 50.0f, 0.0f);
    model.m_Surfaces = {{"Cloud", "Textures/Cloud.dds", ""}};
    for (int i = 0; i < 4; ++i)
    {
        // Bit 0 of the corner number chooses x and bit 1 chooses y, as in AddBox. The z coordinate
        // is not set, so the square fits its bounds at z 0 only as long as VisModelVertex_t starts
        // its position at 0.
        VisModelVertex_t vertex;
        vertex.m_afPosition[0] = (i & 1) ? 50.0f : -50.0f;
        vertex.m_afPosition[1] = (i & 2) ? 50.0f : -50.0f;
        vertex.m_afTexCoord[0] = (i & 1) ? 1.0f : 0.0f;
        vertex.m_afTexCoord[1] = (i & 2) ? 1.0f : 0.0f;
        model.m_Vertices.push_back(vertex);
    }
    // Two triangles sharing the edge from corner 1 to corner 2, both facing +z.
    model.m_Indices = {0, 1, 2, 2, 1, 3};
    model.m_Submeshes.push_back(Submesh(0, 0, model.m_Indices, -50.0f, -50.0f, 0.0f, 50.0f, 50.0f, 0.0f));
    return model;
}

// Takes half sizes and centres the box on the origin: 30 and 50 give a box of 60 by 60 and 100
// high, so the origin lies inside it.
VisModelData_t SampleModels::WeatherBox(const char* szSurface, const char* szTexture, float fHalf, float fHalfHeight)
{
    return BoxModel(szSurface, szTexture, -fHalf, -fHalf, -fHalfHeight, fHalf, fHalf, fHalfHeight);
}

// A round bowl: a fan of triangles rises from the deep centre to a raised rim, and a ring outside
// it slopes down to the ground at z 0. That makes 33 vertices and 48 triangles.
VisModelData_t SampleModels::Crater(const char* szTexture, float fRadius, float fDepth)
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    // The outer edge lies 15 percent beyond the rim, so a radius of 6 gives a crater reaching to
    // 6.9. The bounds use this value and not the radius.
    const float fLip = fRadius * 1.15f;
    SetBox(model.m_afBoxMin, model.m_afBoxMax, -fLip, -fLip, -fDepth, fLip, fLip, 0.3f);
    model.m_Surfaces = {{"Crater", szTexture, ""}};
    constexpr int SECTORS = 16;
    // The centre, then per sector a rim vertex and a lip vertex outside it.
    VisModelVertex_t centre;
    centre.m_afPosition[2] = -fDepth;
    centre.m_afTexCoord[0] = 0.5f;
    centre.m_afTexCoord[1] = 0.5f;
    model.m_Vertices.push_back(centre);
    for (int i = 0; i < SECTORS; ++i)
    {
        // A full turn divided by the number of sectors, in radians. The end of the circle is not
        // stored again: sector 15 ends at vertex 1, where sector 0 began.
        const float fAngle = 6.2831853f * static_cast<float>(i) / SECTORS;
        const float fCos = std::cos(fAngle), fSin = std::sin(fAngle);
        // The order, rim first and lip second, gives the rim of sector i the index 1 + 2 * i and
        // its lip the next one. The index loop below is built on that.
        for (const float fAt : {fRadius, fLip})
        {
            VisModelVertex_t vertex;
            vertex.m_afPosition[0] = fAt * fCos;
            vertex.m_afPosition[1] = fAt * fSin;
            // An exact comparison is enough, as fAt is a plain copy of one of the two values.
            vertex.m_afPosition[2] = fAt == fRadius ? 0.3f : 0.0f;
            // Lays the texture flat from above. Dividing by the lip's radius takes the lip to the
            // picture's edge, 0 to 1, while the rim stays inside at a distance of 0.5 / 1.15,
            // about 0.43, from the middle.
            vertex.m_afTexCoord[0] = 0.5f + 0.5f * fCos * fAt / fLip;
            vertex.m_afTexCoord[1] = 0.5f + 0.5f * fSin * fAt / fLip;
            model.m_Vertices.push_back(vertex);
        }
    }
    for (uint32_t i = 0; i < SECTORS; ++i)
    {
        // The remainder closes the circle. In sector 15 uRim is 31 and uNextRim is 1; without it
        // the next index would be 33, one past the last vertex.
        const uint32_t uRim = 1 + 2 * i, uNextRim = 1 + 2 * ((i + 1) % SECTORS);
        // Three triangles per sector: one from the centre to the rim, and two for the strip
        // between rim and lip. All turn the same way, seen from above counter-clockwise.
        model.m_Indices.insert(model.m_Indices.end(), {0u, uRim, uNextRim, uRim, uRim + 1, uNextRim + 1, uRim, uNextRim + 1, uNextRim});
    }
    model.m_Submeshes.push_back(Submesh(0, 0, model.m_Indices, -fLip, -fLip, -fDepth, fLip, fLip, 0.3f));
    return model;
}

// A square grid at one height, centred on the origin in x and y. The bounds have no thickness, as
// lowest and highest z are the same.
VisModelData_t SampleModels::FlatGround(const char* szTexture, float fHalf, float fHeight, int iCells)
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    SetBox(model.m_afBoxMin, model.m_afBoxMax, -fHalf, -fHalf, fHeight, fHalf, fHalf, fHeight);
    model.m_Surfaces = {{"Ground", szTexture, ""}};
    // The number of vertices along a side is one more than that of the cells. At least one cell is
    // made, which also keeps the divisions below from dividing by zero. 16 cells give 17 vertices
    // a side, 289 in all.
    const int iSide = std::max(1, iCells) + 1;
    for (int y = 0; y < iSide; ++y)
        for (int x = 0; x < iSide; ++x)
        {
            VisModelVertex_t vertex;
            // Spreads the vertices evenly from -fHalf to fHalf: with 6000 and 16 cells they are
            // 750 apart, and number 8 lies at 0.
            vertex.m_afPosition[0] = -fHalf + 2.0f * fHalf * static_cast<float>(x) / static_cast<float>(iSide - 1);
            vertex.m_afPosition[1] = -fHalf + 2.0f * fHalf * static_cast<float>(y) / static_cast<float>(iSide - 1);
            vertex.m_afPosition[2] = fHeight;
            // Whole numbers, so the texture repeats once per cell instead of being stretched over
            // the whole ground.
            vertex.m_afTexCoord[0] = static_cast<float>(x);
            vertex.m_afTexCoord[1] = static_cast<float>(y);
            model.m_Vertices.push_back(vertex);
        }
    for (int y = 0; y + 1 < iSide; ++y)
        for (int x = 0; x + 1 < iSide; ++x)
        {
            // The vertices lie row by row, so the one above in y is iSide further on. With 17 a
            // side the cell x 2, y 1 has the corners 19, 20, 36 and 37. The loops stop one short
            // because the last row and column start no cell.
            const uint32_t u = static_cast<uint32_t>(y * iSide + x), uSide = static_cast<uint32_t>(iSide);
            model.m_Indices.insert(model.m_Indices.end(), {u, u + 1, u + uSide, u + uSide, u + 1, u + uSide + 1});
        }
    model.m_Submeshes.push_back(Submesh(0, 0, model.m_Indices, -fHalf, -fHalf, fHeight, fHalf, fHalf, fHeight));
    return model;
}

// Three levels of detail of the same size and texture: a full box with 12 triangles for level 0
// and below, three crossed squares with 6 triangles for level 1, and one square with 2 for
// anything higher.
VisModelData_t SampleModels::CloudParticle(int iLevel)
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    SetBox(model.m_afBoxMin, model.m_afBoxMax, -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
    model.m_Surfaces = {{"CloudParticle", "VorennaProject/Models/Clouds/Textures/CubeCloud01.dds", ""}};
    if (iLevel <= 0)
        AddBox(model.m_Vertices, model.m_Indices, -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
    else
    {
        // Quads through the centre: across x and y for the far model, in all three planes for
        // the middle one.
        const int iFirstPlane = iLevel == 1 ? 0 : 2; // plane 2 spans x and y
        // q is the axis the square does not extend along: 0 gives the y and z plane, 1 the z and x
        // plane, 2 the x and y plane.
        for (int q = iFirstPlane; q < 3; ++q)
        {
            // The base for this square's four corners: 0, 4 and 8 at level 1.
            const uint32_t uFirst = static_cast<uint32_t>(model.m_Vertices.size());
            for (int i = 0; i < 4; ++i)
            {
                VisModelVertex_t vertex;
                // The remainders pick the other two axes in a cycle. For q 1 the corner's bit 0
                // sets z and bit 1 sets x.
                vertex.m_afPosition[q] = 0.0f;
                vertex.m_afPosition[(q + 1) % 3] = (i & 1) ? 1.0f : -1.0f;
                vertex.m_afPosition[(q + 2) % 3] = (i & 2) ? 1.0f : -1.0f;
                vertex.m_afTexCoord[0] = (i & 1) ? 1.0f : 0.0f;
                vertex.m_afTexCoord[1] = (i & 2) ? 1.0f : 0.0f;
                model.m_Vertices.push_back(vertex);
            }
            for (uint32_t uIndex : {0u, 1u, 2u, 2u, 1u, 3u})
                model.m_Indices.push_back(uFirst + uIndex);
        }
    }
    model.m_Submeshes.push_back(Submesh(0, 0, model.m_Indices, -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f));
    return model;
}

// Makes an uncompressed DDS picture with one byte per texel and no smaller levels. The value
// function is called once for each texel, row by row, and must not be null. A 64 by 64 mask comes
// to 128 + 4096 = 4224 bytes.
std::vector<uint8_t> SampleModels::MakeGreyTexture(int32_t iWidth, int32_t iHeight,
                                                   uint8_t (*pfnValue)(int32_t x, int32_t y))
{
    // Four bytes of signature and the 124 of the header. Fields that are not set below stay 0, and
    // the offsets count from the start of the file, signature included.
    std::vector<uint8_t> bytes(128, 0);
    bytes[0] = 'D';
    bytes[1] = 'D';
    bytes[2] = 'S';
    bytes[3] = ' ';
    PutU32(bytes, 4, 124);     // header size
    PutU32(bytes, 8, 0x100F);  // caps, height, width, pitch, pixel format
    PutU32(bytes, 12, static_cast<uint32_t>(iHeight));
    PutU32(bytes, 16, static_cast<uint32_t>(iWidth));
    PutU32(bytes, 20, static_cast<uint32_t>(iWidth)); // pitch
    // The number of levels: the full picture alone.
    PutU32(bytes, 28, 1);
    PutU32(bytes, 76, 32);     // pixel-format size
    PutU32(bytes, 80, 0x20000); // luminance
    PutU32(bytes, 88, 8);      // bits
    PutU32(bytes, 92, 0xFF);   // the grey level
    PutU32(bytes, 108, 0x1000); // texture
    for (int32_t y = 0; y < iHeight; ++y)
        for (int32_t x = 0; x < iWidth; ++x)
            bytes.push_back(pfnValue(x, y));
    return bytes;
}

namespace
{
// The Channel coast's fog: densest in a band across the middle of the area, none at its
// northern and southern edges.
uint8_t BritainMaskValue(int32_t x, int32_t y)
{
    // The distance from the middle of a mask 64 rows high, the same on both halves: rows 31 and 32
    // give 1, rows 0 and 63 give 32. Another mask height would put the band off centre.
    const int32_t iFromBand = y < 32 ? 32 - y : y - 31;
    // Loses 8 per row away from the middle, and a pattern of 0 to 15 roughens the result. At x 0
    // and y 32 it is 255 - 8 - 0 = 247; at x 0 and y 0 it is 255 - 256 - 0 = -1.
    const int32_t iValue = 255 - iFromBand * 8 - ((x * 7 + y * 3) % 16);
    // The limit is needed before the cast: -1 would otherwise wrap round to 255 and put the
    // densest fog on the edge.
    return static_cast<uint8_t>(iValue < 0 ? 0 : iValue);
}

// The low fog: patches in a checker of 16 texels, clear in between.
uint8_t BritainLowMaskValue(int32_t x, int32_t y)
{
    // In the filled squares the value rises with x from 128 to 128 + 15 * 8 = 248, which still
    // fits a byte. The square at the origin is clear, and the one beginning at x 16 in the same
    // row is filled.
    return ((x / 16 + y / 16) & 1) ? static_cast<uint8_t>(128 + (x % 16) * 8) : 0;
}
} // namespace

// Makes an uncompressed 32-bit DDS picture from one colour given as 0xAARRGGBB, with the chain of
// smaller levels on request.
std::vector<uint8_t> SampleModels::MakeTexture(int32_t iWidth, int32_t iHeight, uint32_t uColour, bool bMipLevels)
{
    // Counts halvings of the longer side until it reaches 1. A picture of 64 by 32 goes through
    // 32, 16, 8, 4, 2 and 1 and so has 7 levels.
    uint32_t uLevels = 1;
    if (bMipLevels)
        for (int32_t iSize = iWidth > iHeight ? iWidth : iHeight; iSize > 1; iSize /= 2)
            ++uLevels;
    std::vector<uint8_t> bytes(128, 0);
    bytes[0] = 'D';
    bytes[1] = 'D';
    bytes[2] = 'S';
    bytes[3] = ' ';
    PutU32(bytes, 4, 124);                                 // header size
    // The mip flag goes together with the level count at offset 28 and the capability bits at
    // offset 108. All three hang on bMipLevels and have to change together.
    PutU32(bytes, 8, 0x1007 | (bMipLevels ? 0x20000 : 0)); // caps, height, width, pixel format (, mip count)
    PutU32(bytes, 12, static_cast<uint32_t>(iHeight));
    PutU32(bytes, 16, static_cast<uint32_t>(iWidth));
    // Bytes in a row of the largest level; the smaller levels have no entry of their own.
    PutU32(bytes, 20, static_cast<uint32_t>(iWidth) * 4); // pitch
    PutU32(bytes, 28, uLevels);
    PutU32(bytes, 76, 32);         // pixel-format size
    PutU32(bytes, 80, 0x41);       // RGB with alpha
    PutU32(bytes, 88, 32);         // bits
    // The four masks say where each channel lies in a pixel read as a little-endian number. They
    // must agree with the byte order written at the end of the loop.
    PutU32(bytes, 92, 0x00FF0000); // red
    PutU32(bytes, 96, 0x0000FF00); // green
    PutU32(bytes, 100, 0x000000FF); // blue
    PutU32(bytes, 104, 0xFF000000); // alpha
    PutU32(bytes, 108, 0x1000 | (bMipLevels ? 0x400008 : 0)); // texture (, mip-mapped and complex)
    // The levels follow each other from the largest down without padding, as a reader finds them
    // from the sizes alone. For 64 by 32 that is 2731 pixels.
    for (uint32_t uLevel = 0; uLevel < uLevels; ++uLevel)
    {
        // The shorter side reaches 0 before the longer one is done, so it is held at 1: at level 6
        // a picture of 64 by 32 has 64 >> 6 = 1 and 32 >> 6 = 0, stored as 1 by 1.
        const int32_t iLevelWidth = (iWidth >> uLevel) > 0 ? (iWidth >> uLevel) : 1;
        const int32_t iLevelHeight = (iHeight >> uLevel) > 0 ? (iHeight >> uLevel) : 1;
        for (int32_t y = 0; y < iLevelHeight; ++y)
            for (int32_t x = 0; x < iLevelWidth; ++x)
            {
                // A checker of the colour and its half.
                const uint32_t uPixel = ((x / 4 + y / 4) & 1) ? uColour : ((uColour >> 1) & 0x7F7F7F7F) | 0xFF000000;
                // Low byte first, which puts blue, green, red and alpha in that order in the file.
                for (int i = 0; i < 4; ++i)
                    bytes.push_back(static_cast<uint8_t>(uPixel >> (8 * i)));
            }
    }
    return bytes;
}

// Builds the content of every file before the first one is written, so the whole data set is in
// memory at once. The names are relative to the target folder, and their spelling, upper and lower
// case included, has to match the texture paths that the models store.
std::vector<SampleModels::SFile> SampleModels::AllFiles()
{
    std::vector<SFile> files = {
        // The planes' shared propeller and the far model of every aircraft.
        {"Models/Planes/Propeller_Blurred.model", VisModelFile::Write(PropellerBlurred())},
        {"Models/Planes/Propeller_Disc.model", VisModelFile::Write(PropellerDisc())},
        {"X_Assets/Planes/AIRPLANE_LOD.MODEL", VisModelFile::Write(PlaneLow())},
        // The hangar preview's mask (white: the plane shows wherever it is drawn).
        {"menuscaleform/images/3DPlaneAlphaMask.dds", MakeTexture(64, 32, 0xFFFFFFFF, false)},
    };
    // Adds ten files for each of the six types, 60 in all.
    for (const char* szType : {"ENG_Hurricane", "ENG_Spitfire", "GER_Bf110", "GER_HE111", "GER_Me109", "GER_Stuka"})
        for (SFile& file : PlaneModelFiles(szType))
            files.push_back(std::move(file));
    // One list of name and content pairs. The order has no effect on the result as long as the
    // names differ; of two entries with one name the later would replace the earlier on disk. A
    // model's textures stand in the list under the same path that was given to its builder, so a
    // renamed texture has to be changed in both places.
    std::vector<SFile> rest = {
        {"Models/Plane.model", VisModelFile::Write(Plane())},
        {"Models/Hangar.model", VisModelFile::Write(Hangar())},
        {"Models/Cloud.model", VisModelFile::Write(Cloud())},
        // The terrains' sky boxes: cubes around the origin, drawn scaled to the far clip plane.
        {"Models/Sky/Britain_Overcast.model",
         VisModelFile::Write(Box("Sky", "Textures/Cloud.dds", -100.0f, -100.0f, -100.0f, 100.0f, 100.0f, 100.0f))},
        {"Models/Sky/London_Clear.model",
         VisModelFile::Write(Box("Sky", "Textures/Cloud.dds", -100.0f, -100.0f, -100.0f, 100.0f, 100.0f, 100.0f))},
        // The buildings' records name their own models: the hangar, its wreck and the bunker.
        {"Models/Buildings/Hangar.model", VisModelFile::Write(Lit(Hangar(), "BuildingLit"))},
        {"Models/Buildings/Hangar_D.model", VisModelFile::Write(Lit(Truck("Textures/Hangar.dds", 1.0f), "BuildingLit"))},
        {"Models/Buildings/Bunker.model", VisModelFile::Write(Lit(Truck("Textures/HangarRoof.dds", 3.0f), "BuildingLit"))},
        // A ground vehicle: intact, low detail and wreck; the wreck shows the burnt texture,
        // which the game swaps back to the plain one when the vehicle is destroyed.
        {"Models/Vehicles/GER_Truck.model", VisModelFile::Write(Truck("Models/Vehicles/Textures/GER_Truck_D.dds", 2.5f))},
        {"Models/Vehicles/GER_Truck_LOD.model", VisModelFile::Write(Truck("Models/Vehicles/Textures/GER_Truck_D.dds", 2.5f))},
        {"Models/Vehicles/GER_Truck_Destroyed.model",
         VisModelFile::Write(Truck("Models/Vehicles/Textures/GER_Truck_BURN_D.dds", 1.5f))},
        {"Models/Vehicles/Textures/GER_Truck_D.dds", MakeTexture(32, 32, 0xFF4B5A32, true)},
        {"Models/Vehicles/Textures/GER_Truck_BURN_D.dds", MakeTexture(32, 32, 0xFF202020, true)},
        {"Models/Vehicles/Textures/GER_Truck_Muzzle_D.dds", MakeTexture(16, 16, 0xFF303030, false)},
        // The light flak gun, a lower box of the truck's shape, and the barrage balloon whose
        // wreck shows the plain envelope, burnt when the balloon is destroyed. Their bodies are
        // convex hulls of these meshes.
        {"Models/Vehicles/GER_Flak38.model", VisModelFile::Write(Truck("Models/Vehicles/Textures/GER_Flak38_D.dds", 1.8f))},
        {"Models/Vehicles/Textures/GER_Flak38_D.dds", MakeTexture(32, 32, 0xFF5A5A46, true)},
        {"Models/Vehicles/ENG_Balloon.model", VisModelFile::Write(Balloon("Models/Vehicles/Textures/ENG_Balloon_D.dds"))},
        {"Models/Vehicles/ENG_Balloon_Destroyed.model",
         VisModelFile::Write(Balloon("Models/Vehicles/Textures/ENG_Balloon_D.dds"))},
        {"Models/Vehicles/Textures/ENG_Balloon_D.dds", MakeTexture(32, 32, 0xFFB4B4AA, true)},
        {"Models/Vehicles/Textures/ENG_Balloon_BURN_D.dds", MakeTexture(32, 32, 0xFF282828, true)},
        {"Models/Vehicles/Textures/ENG_Balloon_Basket_D.dds", MakeTexture(16, 16, 0xFF64503C, false)},
        // The train: the locomotive (12 long), the carriages (14 long; the second and third
        // kinds share the first's model) and the flak carriage, each with its burnt wreck.
        {"Models/Trains/Engine.model", VisModelFile::Write(Carriage("Models/Trains/Textures/Engine_D.dds", 12.0f, 4.0f))},
        {"Models/Trains/Engine_Destroyed.model",
         VisModelFile::Write(Carriage("Models/Trains/Textures/Train_BURN_D.dds", 12.0f, 2.5f))},
        {"Models/Trains/Carriage.model", VisModelFile::Write(Carriage("Models/Trains/Textures/Carriage_D.dds", 14.0f, 3.5f))},
        {"Models/Trains/Carriage_Destroyed.model",
         VisModelFile::Write(Carriage("Models/Trains/Textures/Train_BURN_D.dds", 14.0f, 2.0f))},
        {"Models/Trains/FlakCarriage.model",
         VisModelFile::Write(Carriage("Models/Trains/Textures/FlakCarriage_D.dds", 14.0f, 2.0f))},
        {"Models/Trains/FlakCarriage_Destroyed.model",
         VisModelFile::Write(Carriage("Models/Trains/Textures/Train_BURN_D.dds", 14.0f, 1.5f))},
        {"Models/Trains/Textures/Engine_D.dds", MakeTexture(32, 32, 0xFF1E1E23, true)},
        {"Models/Trains/Textures/Carriage_D.dds", MakeTexture(32, 32, 0xFF5A3C28, true)},
        {"Models/Trains/Textures/FlakCarriage_D.dds", MakeTexture(32, 32, 0xFF5A5A46, true)},
        {"Models/Trains/Textures/Train_BURN_D.dds", MakeTexture(32, 32, 0xFF202020, true)},
        // The landing ship: intact, low detail, wreck (lower, its hull burnt) and the collision
        // model its hull body is made of.
        {"Models/Ships/USA_LST.model", VisModelFile::Write(Lit(Ship("Models/Ships/Textures/USA_LST_D.dds", 12.0f), "CustomLit"))},
        {"Models/Ships/USA_LST_LOD.model", VisModelFile::Write(Ship("Models/Ships/Textures/USA_LST_D.dds", 12.0f))},
        {"Models/Ships/USA_LST_Destroyed.model", VisModelFile::Write(Ship("Models/Ships/Textures/USA_LST_BURN_D.dds", 7.0f))},
        {"Models/Ships/USA_LST_COL.MODEL", VisModelFile::Write(ShipCollision())},
        {"Models/Ships/Textures/USA_LST_D.dds", MakeTexture(32, 32, 0xFF56606A, true)},
        {"Models/Ships/Textures/USA_LST_BURN_D.dds", MakeTexture(32, 32, 0xFF242424, true)},
        {"Models/Ships/Textures/USA_LST_Bridge_D.dds", MakeTexture(16, 16, 0xFF6A7480, false)},
        // The turrets the turret records name: the 20 mm flak gun (ground, ships, train) and
        // the He 111's upper gunner; base, body and gun each, the gun's muzzle surface showing
        // the shot flash. The four flash textures a turret's muzzle shows in turn.
        {"Models/Turrets/Flak38_Base.model", VisModelFile::Write(TurretPart(0, "Models/Turrets/Textures/Flak38_D.dds", 0.0f))},
        {"Models/Turrets/Flak38_Middle.model", VisModelFile::Write(TurretPart(1, "Models/Turrets/Textures/Flak38_D.dds", 0.0f))},
        {"Models/Turrets/Flak38_Gun.model", VisModelFile::Write(TurretPart(2, "Models/Turrets/Textures/Flak38_D.dds", 2.2f))},
        {"Models/Turrets/He111_Top_Ring.model", VisModelFile::Write(TurretPart(0, "Models/Turrets/Textures/He111_Top_D.dds", 0.0f))},
        {"Models/Turrets/He111_Top_Mount.model", VisModelFile::Write(TurretPart(1, "Models/Turrets/Textures/He111_Top_D.dds", 0.0f))},
        {"Models/Turrets/He111_Top_Gun.model", VisModelFile::Write(TurretPart(2, "Models/Turrets/Textures/He111_Top_D.dds", 1.3f))},
        {"Models/Turrets/Textures/Flak38_D.dds", MakeTexture(16, 16, 0xFF5A5A46, false)},
        {"Models/Turrets/Textures/He111_Top_D.dds", MakeTexture(16, 16, 0xFF4B5A32, false)},
        {"VorennaProject/Models/Vehicles/Air/Textures/Flash_1_D.dds", MakeTexture(16, 16, 0xFFFFF0A0, false)},
        {"VorennaProject/Models/Vehicles/Air/Textures/Flash_2_D.dds", MakeTexture(16, 16, 0xFFFFE080, false)},
        {"VorennaProject/Models/Vehicles/Air/Textures/Flash_3_D.dds", MakeTexture(16, 16, 0xFFFFD060, false)},
        {"VorennaProject/Models/Vehicles/Air/Textures/Flash_4_D.dds", MakeTexture(16, 16, 0xFFFFC040, false)},
        // The machine-gun and turret-gun rounds: streaks behind their tip along +x.
        {"X_Assets/Bullet/Bullet02.MODEL", VisModelFile::Write(Bullet("X_Assets/Bullet/Bullet.dds", 12.0f, 0.3f))},
        {"X_Assets/Bullet/BulletTurret.MODEL", VisModelFile::Write(Bullet("X_Assets/Bullet/Bullet.dds", 20.0f, 0.6f))},
        {"X_Assets/Bullet/Bullet.dds", MakeTexture(16, 16, 0xFFFFD080, false)},
        // The planes' bomb, torpedo and rocket: long bodies along +x.
        {"VorennaProject/Models/Vehicles/Air/DefaultBomb.MODEL",
         VisModelFile::Write(Bullet("VorennaProject/Models/Vehicles/Air/Textures/Ordnance_D.dds", 2.0f, 0.5f))},
        {"VorennaProject/Models/Vehicles/Air/DefaultTorpedo.MODEL",
         VisModelFile::Write(Bullet("VorennaProject/Models/Vehicles/Air/Textures/Ordnance_D.dds", 5.0f, 0.5f))},
        {"VorennaProject/Models/Vehicles/Air/DefaultRocket.MODEL",
         VisModelFile::Write(Bullet("VorennaProject/Models/Vehicles/Air/Textures/Ordnance_D.dds", 1.5f, 0.2f))},
        {"VorennaProject/Models/Vehicles/Air/Textures/Ordnance_D.dds", MakeTexture(16, 16, 0xFF3C4632, false)},
        // The paratrooper: the pilot's body and the parachute with its canopy.
        {"VorennaProject/Models/Characters/Pilot_Jumper01.MODEL", VisModelFile::Write(Jumper())},
        {"VorennaProject/Models/Characters/Pilot_Parachute01.MODEL", VisModelFile::Write(Parachute())},
        {"VorennaProject/Models/Characters/Textures/Pilot_D.dds", MakeTexture(16, 16, 0xFF5A4A3A, false)},
        {"VorennaProject/Models/Characters/Textures/Parachute_D.dds", MakeTexture(32, 32, 0xFFE8E0D0, false)},
        // The race points' landing circles.
        {"VorennaProject/UI/Para3d/Circle_BW.MODEL", VisModelFile::Write(LandingCircle("VorennaProject/UI/Para3d/Circle_BW.dds"))},
        {"VorennaProject/UI/Para3d/Circle_Green.MODEL",
         VisModelFile::Write(LandingCircle("VorennaProject/UI/Para3d/Circle_Green.dds"))},
        {"VorennaProject/UI/Para3d/Circle_BW.dds", MakeTexture(32, 32, 0xC0FFFFFF, false)},
        {"VorennaProject/UI/Para3d/Circle_Green.dds", MakeTexture(32, 32, 0xC040FF40, false)},
        // The shot flash every vehicle's flash material shows.
        {"VorennaProject/Models/Shared_Textures/ABRAKADABRA.dds", MakeTexture(16, 16, 0xFFFFE080, false)},
        // The scenes' environment cube maps, which the custom-lit objects reflect.
        {"Textures/Env/Britain_Overcast.dds", MakeTexture(16, 16, 0xFF8C96A0, false)},
        {"Textures/Env/London_Clear.dds", MakeTexture(16, 16, 0xFF8CB4E6, false)},
        // The particle effects' pictures, beside their effect files.
        {"VorennaProject/FX/Particles/Cloud01.dds", MakeTexture(32, 32, 0x80E0E0E0, false)},
        {"VorennaProject/FX/Particles/Debris01.dds", MakeTexture(32, 32, 0xFF403830, false)},
        {"VorennaProject/FX/Particles/Dust01.dds", MakeTexture(32, 32, 0x80A09070, false)},
        {"VorennaProject/FX/Particles/Explosion01.dds", MakeTexture(32, 32, 0xE0FF9030, false)},
        {"VorennaProject/FX/Particles/Explosion02.dds", MakeTexture(32, 32, 0xE0FFB040, false)},
        {"VorennaProject/FX/Particles/Fire01.dds", MakeTexture(32, 32, 0xE0FF6020, false)},
        {"VorennaProject/FX/Particles/Flash01.dds", MakeTexture(32, 32, 0xF0FFF0C0, false)},
        {"VorennaProject/FX/Particles/Foam01.dds", MakeTexture(32, 32, 0xC0F0F8FF, false)},
        {"VorennaProject/FX/Particles/Smoke01.dds", MakeTexture(32, 32, 0x80505050, false)},
        {"VorennaProject/FX/Particles/Spark01.dds", MakeTexture(32, 32, 0xFFFFE060, false)},
        {"VorennaProject/FX/Particles/Splash01.dds", MakeTexture(32, 32, 0xB0C8DCF0, false)},
        // The mission's black curtain: a white texture its material colour makes black.
        {"fake", MakeTexture(4, 4, 0xFFFFFFFF, false)},
        {"Textures/Plane.dds", MakeTexture(64, 32, 0xFF5A6E3C, true)},
        // The aircraft's damage materials: intact and damaged colour and normal maps.
        {"Models/Planes/Textures/Plane_C.dds", MakeTexture(64, 32, 0xFF5A6E3C, true)},
        {"Models/Planes/Textures/Plane_N.dds", MakeTexture(32, 32, 0xFF8080FF, false)},
        {"Models/Planes/Textures/Plane_Damaged_C.dds", MakeTexture(64, 32, 0xFF3A2E1C, true)},
        {"Models/Planes/Textures/Plane_Damaged_N.dds", MakeTexture(32, 32, 0xFF7070F0, false)},
        // The nose, wing and cockpit art of the decal sets 00 and 01.
        {"X_Assets/Planes/Textures/DECALS/CockpitArt00.dds", MakeTexture(16, 16, 0xC0E0E0E0, false)},
        {"X_Assets/Planes/Textures/DECALS/CockpitArt01.dds", MakeTexture(16, 16, 0xC0E04040, false)},
        {"X_Assets/Planes/Textures/DECALS/NoseArt00.dds", MakeTexture(16, 16, 0xC0F0D040, false)},
        {"X_Assets/Planes/Textures/DECALS/NoseArt01.dds", MakeTexture(16, 16, 0xC04060F0, false)},
        {"X_Assets/Planes/Textures/DECALS/WingArt00.dds", MakeTexture(16, 16, 0xC0FFFFFF, false)},
        {"X_Assets/Planes/Textures/DECALS/WingArt01.dds", MakeTexture(16, 16, 0xC0202020, false)},
        {"Textures/PlaneDetail.dds", MakeTexture(32, 32, 0xFF202020, false)},
        {"Textures/PlaneWings.dds", MakeTexture(64, 16, 0xFF4B5A32, true)},
        {"Textures/Propeller.dds", MakeTexture(16, 16, 0xFF303030, false)},
        {"Textures/Hangar.dds", MakeTexture(32, 32, 0xFF8C7B64, true)},
        {"Textures/HangarRoof.dds", MakeTexture(32, 32, 0xFF6E6E6E, true)},
        {"Textures/Cloud.dds", MakeTexture(32, 32, 0x80FFFFFF, false)},
        // The camera dust's lens dirt (16:9 and 4:3) and its sun flare.
        {"VorennaProject/FX/ScreenDirtTextures/screen_dirt_720p.dds", MakeTexture(64, 36, 0x40C0B090, false)},
        {"VorennaProject/FX/ScreenDirtTextures/screen_dirt_720p4.dds", MakeTexture(64, 48, 0x40C0B090, false)},
        {"VorennaProject/FX/lens_flare/SunFlare01.dds", MakeTexture(32, 32, 0xC0FFF0D0, false)},
        // The screen dirt: the rain drops' 8 x 8 atlas, the dust, the oil drops' atlas and the
        // mosquito.
        {"VorennaProject/FX/Dirt/rain_drops.dds", MakeTexture(128, 128, 0x60D0E0FF, false)},
        {"VorennaProject/FX/Dirt/dust.dds", MakeTexture(128, 64, 0x80A08060, false)},
        {"VorennaProject/FX/Dirt/oil_drops.dds", MakeTexture(128, 128, 0xC0201810, false)},
        {"VorennaProject/FX/Dirt/komar.dds", MakeTexture(16, 16, 0xFF101010, false)},
        // The two bomb craters and their texture; the sample terrain's ground under the key
        // "Terrain00", which the craters are laid on (flat at the terrain's height, 10).
        {"VorennaProject/FX/Craters/Crater01.MODEL",
         VisModelFile::Write(Crater("VorennaProject/FX/Craters/Textures/Crater_D.dds", 6.0f, 1.5f))},
        {"VorennaProject/FX/Craters/Crater02.MODEL",
         VisModelFile::Write(Crater("VorennaProject/FX/Craters/Textures/Crater_D.dds", 9.0f, 2.5f))},
        {"VorennaProject/FX/Craters/Textures/Crater_D.dds", MakeTexture(32, 32, 0xFF403426, false)},
        {"VorennaProject/Terrain/Britain_MS_01/Terrain00.MODEL",
         VisModelFile::Write(FlatGround("VorennaProject/Terrain/Britain_MS_01/Terrain00_D.dds", 6000.0f, 10.0f, 16))},
        {"VorennaProject/Terrain/Britain_MS_01/Terrain00_D.dds", MakeTexture(16, 16, 0xFF4A6A32, false)},
        // The vapour and wing-tip trails' smoke.
        {"VorennaProject/FX/WingSmoke/WingSmoke_D_1.dds", MakeTexture(32, 32, 0xC0FFFFFF, false)},
        // The cloud layers' particle models, their texture and the fog layers' masks.
        {"VorennaProject/Models/Clouds/CubeCloud01_LOD_00.MODEL", VisModelFile::Write(CloudParticle(0))},
        {"VorennaProject/Models/Clouds/CubeCloud01_LOD_01.MODEL", VisModelFile::Write(CloudParticle(1))},
        {"VorennaProject/Models/Clouds/CubeCloud01_LOD_02.MODEL", VisModelFile::Write(CloudParticle(2))},
        {"VorennaProject/Models/Clouds/Textures/CubeCloud01.dds", MakeTexture(16, 16, 0xC0F8F8FF, false)},
        {"VorennaProject/Models/Clouds/Textures/Mask_Britain.dds", MakeGreyTexture(64, 64, BritainMaskValue)},
        {"VorennaProject/Models/Clouds/Textures/Mask_Britain_Low.dds", MakeGreyTexture(64, 64, BritainLowMaskValue)},
        // The weather: the rain's model and texture, the speed dust's sheets and their two
        // textures, the moon and the ten sprites of the sun's lens flare (sizes 16 to 64).
        {"X_Assets/Rain/RainModel02.MODEL", VisModelFile::Write(WeatherBox("Rain", "X_Assets/Rain/Textures/Rain01.dds", 30.0f, 50.0f))},
        {"X_Assets/Rain/RainModel01.MODEL",
         VisModelFile::Write(WeatherBox("Dust", "X_Assets/Rain/Textures/DustStreaks01.dds", 20.0f, 20.0f))},
        {"X_Assets/Rain/Textures/Rain01.dds", MakeTexture(32, 64, 0x60C0C8D0, false)},
        {"X_Assets/Rain/Textures/DustStreaks01.dds", MakeTexture(32, 32, 0x40D0C8B0, false)},
        {"X_Assets/Rain/Textures/DustStreaks02.dds", MakeTexture(32, 32, 0x30B0A890, false)},
        {"VorennaProject/Models/Sky/NewCubeMaps/Moon.dds", MakeTexture(64, 64, 0xFFE8E8DC, false)},
        {"VorennaProject/FX/lens_flare/l01.dds", MakeTexture(64, 64, 0xFFFFF0C0, false)},
        {"VorennaProject/FX/lens_flare/l02.dds", MakeTexture(32, 32, 0xFFFFE0A0, false)},
        {"VorennaProject/FX/lens_flare/l03.dds", MakeTexture(16, 16, 0xFFC0FFC0, false)},
        {"VorennaProject/FX/lens_flare/l04.dds", MakeTexture(32, 16, 0xFFC0C0FF, false)},
        {"VorennaProject/FX/lens_flare/l05.dds", MakeTexture(16, 16, 0xFFFFC0C0, false)},
        {"VorennaProject/FX/lens_flare/l06.dds", MakeTexture(32, 32, 0xFFE0E0FF, false)},
        {"VorennaProject/FX/lens_flare/l07.dds", MakeTexture(16, 32, 0xFFFFFFC0, false)},
        {"VorennaProject/FX/lens_flare/l08.dds", MakeTexture(64, 32, 0xFFC0E0FF, false)},
        {"VorennaProject/FX/lens_flare/l09.dds", MakeTexture(32, 32, 0xFFFFD0E0, false)},
        {"VorennaProject/FX/lens_flare/l10.dds", MakeTexture(64, 64, 0xFFD0FFD0, false)},
        // The storage icon that turns in a corner while the profile is written.
        {"Orvex/smiglo01.dds", MakeTexture(32, 32, 0xE0F0D060, false)},
        // The company-logo scene's pictures: the engine's logo, the game's two and the rating.
        {"Orvex/Texture_LogoPellmark.dds", MakeTexture(64, 32, 0xFFC8C8C8, false)},
        {"VorennaProject/UI/Loading/Logos/Logos_720p_01.dds", MakeTexture(64, 32, 0xFF8CA0B4, false)},
        {"VorennaProject/UI/Loading/Logos/Logos_720p_02_windows.dds", MakeTexture(64, 32, 0xFFB4A08C, false)},
        {"VorennaProject/UI/Loading/Logos/esrb_logo.dds", MakeTexture(32, 32, 0xFFFFFFFF, false)},
    };
    // Moved, not copied, since the contents are byte blocks that would otherwise exist twice for a
    // while.
    for (SFile& file : rest)
        files.push_back(std::move(file));
    // The interface's fonts and pictures are kept in a method of their own and come last.
    for (SFile& file : HudFiles())
        files.push_back(std::move(file));
    return files;
}

// Lists the code points in the order in which their glyphs fill the page: 95 ASCII characters, 2
// punctuation marks and 191 kana, together 288. The count decides the page's height, so a longer
// list can need a larger texture in HudFiles.
std::vector<uint32_t> SampleModels::JapaneseFontCharacters()
{
    std::vector<uint32_t> codes;
    // From the space to the tilde; 127 is a control character and is left out.
    for (uint32_t c = 32; c < 127; ++c)
        codes.push_back(c);
    // The kana: hiragana, katakana and their marks (U+3041 to U+30FF), and the ideographic
    // full stop and comma.
    codes.push_back(0x3001);
    codes.push_back(0x3002);
    for (uint32_t c = 0x3041; c <= 0x30FF; ++c)
        codes.push_back(c);
    return codes;
}

// Writes the text that describes a font: a few header lines, then one line per character with its
// place on the page. It makes no picture; the caller has to supply a page with the name sPage and
// the size worked out here.
SampleModels::SFile SampleModels::MakeFontFile(const std::string& sName, const char* szFace, int32_t iSize,
                                               const std::string& sPage, const std::vector<uint32_t>& codes)
{
    // Glyphs of GLYPH x GLYPH texels in rows of COLUMNS, each advancing by its width.
    constexpr int32_t GLYPH = 16;
    constexpr int32_t COLUMNS = 16;
    // Rounds up, so a partly filled last row counts: 191 characters need (191 + 15) / 16 = 12
    // rows.
    const int32_t iRows = static_cast<int32_t>((codes.size() + COLUMNS - 1) / COLUMNS);
    // Doubles until the rows fit, so the height is a power of two. 18 rows need 288 texels and get
    // 512; 12 rows need 192 and get 256. An empty list stays at 16.
    int32_t iHeight = 16;
    while (iHeight < iRows * GLYPH)
        iHeight *= 2;
    std::string sText = "info face=\"" + std::string(szFace) + "\" size=" + std::to_string(iSize) + " spacing=0,0\n";
    // The base line lies at four fifths of the size, in whole numbers: size 26 gives 104 / 5 = 20.
    // scaleW and scaleH must be the page's true size, as a reader divides the texel positions by
    // them.
    sText += "common lineHeight=" + std::to_string(iSize) + " base=" + std::to_string(iSize * 4 / 5) +
             " scaleW=" + std::to_string(COLUMNS * GLYPH) + " scaleH=" + std::to_string(iHeight) + " pages=1\n";
    sText += "page id=0 file=\"" + sPage + "\"\n";
    // Has to equal the number of char lines that follow; both come from the same list.
    sText += "chars count=" + std::to_string(codes.size()) + "\n";
    for (size_t i = 0; i < codes.size(); ++i)
    {
        // The place follows from the position in the list and not from the character's code: entry
        // 17 is in column 1 of row 1, at x 16 and y 16.
        const int32_t iX = static_cast<int32_t>(i % COLUMNS) * GLYPH;
        const int32_t iY = static_cast<int32_t>(i / COLUMNS) * GLYPH;
        // The rectangle cut from a cell is 8 wide and 16 high, while the pen moves on by the whole
        // 16.
        sText += "char id=" + std::to_string(codes[i]) + " x=" + std::to_string(iX) + " y=" + std::to_string(iY) +
                 " width=" + std::to_string(GLYPH / 2) + " height=" + std::to_string(GLYPH) +
                 " xoffset=0 yoffset=0 xadvance=" + std::to_string(GLYPH) + " page=0\n";
    }
    return {sName, std::vector<uint8_t>(sText.begin(), sText.end())};
}

// Gathers the files below the interface folder, fonts first and then the pictures of a table, and
// one weapon picture that lies elsewhere.
std::vector<SampleModels::SFile> SampleModels::HudFiles()
{
    const std::string sUI = "VorennaProject/UI/";
    std::vector<SFile> files;
    // The fonts of slots 1 and 2 with their glyph pages (slot 0's font is a data file).
    const std::vector<uint32_t> japanese = JapaneseFontCharacters();
    // Skips 127 to 159, which hold control characters and have no glyph. 95 and 96 characters
    // remain, 191 together.
    std::vector<uint32_t> latin;
    for (uint32_t c = 32; c < 256; ++c)
        if (c < 127 || c >= 160)
            latin.push_back(c);
    // The page is given without a folder, as it lies beside the font file.
    files.push_back(MakeFontFile(sUI + "Fonts/japonski.fnt", "Japonski", 26, "japonski_0.dds", japanese));
    // 256 by 512 is what MakeFontFile works out for 288 characters. A longer list that passes 512
    // texels needs a higher page here too.
    files.push_back({sUI + "Fonts/japonski_0.dds", MakeTexture(256, 512, 0xFFFFFFFF, false)});
    files.push_back(MakeFontFile(sUI + "Fonts/Meyrio_22.fnt", "Meyrio", 22, "Meyrio_22_0.dds", latin));
    // 256 by 256 again follows from the character count, here 191.
    files.push_back({sUI + "Fonts/Meyrio_22_0.dds", MakeTexture(256, 256, 0xFFFFFFFF, false)});
    // The HUD atlases, with the cell layouts the components cut them by.
    struct SAtlas
    {
        // Relative to the interface folder, which the loop puts in front.
        const char* m_szName;
        int32_t m_iWidth;
        int32_t m_iHeight;
        uint32_t m_uColour;
    };
    // The sizes matter more than the pictures, since cells are cut by dividing them: the 320 by
    // 256 words in 5 by 8 are 64 by 32 each, and the 320 high digits in 10 cells are 32 each. A
    // new size has to keep the cell count in mind.
    static const SAtlas ATLASES[] = {
        {"Crosshair/crosshairs_HD.dds", 256, 64, 0xE0FFFFFF},     // 4 cells side by side; cell 3 the heat
        {"Crosshair/hud_ace_mode_bar.dds", 256, 32, 0xE0FFD040},  // 2 halves
        {"Hud/bomb_indicator.dds", 64, 64, 0xC0FF4040},
        {"Markers/markers_HD.dds", 1920, 192, 0xE0FFFFFF},        // cells of 96 x 192 in row 0
        {"NewHUD/hud_bar.dds", 128, 16, 0xE040C040},
        {"NewHUD/hud_bar_frame.dds", 128, 16, 0xE0FFFFFF},
        {"NewHUD/hud_bar_frame_enemy.dds", 128, 16, 0xE0FF4040},
        {"NewHUD/kill_icons_single_cross.dds", 32, 32, 0xE0FFFFFF},
        {"NewHUD/kill_splash.dds", 64, 256, 0xE0FFE080},          // 4 rows
        {"NewHUD/killed_icons.dds", 64, 256, 0xE0FFFFFF},         // 4 rows
        {"NewHUD/killed_icons_light.dds", 64, 256, 0xE0FFFFC0},   // 4 rows
        {"NewHUD/ps3move_icon.dds", 64, 64, 0xE0FFFFFF},
        {"NewHUD/mph.dds", 64, 32, 0xE0FFFFFF},
        {"NewHUD/score_languages_text.dds", 320, 256, 0xE0FFFFFF}, // 5 x 8 words
        {"NewHUD/score_numbers.dds", 32, 320, 0xE0FFFFFF},        // 10 cells stacked
        {"NewHUD/score_numbers_bright.dds", 32, 320, 0xFFFFFFC0},  // 10 cells stacked
        {"NewHUD/X.dds", 32, 32, 0xE0FFFFFF},
        {"NewHUD/score_star.dds", 32, 32, 0xE0FFD040},
        {"NewHUD/score_star_base.dds", 32, 32, 0xE0808080},
        {"NewHUD/score_star_light.dds", 32, 32, 0xE0FFFFC0},
        {"NewHUD/Speedmeter_bar.dds", 128, 128, 0xE040C0FF},
        {"NewHUD/Speedmeter_bar_back.dds", 128, 128, 0x80404040},
        {"NewHUD/Speedmeter_base.dds", 128, 128, 0xC0202020},
        {"NewHUD/HealthBar/HealthBar_Base.dds", 128, 128, 0xC0202020},
        {"NewHUD/HealthBar/HealthBar_Ring.dds", 128, 128, 0xE040C040},
        {"NewHUD/HealthBar/HealthBar_Plane.dds", 64, 64, 0xE0FFFFFF},
        {"NewHUD/Weapons/bombs.dds", 128, 64, 0xE0FFFFFF},        // 2 halves
        {"NewHUD/Weapons/rockets.dds", 128, 64, 0xE0FFFFFF},      // 2 halves
        {"NewHUD/Weapons/torpedos.dds", 128, 64, 0xE0FFFFFF},     // 2 halves
        {"Damage/df_01.dds", 256, 256, 0x80A00000},               // corners; their width sets the ring's ends
        {"Damage/df_02.dds", 256, 256, 0x80A00000},
        {"Damage/df_03.dds", 256, 128, 0x80A00000},               // edges, lying along the top edge
        {"Damage/df_04.dds", 256, 128, 0x80A00000},               // (turned for the others); their
        {"Damage/df_05.dds", 256, 128, 0x80A00000},               // height sets the inset
        {"Damage/df_06.dds", 256, 128, 0x80A00000},
        {"Damage/df_07.dds", 256, 128, 0x80A00000},
        {"Damage/damage_arrow.dds", 32, 32, 0xE0FF2020},
        {"Loading/Skip_cutscene/skip_cutscene_logo.dds", 64, 64, 0xE0FFFFFF},
        {"Loading/Loading/loading_01.dds", 128, 64, 0xFF404850},
        {"Loading/Loading/loading_03.dds", 128, 64, 0xFF504840},
        {"Loading/Loading/loading_04.dds", 128, 64, 0xFF485040},
        {"Loading/Loading/loading_logo.dds", 64, 32, 0xFFC8C8C8},
        {"Loading/Loading/loading_frame.dds", 128, 64, 0x80FFFFFF},
        {"Loading/Loading/Texture_LoadingRing01.dds", 64, 64, 0xE0FFFFFF}, // the propeller
        {"Loading/Loading/Texture_LoadingRing02.dds", 64, 64, 0x80000000}, // its shadow
        {"Error/TextureErrorScreenLogo.dds", 128, 64, 0xFFC02020},
        {"Menu2D/celownik.dds", 32, 32, 0xE0FFFFFF}, // the error screens' pointer
    };
    for (const SAtlas& atlas : ATLASES)
        files.push_back({sUI + atlas.m_szName, MakeTexture(atlas.m_iWidth, atlas.m_iHeight, atlas.m_uColour, false)});
    // Outside the interface folder, so it cannot go through the table and is added with its full
    // name.
    files.push_back({"VorennaProject/Models/Vehicles/Air/Textures/AirplaneWeapons01_D.dds", MakeTexture(32, 32, 0xFF3C4632, false)});
    return files;
}

// Writes each file under a temporary name and then renames it, so a file under its final name is
// complete. It stops at the first failure: sError gets that file's path, and the files before it
// stay. On success sError is left as it was.
bool SampleModels::WriteAll(const std::string& sFolder, std::string& sError)
{
    namespace fs = std::filesystem;
    for (const SFile& file : AllFiles())
    {
        const fs::path path = fs::path(sFolder) / file.m_sName;
        std::error_code error;
        // The result is not looked at here. If the folder is missing, opening the stream fails and
        // the check below reports it.
        fs::create_directories(path.parent_path(), error);
        // In the same folder as the target, so that the rename stays on one volume. The ending is
        // added to the full name, as in Hangar.model.temp.
        const fs::path temporary = path.string() + ".temp";
        {
            // The block around the stream closes the file before the rename; Windows would refuse
            // to rename it while it is open.
            std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
            stream.write(reinterpret_cast<const char*>(file.m_Bytes.data()), static_cast<std::streamsize>(file.m_Bytes.size()));
            // Pushes the buffered bytes out, so that a full disk shows in the check that follows
            // and not unseen in the destructor. The one check covers opening, writing and
            // flushing.
            stream.flush();
            if (!stream)
            {
                sError = path.string();
                fs::remove(temporary, error);
                return false;
            }
        }
        // Replaces an older file of that name, so the program can be run again on the same folder.
        // The call clears the error code when it succeeds, so nothing is left over from creating
        // the folder.
        fs::rename(temporary, path, error);
        if (error)
        {
            sError = path.string();
            return false;
        }
    }
    return true;
}
