/*
 * Keeps a list of file names beside the one table that holds their texts; AddFile fills both and
 * RemoveAllFiles empties both. GetText asks only the table, while IsFileLoaded looks only at the
 * names, so a name counts as loaded even when its file added no pairs.
 */
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"

#include "OrvexEngine/Interface/Managers/TextManager/OrvexLockitHashTable.h"
#include "OrvexEngine/Interface/Useful/Report.h"

CTextManager::CTextManager() : m_vFileNames(5, 1.5f), m_pTable(new OrvexLockitHashTable(TABLE_BUCKET_COUNT)) {}

CTextManager::~CTextManager()
{
    for (int i = 0; i < m_vFileNames.GetCount(); ++i)
        delete m_vFileNames[i];
    m_vFileNames.Clear();
    delete m_pTable;
    m_pTable = nullptr;
}

void CTextManager::AddFile(const char* szFileName)
{
    if (!szFileName)
        ORVEX_REPORT("CTextManager::AddFile", "[TEXTMANAGER] CTextManager::AddFile - wrong file name");
    OrvexString* psName = new OrvexString(szFileName);
    m_vFileNames.PushBack(psName);
    m_pTable->LoadFromFile(psName->GetBuffer());
}

const char16_t* CTextManager::GetText(const char* szKey) const { return m_pTable->Find(szKey); }

bool CTextManager::IsFileLoaded(const char* szFileName) const
{
    if (!szFileName)
        return false;
    for (int i = 0; i < m_vFileNames.GetCount(); ++i)
        if (m_vFileNames[i]->EqualsNoCase(szFileName))
            return true;
    return false;
}

void CTextManager::RemoveAllFiles()
{
    for (int i = 0; i < m_vFileNames.GetCount(); ++i)
        delete m_vFileNames[i];
    m_vFileNames.Clear();
    // The listener is held by the table, so it is read out before the delete and handed to the new
    // table. The new table starts without one, and the observer would otherwise hear of no later
    // text.
    ILockitTableListener* pListener = m_pTable->GetListener();
    delete m_pTable;
    m_pTable = new OrvexLockitHashTable(TABLE_BUCKET_COUNT);
    m_pTable->SetListener(pListener);
}

void CTextManager::SetListener(ILockitTableListener* pListener) { m_pTable->SetListener(pListener); }

void CTextManager::ClearListener() { m_pTable->SetListener(nullptr); }
