// The PC game pad device, "GamePadWin32", for one engine pad index. The pad connector creates
// it when the engine pad becomes active and deletes it right after its loss is announced.
#pragma once

#include "OrvexEngine/Interface/Input/GamePadX.h"

class CGamePadWin32 : public CGamePadX
{
public:
    static constexpr const char* DEVICE_NAME = "GamePadWin32";

    explicit CGamePadWin32(int32_t iPadIndex);
    ~CGamePadWin32() override;
};
