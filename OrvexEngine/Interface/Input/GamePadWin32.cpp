/*
 * Creates the pad's context for its engine pad index and deletes it with the pad.
 */
#include "OrvexEngine/Interface/Input/GamePadWin32.h"

#include "OrvexEngine/Implementation/Input/GamePadContextVisionImpl.h"

CGamePadWin32::CGamePadWin32(int32_t iPadIndex) : CGamePadX(DEVICE_NAME, new CGamePadWin32ContextVisionImpl(iPadIndex)) {}

CGamePadWin32::~CGamePadWin32()
{
    delete m_pContext;
    m_pContext = nullptr;
}
