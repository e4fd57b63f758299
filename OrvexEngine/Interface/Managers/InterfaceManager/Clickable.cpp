/*
 * Stores the size, enabled flag, mark and button filter behind virtual accessors and clears the
 * four hooks on destruction; values are kept as given, with no range check, so a filter outside
 * the enum is stored too.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Clickable.h"

CClickable::CClickable() = default;

CClickable::~CClickable()
{
    m_PressedFunctor.Unbind();
    m_ReleasedFunctor.Unbind();
    m_HeldFunctor.Unbind();
    m_FourthFunctor.Unbind();
}

OrvexVector2f CClickable::GetSize() const { return m_vSize; }

void CClickable::SetSize(const OrvexVector2f& vSize) { m_vSize = vSize; }

bool CClickable::IsEnabled() const { return m_bEnabled; }

bool CClickable::IsMarked() const { return m_bMarked; }

void CClickable::SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }

void CClickable::SetMarked(bool bMarked) { m_bMarked = bMarked; }

void CClickable::SetAcceptedButtons(int iAccepted) { m_iAcceptedButtons = iAccepted; }

int CClickable::GetAcceptedButtons() const { return m_iAcceptedButtons; }
