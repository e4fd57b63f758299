// The device base: a name and a context. Subscribers tell devices apart by the name
// ("GamePadWin32", "KeyboardWin32", "MouseWin32"). A concrete device owns its context and
// deletes it in its destructor.
#pragma once

#include "OrvexEngine/Interface/Input/InputDeviceContext.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

template <class TContext>
class TDevice
{
public:
    TDevice(const char* szName, TContext* pContext) : m_sName(szName), m_pContext(pContext) {}
    TDevice(const TDevice&) = delete;
    TDevice& operator=(const TDevice&) = delete;

    virtual ~TDevice() = default;
    virtual void Update(float) {}

    const OrvexString& GetName() const { return m_sName; }
    TContext* GetContext() const { return m_pContext; }

protected:
    OrvexString m_sName;
    TContext* m_pContext;  // owned by the concrete device
};

// A device polled through its context.
class CInputDevice : public TDevice<IInputDeviceContext>
{
public:
    CInputDevice(const char* szName, IInputDeviceContext* pContext) : TDevice<IInputDeviceContext>(szName, pContext) {}

    // Reads the device: the context's ReadDeviceState.
    void Update(float fDt) override
    {
        if (m_pContext)
            m_pContext->ReadDeviceState(fDt);
    }
};
