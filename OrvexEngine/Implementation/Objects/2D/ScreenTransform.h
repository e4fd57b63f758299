// Where the points of a 2D entity land on the screen being drawn: the entity's global matrix G
// read as the drawables read it, x' = G00 x - G10 y + G20 and y' = -G01 x + G11 y + G21 (a
// positive angle turns clockwise on the screen), then the reference units of the current screen
// viewport to its pixels: x' x scale x + half width, half height - y' x scale y.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"

struct SScreenViewport;

class CScreenTransform
{
public:
    // The engine object's current screen viewport, or null (no engine, no current screen).
    static const SScreenViewport* GetCurrentViewport();

    // Takes the matrix and the viewport.
    CScreenTransform(const OrvexMatrix3x3& mGlobal, const SScreenViewport& viewport);

    void Apply(float fX, float fY, float& fScreenX, float& fScreenY) const;

private:
    float m_fM[2][3]; // the two rows of the drawables' matrix
    float m_fHalfWidth;  // pixels
    float m_fHalfHeight;
    float m_fScaleX;     // pixels per reference unit
    float m_fScaleY;
};
