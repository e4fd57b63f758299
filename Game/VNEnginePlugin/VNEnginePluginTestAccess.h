// Hooks for tests of the game's engine plug-in; the game never calls them.
#pragma once

class VNEnginePluginTestAccess
{
public:
    // The iCreation-th creation of a container or the group tree (0 the next one) fails as
    // if there were no memory; -1 none.
    static void FailCreation(int iCreation);
};
