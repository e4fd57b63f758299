// The physics module's table of shape proxies: one counted reference per proxy, found by name,
// replaced by name; the newest module is the instance while it lives.
#include "Platform/Vision/Physics/VisPhysXModule.h"

#include <gtest/gtest.h>

TEST(vPhysXModule, TheNewestModuleIsTheInstanceWhileItLives)
{
    EXPECT_EQ(vPhysXModule::GetInstance(), nullptr);
    {
        VSmartPtr<vPhysXModule> spModule = new vPhysXModule;
        EXPECT_EQ(vPhysXModule::GetInstance(), spModule.GetPtr());
    }
    EXPECT_EQ(vPhysXModule::GetInstance(), nullptr);
}

TEST(vPhysXModule, TheTableHoldsOneReferencePerProxyAndReplacesByName)
{
    const int iLive = vPhysXShapeProxy::GetLiveProxyCount();
    VSmartPtr<vPhysXModule> spModule = new vPhysXModule;
    VSmartPtr<vPhysXShapeProxy> spFirst = new vPhysXShapeProxy("Plane");
    spModule->AddShapeProxy(spFirst);
    EXPECT_EQ(spFirst->GetRefCount(), 2);
    spModule->AddShapeProxy(new vPhysXShapeProxy("Plane"));
    EXPECT_EQ(spModule->GetShapeProxyCount(), 1);
    EXPECT_EQ(spFirst->GetRefCount(), 1);
    EXPECT_NE(spModule->FindShapeProxy("Plane"), spFirst.GetPtr());
    EXPECT_EQ(spModule->GetShapeProxy(1), nullptr);
    EXPECT_EQ(spModule->FindShapeProxy("Ship"), nullptr);
    spModule->RemoveShapeProxy("Plane");
    EXPECT_EQ(spModule->GetShapeProxyCount(), 0);
    spFirst = nullptr;
    EXPECT_EQ(vPhysXShapeProxy::GetLiveProxyCount(), iLive);
}
