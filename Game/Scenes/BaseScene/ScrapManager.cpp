#include "Game/Scenes/BaseScene/ScrapManager.h"

#include <new>

// The debris itself comes with the wreckage effects; this one keeps none.
class CScrapManagerImpl_Empty : public IScrapManager_ImplInterface
{
public:
    void Update(float /*fDt*/) override {}
};

IScrapManager_ImplInterface* CreateScrapManagerImpl()
{
    return new (std::nothrow) CScrapManagerImpl_Empty();
}
