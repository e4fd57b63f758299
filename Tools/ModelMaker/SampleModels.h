// The sample models and textures of the data set and the tests, made by code so that every
// field is known: a plane (three surfaces, one with a second texture, a skeleton whose two
// flap bones share a name, three sequences of which two share a name, a collision box), a
// hangar static mesh (two surfaces, two submeshes), a cloud quad drawn many times over, a
// ground vehicle (intact, low detail, wreck with a burnt texture), a landing ship with its
// collision model, the race points' circles, the
// paratrooper's body and parachute, the cloud layers' particle models in three levels of detail
// and their density masks.
// Textures are small uncompressed DDS files.
#pragma once

#include "Platform/Vision/Resources/VisModelFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SampleModels
{
// The files the set holds, by name inside the data folder.
struct SFile
{
    std::string m_sName;
    std::vector<uint8_t> m_Bytes;
};

VisModelData_t Plane();
// The model with every surface drawn with the effect (of the game's shader libraries).
VisModelData_t Lit(VisModelData_t model, const char* szEffect);
VisModelData_t Hangar();
// A ground vehicle's box with the body texture given (plain or burnt) and a muzzle surface.
VisModelData_t Truck(const char* szBodyTexture, float fHeight);
// A train carriage: a box fLength long (along x, centred), 3 wide and fHeight high on its
// floor, of one body surface with the texture given.
VisModelData_t Carriage(const char* szBodyTexture, float fLength, float fHeight);
// A barrage balloon: the envelope (surface 0, its texture swapped on the wreck) above a small
// basket, 12 long, 6 wide, 8 high, its origin at the basket's floor.
VisModelData_t Balloon(const char* szEnvelopeTexture);
// A landing ship: the hull (surface 0, its texture burnt on the wreck) 100 long and 15 wide
// from 3 below the waterline to 5 above it, the bridge aft up to fBridgeHeight; the origin at
// the waterline amidships, the bow along +x.
VisModelData_t Ship(const char* szHullTexture, float fBridgeHeight);
// The landing ship's collision model: one box round hull and bridge, as its collision mesh.
VisModelData_t ShipCollision();
// A turret's part, by part: 0 the base (a flat ring 2 across), 1 the body turning on it (a
// box 1.2 across and 0.6 high), 2 the gun (a barrel fLength long along +x, surface 0, with its
// muzzle at the far end, surface 1, whose texture a shot's flash swaps).
VisModelData_t TurretPart(int iPart, const char* szTexture, float fLength);
// A round in flight: a streak of that length and width behind its tip, which is at the origin.
VisModelData_t Bullet(const char* szTexture, float fLength, float fWidth);
// A race point's flat landing circle with its texture.
VisModelData_t LandingCircle(const char* szTexture);
VisModelData_t Cloud();
// One box with one surface of that texture, bounded by the box (a sky model, a test's model).
VisModelData_t Box(const char* szSurface, const char* szTexture, float fX0, float fY0, float fZ0, float fX1, float fY1,
                   float fZ1);
// The parachuting pilot: a skinned body whose sequences 1, 2, 3, 5, 7 and 9 the paratrooper
// plays, and its parachute, whose sequences 1 (opening) and 2 (landing) are the canopy's vertex
// animations.
VisModelData_t Jumper();
VisModelData_t Parachute();

// The weather's box about the camera, open to nothing: every face shows the texture from
// inside and out (the rain's model and the speed dust's sheets), fHalf across and fHalfHeight up.
VisModelData_t WeatherBox(const char* szSurface, const char* szTexture, float fHalf, float fHalfHeight);

// A bomb crater: a round bowl fRadius across its rim and fDepth deep at its centre, of 16
// sectors, its rim at z 0 and a little raised lip; one surface "Crater" of that texture.
VisModelData_t Crater(const char* szTexture, float fRadius, float fDepth);
// Flat ground: a square of fHalf on each side of the origin at height fHeight, in iCells x
// iCells cells of two triangles each, one surface "Ground" (the ground crater placement traces).
VisModelData_t FlatGround(const char* szTexture, float fHalf, float fHeight, int iCells);

// A cloud particle of the cloud layers, by level of detail: 0 a cube of 12 triangles, 1 three
// crossed quads, 2 one quad; each 2 units across, textured with the cloud particle texture.
VisModelData_t CloudParticle(int iLevel);

// An 8-bit luminance DDS texture of that size (no mip levels), texel (x, y) of the function's
// value: the density masks of the fog layers.
std::vector<uint8_t> MakeGreyTexture(int32_t iWidth, int32_t iHeight, uint8_t (*pfnValue)(int32_t x, int32_t y));

// An uncompressed 32-bit DDS texture of that size, filled with a pattern of the colour
// (0xAARRGGBB), with a full chain of mip levels when bMipLevels is set.
std::vector<uint8_t> MakeTexture(int32_t iWidth, int32_t iHeight, uint32_t uColour, bool bMipLevels);

// The sample aircraft's visual models, in plane space (x forward, y left, z up) with the origin
// at the plane's ground contact, so that every box stands above z 0: visual part 0 .. 6 (the
// fuselage, left tip, left wing, right wing, right tip, tail and canopy, each one box), the whole
// aircraft made of all seven (the very high and high models) or of one box (the low model, 0.2
// to 2.2 high), and the propeller: blurred (blade surfaces "00", "01", "02" and its "Hub") and
// disc. The detailed models draw the damage materials "Fuselage", "LeftWing", "RightWing" and
// "Tail" with "PlayerPlane2" (the intact maps Models/Planes/Textures/Plane_C.dds and _N.dds in
// the parameter string), the "Canopy" plainly and the art surfaces "cockpitart", "noseart"
// (on the fuselage) and "wingart" (on the left wing) with "PlayerPlaneDecal"; their skeletons
// carry "Rudder" and "Elevator" (the tail), "AileronLeft" and "GearLeft" (the left wing),
// "AileronRight" and "GearRight" (the right wing) under a "Root" (a part without any of them has
// no skeleton).
VisModelData_t PlanePart(int iPart);
VisModelData_t PlaneWhole();
VisModelData_t PlaneLow();
VisModelData_t PropellerBlurred();
VisModelData_t PropellerDisc();
// The models every sample aircraft type names: "Models/Planes/<type>/<type>_VeryHigh.model",
// ... and the low one "Models/Planes/<type>_Low.model".
std::vector<SFile> PlaneModelFiles(const char* szType);

// A bitmap font description in the engine's text format: one glyph of 8 x 16 texels (advance
// 16) per code point, in rows of 16 cells of 16 x 16 on the one glyph page named.
SFile MakeFontFile(const std::string& sName, const char* szFace, int32_t iSize, const std::string& sPage,
                   const std::vector<uint32_t>& codes);
// The code points of the Japanese font: printable ASCII, the kana and the ideographic comma and
// full stop.
std::vector<uint32_t> JapaneseFontCharacters();
// The HUD's data: the fonts of slots 1 and 2 ("VorennaProject/UI/Fonts/japonski.fnt",
// ".../Meyrio_22.fnt") with their glyph pages, and the HUD atlases of the common-texture list
// with the cell layouts the components cut them by.
std::vector<SFile> HudFiles();

// Every model and texture of the set: "Models/Plane.model", "Textures/Plane.dds", ..., with
// the aircraft's damage maps and the art of the decal sets 00 and 01
// ("X_Assets/Planes/Textures/DECALS/NoseArt00.dds", ...).
std::vector<SFile> AllFiles();
// Writes them below the folder; false (with the file in sError) when one cannot be written.
bool WriteAll(const std::string& sFolder, std::string& sError);
} // namespace SampleModels
