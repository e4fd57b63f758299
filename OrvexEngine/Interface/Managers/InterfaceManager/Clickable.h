// The base of everything a pointer can hit: forms, panels and every control. A clickable is a
// 2D entity (Objects/2D/Entity2D.h) with a size, an enabled flag, a filter of the pointer
// buttons that reach it and four button-event hooks. The interface manager
// (InterfaceManager/OrvexInterfaceManager.h) builds the events; which hook a widget fires for
// which event kind is the widget's own business: this base never fires them.
//
// Main thread. Each hook has its own lock, so a handler may be bound from another thread.
#pragma once

#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Objects/2D/Entity2D.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

class CClickable : public CEntity2D
{
public:
    // Event kinds of one pointer button in one frame.
    enum EButtonEvent : int32_t
    {
        BUTTON_EVENT_NONE = 0,
        BUTTON_EVENT_PRESSED = 1,
        BUTTON_EVENT_HELD = 2,
        BUTTON_EVENT_RELEASED = 3,
        // A release that also chooses (the list box takes its item).
        BUTTON_EVENT_ACTIVATED = 4,
    };

    // Which pointer buttons reach the element.
    enum EAcceptedButtons : int32_t
    {
        ACCEPT_FIRST_BUTTON = 0,
        ACCEPT_SECOND_BUTTON = 1,
        ACCEPT_FIRST_AND_SECOND_BUTTONS = 2,
    };

    // One event of one pointer button.
    struct SButtonEventInfo
    {
        int32_t m_iPointer = 0; // 0 to 3, the pointer source that produced it
        int32_t m_iButton = 0;  // 0 to 7 of that source
        int32_t m_iEvent = 0;   // an EButtonEvent
        float m_fX = 0.0f;      // pointer position minus the receiving form's global position
        float m_fY = 0.0f;
        bool m_bOver = false;   // the receiving form is the form under this pointer
        int32_t m_iId = 0;      // id of the hovered control
    };

    typedef TFunctorSingleOneArg<const SButtonEventInfo&> TButtonFunctor;

    // Enabled, unmarked, size (0, 0), first button only, hooks unbound.
    CClickable();
    // Releases the four hooks, each under its own lock.
    ~CClickable() override;

    virtual void HandleButtonEvent(const SButtonEventInfo& info) = 0;
    virtual OrvexVector2f GetSize() const;
    virtual void SetSize(const OrvexVector2f& vSize);
    virtual bool IsEnabled() const;
    // A second flag, stored and reported; nothing reads it.
    virtual bool IsMarked() const;
    virtual void SetEnabled(bool bEnabled);
    virtual void SetMarked(bool bMarked);
    // An EAcceptedButtons; other values let no button through.
    virtual void SetAcceptedButtons(int iAccepted);
    virtual int GetAcceptedButtons() const;
    virtual bool QueryEnabled() = 0;
    virtual bool QueryMarked() = 0;
    virtual void SetVisible(bool) {}
    virtual void SetPriority(int) {}

    // The hooks: pressed (kind 1), released (kinds 3 and 4), held (kind 2), and a fourth that
    // no widget fires.
    TButtonFunctor& GetPressedFunctor() { return m_PressedFunctor; }
    TButtonFunctor& GetReleasedFunctor() { return m_ReleasedFunctor; }
    TButtonFunctor& GetHeldFunctor() { return m_HeldFunctor; }
    TButtonFunctor& GetFourthFunctor() { return m_FourthFunctor; }

protected:
    bool m_bEnabled = true;
    bool m_bMarked = false;
    OrvexVector2f m_vSize;
    int32_t m_iAcceptedButtons = ACCEPT_FIRST_BUTTON;
    TButtonFunctor m_PressedFunctor;
    TButtonFunctor m_ReleasedFunctor;
    TButtonFunctor m_HeldFunctor;
    TButtonFunctor m_FourthFunctor;
};
