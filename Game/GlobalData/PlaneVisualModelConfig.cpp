/*
 * Turns the type name of a particle group into its index by a linear search through a name table.
 */
#include "Game/GlobalData/PlaneVisualModelConfig.h"

namespace
{
// A name's position is the value returned, so the order must follow EPlaneParticleGroup.
const char* const PLANE_PARTICLE_GROUP_NAMES[EPPG_COUNT] = {
    "HITLAND",    "HITWATER",   "SMOKEPART",           "SMOKESURFACE", "DESTROYEDPART",
    "DESTROYEDSURFACE", "SUSPENSION", "MACHINEGUN", "MACHINEGUNBULLETHIT", "ENGINESMOKE",
    "AIREXPLOSION", "AFTERBURNER_SMOKE", "AFTERBOOST_SMOKE",
};
} // namespace

int32_t GetPlaneParticleGroup(const char* szType)
{
    if (!szType)
        return EPPG_COUNT;
    const OrvexString sType(szType);
    for (int32_t i = 0; i < EPPG_COUNT; ++i)
        if (sType.EqualsNoCase(PLANE_PARTICLE_GROUP_NAMES[i]))
            return i;
    return EPPG_COUNT;
}
