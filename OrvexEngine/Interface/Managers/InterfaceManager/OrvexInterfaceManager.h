// The interface manager: the registered forms (InterfaceManager/Form.h), up to four pointer
// sources (InterfaceManager/PointerSource.h) each with a cursor, the current form and the
// hovered control. Created by the engine object for the 2D reference space and updated once per
// frame on the main thread, after the collisions manager and before the scene manager: each
// pointer's position moves its cursor and hovers the controls of the form under it, and its
// button events go to that form. Forms, sources and cursors are not owned. Main thread; no
// lock.
#pragma once

#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CControl;
class CCursor;
class CForm;
class IPointerSource;

class COrvexInterfaceManager
{
public:
    static constexpr int POINTER_COUNT = 4;
    // Pointer buttons asked of a source every frame.
    static constexpr int POINTER_BUTTON_COUNT = 8;

    // iWidth x iHeight: the 2D reference size (640 x 456), stored only.
    COrvexInterfaceManager(int32_t iWidth, int32_t iHeight);
    // Frees the form list; forms, sources and cursors are left alone.
    ~COrvexInterfaceManager();
    COrvexInterfaceManager(const COrvexInterfaceManager&) = delete;
    COrvexInterfaceManager& operator=(const COrvexInterfaceManager&) = delete;

    // Appends the form and makes it the current form (every form's constructor does).
    void AddForm(CForm* pForm);
    // Takes the form out (every form's destructor does); a current form hands over to the last
    // form, or to the one before it when it was the last. An absent form is reported.
    void RemoveForm(CForm* pForm);
    // The hovered control becomes none when it is this one (every control's destructor does).
    void ForgetControl(CControl* pControl);
    // Turns each pointer's position and buttons into hover changes and button events.
    void Update();

    // Attaches a source and a cursor to a pointer index (null detaches); an index outside 0 to
    // 3 is reported and ignored.
    void SetPointerSource(int iPointer, IPointerSource* pSource);
    IPointerSource* GetPointerSource(int iPointer) const;
    void SetCursor(int iPointer, CCursor* pCursor);
    CCursor* GetCursor(int iPointer) const;

    int GetFormCount() const { return m_vForms.GetCount(); }
    CForm* GetForm(int iIndex) const;
    CForm* GetCurrentForm() const { return m_pCurrentForm; }
    CControl* GetHoveredControl() const { return m_pHoveredControl; }
    // The form under that pointer in the last update, or null.
    CForm* GetFormUnderPointer(int iPointer) const;

    int32_t GetReferenceWidth() const { return m_iReferenceWidth; }
    int32_t GetReferenceHeight() const { return m_iReferenceHeight; }

private:
    static bool IsInForm(CForm* pForm, const OrvexVector2f& vPosition);
    static bool IsButtonAccepted(int iAccepted, int iButton);

    int32_t m_iReferenceWidth;
    int32_t m_iReferenceHeight;
    IPointerSource* m_apSources[POINTER_COUNT] = {}; // not owned
    CCursor* m_apCursors[POINTER_COUNT] = {};        // not owned
    CVectorSimple<CForm*> m_vForms{5, 1.5f};          // not owned, in registration order
    CForm* m_pCurrentForm = nullptr;
    CControl* m_pHoveredControl = nullptr;
    CForm* m_apFormUnderPointer[POINTER_COUNT] = {};
};
