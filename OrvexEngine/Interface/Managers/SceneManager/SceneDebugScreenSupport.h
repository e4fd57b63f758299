// What the scene debug screens share: the reference size of the render manager's first screen
// viewport (0 x 0 while there is none) and the debug font.
#pragma once

#include "OrvexEngine/Interface/Math/Vector2f.h"

class CFont;

namespace SceneDebugScreens
{
// The font every debug screen writes with.
constexpr const char* FONT_FILE = "Arial.fnt";

OrvexVector2f GetReferenceSize();
// A font loaded from FONT_FILE (a failed load is reported by the font and draws nothing).
CFont* LoadFont();
} // namespace SceneDebugScreens
