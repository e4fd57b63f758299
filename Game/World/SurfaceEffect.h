// Models whose one surface is shared by several objects of the world (the rain and the speed
// dust of every player screen) draw it with one effect, set up on the surface once; each object
// writes its own values into the effect's pass before it is drawn.
#pragma once

class VCompiledShaderPass;
class VisSurface_cl;

// The first pass of the named effect on the surface, setting the effect up (from the shader
// library) when the surface draws with another one. The pass carries a reference for the
// caller, who releases it; null when the effect cannot be made.
VCompiledShaderPass* UseSharedSurfaceEffect(VisSurface_cl* pSurface, const char* szShaderLibrary, const char* szEffectName);
