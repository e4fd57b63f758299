// The localised texts: the table files that were added and one hash table of their key/text
// pairs, from which GetText returns the UTF-16 text of a narrow key. Owned by the engine object.
// No lock: files are added and removed at start-up and on a language change, while no other
// thread looks texts up.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class ILockitTableListener;
class OrvexLockitHashTable;

class CTextManager
{
public:
    // Buckets of the table: a full language table keeps short probe runs.
    static constexpr int32_t TABLE_BUCKET_COUNT = 12007;

    CTextManager();
    virtual ~CTextManager();
    CTextManager(const CTextManager&) = delete;
    CTextManager& operator=(const CTextManager&) = delete;

    // Remembers the name and loads the file's pairs into the table; files add up. A null
    // name is reported and remembered as the empty name, which opens no file.
    void AddFile(const char* szFileName);
    // The text of the key from the file added first that holds it, or null. The pointer stays
    // valid until RemoveAllFiles or the manager's destruction.
    const char16_t* GetText(const char* szKey) const;
    // True when a remembered name equals the given one without regard to ASCII letter case.
    bool IsFileLoaded(const char* szFileName) const;
    // Forgets every name and every text; the new empty table keeps the listener.
    void RemoveAllFiles();

    // The table's observer (for tools); not owned.
    void SetListener(ILockitTableListener* pListener);
    void ClearListener();

    int32_t GetFileCount() const { return m_vFileNames.GetCount(); }
    const OrvexLockitHashTable* GetTable() const { return m_pTable; }

private:
    CVectorSimple<OrvexString*> m_vFileNames; // owned strings, in the order they were added
    OrvexLockitHashTable* m_pTable;           // owned
};
