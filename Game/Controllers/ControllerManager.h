// The manager of a player's plane controllers: which kind of device drives the plane and in
// which steering scheme. For now its two enumerations, which the profile keeps per player and
// the input adapter follows; the manager itself comes with the manual plane controllers.
#pragma once

#include <cstdint>

class CControllerManager
{
public:
    // The kind of device that drives a player's plane.
    enum EManualControllerType : int32_t
    {
        EMCT_PAD = 0,
        EMCT_JOYSTICK = 1,
        EMCT_OTHER = 2,          // motion controllers
        EMCT_KEYBOARD = 3,
        EMCT_KEYBOARD_MOUSE = 4,
        EMCT_NONE = 5,
    };

    // The steering scheme of a player's plane.
    enum EManualControllerMode : int32_t
    {
        EMCM_ARCADE = 0,
        EMCM_SIMULATION = 1,
        EMCM_POINTER = 2,
        EMCM_NONE = 3,
    };
};
