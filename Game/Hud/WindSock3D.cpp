#include "Game/Hud/WindSock3D.h"

// The engine entity's flag byte is its always-in-foreground switch.
CWindSock3D::CWindSock3D() { SetEngineEntityFlag(true); }

bool CWindSock3D::IsAlwaysInForeground() const { return GetEngineEntityFlag(); }
