// The two shader-pass classes that feed the mission's lighting to the shaders of buildings and
// of the game's other custom-lit objects. The engine makes them by class name when a shader
// library's pass names one of them (they are registered with its type system when the game's
// engine plug-in starts); the game never makes them itself.
#pragma once

#include "Platform/Vision/Resources/VisMesh.h"

class CBuildingVNShaderPass : public VCompiledShaderPass
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
};

class CCustomVNShaderPass : public VCompiledShaderPass
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
};
