// The interface of a controller manager (a plane's or a turret's): who holds the controls,
// which kind of device drives them and in which steering scheme, for which player. Its two
// enumerations are what the profile keeps per player and the input adapter follows.
#pragma once

#include "Game/Controllers/Controller.h"

#include <cstdint>

class CControllerManager : public IController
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

    void Update(float fDeltaTime) override = 0;
    virtual void SetControlOwner(int32_t iOwner) = 0;
    virtual int32_t GetControlOwner() const = 0;
    virtual void SetManualControllerMode(int32_t iMode) = 0;
    virtual int32_t GetManualControllerMode() const = 0;
    virtual void SetManualControllerType(int32_t iType) = 0;
    virtual int32_t GetManualControllerType() const = 0;
    virtual void SetPlayer(int32_t iPlayer) = 0;
    virtual int32_t GetPlayer() const = 0;
};
