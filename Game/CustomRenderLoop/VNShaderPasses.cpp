#include "Game/CustomRenderLoop/VNShaderPasses.h"

namespace
{
template <class T>
VTypedObject* NewVNShaderPass()
{
    return new T;
}
} // namespace

const VType* CBuildingVNShaderPass::GetClassTypeId()
{
    static const VType s_Type("CBuildingVNShaderPass", &NewVNShaderPass<CBuildingVNShaderPass>,
                              sizeof(CBuildingVNShaderPass), VCompiledShaderPass::GetClassTypeId(),
                              Vision::GetEngineModule());
    return &s_Type;
}

const VType* CCustomVNShaderPass::GetClassTypeId()
{
    static const VType s_Type("CCustomVNShaderPass", &NewVNShaderPass<CCustomVNShaderPass>, sizeof(CCustomVNShaderPass),
                              VCompiledShaderPass::GetClassTypeId(), Vision::GetEngineModule());
    return &s_Type;
}
