#include "OrvexEngine/Interface/Managers/SaveManager/SaveManager.h"

CSaveManager::CSaveManager() = default;

CSaveManager::~CSaveManager() = default;
