/*
 * Forwards the manager's calls to the implementation object it owns, so users of the header need
 * not know that type. The one call that reshapes its arguments is SetWorldBox, which joins two
 * corners into a box.
 */
#include "OrvexEngine/Interface/Managers/Collisions/Collisions3DManager.h"

#include "OrvexEngine/Implementation/Managers/Collisions/Collisions3DManagerImpl.h"

// The implementation is built before m_pImpl and m_bEnabled are set, so its constructor must not
// use either through the pointer it receives.
CCollisions3DManager::CCollisions3DManager() : m_pImpl(new CCollisions3DManagerImpl(this)) {}

// Defined here because delete needs the complete type, which the header only forward-declares.
CCollisions3DManager::~CCollisions3DManager() { delete m_pImpl; }

void CCollisions3DManager::AddObject(CCollisionalObject3d* pObject) { m_pImpl->AddObject(pObject); }
void CCollisions3DManager::RemoveObject(CCollisionalObject3d* pObject) { m_pImpl->RemoveObject(pObject); }
void CCollisions3DManager::SetParameter(float fValue) { m_pImpl->SetParameter(fValue); }
void CCollisions3DManager::Update(float fDt) { m_pImpl->Update(fDt); }
int32_t CCollisions3DManager::GetObjectsCount() const { return m_pImpl->GetObjectsCount(); }
void CCollisions3DManager::Test(CCollisionalObject3d* pObject) { m_pImpl->Test(pObject); }
void CCollisions3DManager::SetDebugDraw(bool bDebugDraw) { m_pImpl->SetDebugDraw(bDebugDraw); }
bool CCollisions3DManager::GetDebugDraw() const { return m_pImpl->GetDebugDraw(); }
void CCollisions3DManager::Clear() { m_pImpl->Clear(); }
void CCollisions3DManager::SetWorldBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax)
{
    m_pImpl->SetRootBox(OrvexAabb3d(vMin, vMax));
}
const OrvexAabb3d& CCollisions3DManager::GetWorldBox() const { return m_pImpl->GetRootBox(); }
void CCollisions3DManager::ResetTree() { m_pImpl->ResetTree(); }
void CCollisions3DManager::ReleaseTree() { m_pImpl->ReleaseTree(); }
