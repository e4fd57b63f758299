#include "Platform/Vision/Scene/VisBaseEntity.h"

#include <cstddef>
#include <vector>

namespace
{
std::vector<VisBaseEntity_cl*>& Entities()
{
    // Never destroyed: entities owned by static objects may go at exit.
    static std::vector<VisBaseEntity_cl*>* s_pEntities = new std::vector<VisBaseEntity_cl*>;
    return *s_pEntities;
}
} // namespace

VisBaseEntity_cl::VisBaseEntity_cl()
{
    m_iSceneIndex = static_cast<int>(Entities().size());
    Entities().push_back(this);
}

VisBaseEntity_cl::~VisBaseEntity_cl()
{
    // The last entity takes the freed place.
    std::vector<VisBaseEntity_cl*>& entities = Entities();
    VisBaseEntity_cl* pLast = entities.back();
    entities[static_cast<size_t>(m_iSceneIndex)] = pLast;
    pLast->m_iSceneIndex = m_iSceneIndex;
    entities.pop_back();
}

int VisBaseEntity_cl::GetEntityCount() { return static_cast<int>(Entities().size()); }

VisBaseEntity_cl* VisBaseEntity_cl::GetEntity(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetEntityCount())
        return nullptr;
    return Entities()[static_cast<size_t>(iIndex)];
}
