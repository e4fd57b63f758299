#include "Platform/Vision/Input/Mouse.h"

namespace Vision
{
// Constant-initialised, so it is usable from any static initialiser.
VisMouse_cl Mouse;
}
