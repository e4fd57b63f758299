#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"

CTrophySystem::CTrophySystem() = default;

CTrophySystem::~CTrophySystem() = default;

void CTrophySystem::Update(float) {}
