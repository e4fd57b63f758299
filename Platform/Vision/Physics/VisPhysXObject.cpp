/*
 * Ties one physics actor to one owner object: creating it stores the owner's tagged address in the
 * actor, and releasing it reaches the scene only while that scene still belongs to the module
 * instance.
 */
#include "Platform/Vision/Physics/VisPhysXObject.h"

#include "Platform/PhysX/NxScene.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisError.h"

vPhysXObject::~vPhysXObject() { ReleaseActor(); }

bool vPhysXObject::CreateActor(NxScene* pScene, NxActorDesc desc)
{
    // Released first, so a failed call leaves the object without an actor.
    ReleaseActor();
    if (!pScene)
        return false;
    desc.userData = vPhysXTagUserData(this, m_uTag);
    m_pActor = pScene->createActor(desc);
    if (!m_pActor)
    {
        Vision::Error.Warning("vPhysXObject::CreateActor: %s", pScene->GetLastError().c_str());
        return false;
    }
    m_pScene = pScene;
    return true;
}

bool vPhysXObject::IsSceneAlive() const
{
    // Compares addresses only and does not dereference m_pScene, which may point to a destroyed
    // scene.
    const vPhysXModule* pModule = vPhysXModule::GetInstance();
    return m_pScene && pModule && pModule->GetPhysXScene() == m_pScene;
}

NxActor* vPhysXObject::GetActor() const { return m_pActor && IsSceneAlive() ? m_pActor : nullptr; }

void vPhysXObject::ReleaseActor()
{
    // The module's scene may be gone already (a module uninstalled before its objects).
    if (m_pActor && IsSceneAlive())
        m_pScene->releaseActor(*m_pActor);
    m_pActor = nullptr;
    m_pScene = nullptr;
}
