#include "OrvexEngine/Interface/Managers/RenderManager/Renderer.h"

void CRenderer::Render() {}
