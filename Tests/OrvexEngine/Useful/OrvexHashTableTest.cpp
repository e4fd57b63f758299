#include "OrvexEngine/Interface/Useful/ObjectColection.h"
#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// ---------------------------------------------------------------- keys

TEST(StringHashtableKey, ComputesSignedByteDjb2)
{
    struct SCase
    {
        const char* m_szText;
        int32_t m_iHash;
    };
    const SCase cases[] = {
        {"", 5381},
        {"a", 177670},
        {"abc", 193485963},
        {"hello world", 894552257},
        {"\xff", 177572},                // 0xFF counts as -1, not 255
        {"\xc3\xa9", 5857809},           // UTF-8 bytes are signed too
        {"STR_MENU_START", 2075701985},  // h wraps to -2075701985; the key keeps |h|
        {"zzzzzzz", 663054085},
    };
    for (const SCase& hashCase : cases)
    {
        EXPECT_EQ(CStringHashtableKey::ComputeHash(hashCase.m_szText), hashCase.m_iHash) << hashCase.m_szText;
        EXPECT_EQ(CStringHashtableKey(hashCase.m_szText).GetHash(), hashCase.m_iHash) << hashCase.m_szText;
    }
    EXPECT_EQ(CStringHashtableKey::ComputeHash(nullptr), 5381);
    EXPECT_EQ(CStringHashtableKey().GetHash(), -1);  // the default key
}

TEST(StringHashtableKey, HashOfEveryLengthIsTheByteByByteSum)
{
    // The hash takes several bytes per step: texts of every length around those steps, with
    // bytes of both signs, give the sum taken one byte at a time.
    std::string sText;
    for (int iLength = 0; iLength <= 70; ++iLength)
    {
        uint32_t uExpected = 5381u;
        for (char cByte : sText)
            uExpected = uExpected * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(cByte)));
        int32_t iExpected = static_cast<int32_t>(uExpected);
        if (iExpected < 0 && iExpected != INT32_MIN)
            iExpected = -iExpected;
        EXPECT_EQ(CStringHashtableKey::ComputeHash(sText.data(), sText.size()), iExpected) << "length " << iLength;
        sText += static_cast<char>(iLength % 3 == 0 ? 0x80 + iLength : iLength % 5 == 0 ? 0xFF : 'A' + iLength % 40);
    }
}

TEST(StringHashtableKey, SetTextRecomputesTheCachedHash)
{
    CStringHashtableKey key("a");
    key.SetText("abc");
    EXPECT_EQ(key.GetHash(), 193485963);
    EXPECT_TRUE(key.Equals(CStringHashtableKey("abc")));
}

TEST(StringHashtableKey, KeysFromCStringsAndOrvexStringsAgree)
{
    const CStringHashtableKey fromChars("Spitfire");
    const CStringHashtableKey fromString(OrvexString("Spitfire"));
    EXPECT_EQ(fromString.GetHash(), fromChars.GetHash());
    EXPECT_TRUE(fromString.Equals(fromChars));
    EXPECT_STREQ(fromString.GetText(), "Spitfire");
    EXPECT_EQ(fromString.GetLength(), 8u);

    // A null text is the empty text, with the empty text's hash (not the default key's -1);
    // the default key still equals it, since only the texts are compared.
    const CStringHashtableKey fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.GetHash(), 5381);
    EXPECT_TRUE(fromNull.Equals(CStringHashtableKey("")));
    EXPECT_TRUE(fromNull.Equals(CStringHashtableKey()));
}

// Texts kept in the key itself and texts too long for it, through copies, moves, assignments
// (to itself too) and a new text: each key keeps its own text and hash.
TEST(StringHashtableKey, KeysKeepTheTextOfEveryLengthExactly)
{
    // A short text is copied in pieces that overlap by length: every byte, its place and the
    // zero after it, at every length the key holds itself and the first it does not.
    for (size_t uLength = 0; uLength <= CStringHashtableKey::INLINE_TEXT_BYTES + 1; ++uLength)
    {
        // Bytes that differ from one length to the next, so that a byte left out cannot be
        // found where the previous key left the same one.
        std::string sText;
        for (size_t i = 0; i < uLength; ++i)
            sText += static_cast<char>('A' + (i * 7 + uLength) % 26);
        const CStringHashtableKey key(sText.c_str());
        ASSERT_EQ(key.GetLength(), uLength);
        EXPECT_EQ(std::string(key.GetText(), uLength + 1), std::string(sText.c_str(), uLength + 1)) << "length " << uLength;
        EXPECT_EQ(key.GetHash(), CStringHashtableKey::ComputeHash(sText.c_str()));
    }
}

TEST(StringHashtableKey, KeysKeepShortAndLongTextsThroughCopiesAndMoves)
{
    const std::string sFits(CStringHashtableKey::INLINE_TEXT_BYTES, 'f');
    const std::string sLong = sFits + "g";
    for (const std::string& sText : {std::string("Spitfire"), sFits, sLong})
    {
        SCOPED_TRACE(sText.size());
        const int32_t iHash = CStringHashtableKey::ComputeHash(sText.c_str());
        CStringHashtableKey original(sText.c_str());
        CStringHashtableKey copy(original);
        EXPECT_STREQ(copy.GetText(), sText.c_str());
        EXPECT_NE(copy.GetText(), original.GetText()) << "a text of its own";
        EXPECT_EQ(copy.GetHash(), iHash);
        CStringHashtableKey moved(std::move(copy));
        EXPECT_STREQ(moved.GetText(), sText.c_str());
        EXPECT_EQ(moved.GetHash(), iHash);
        EXPECT_STREQ(copy.GetText(), "") << "the key moved from is the default key";
        EXPECT_EQ(copy.GetHash(), -1);
        CStringHashtableKey assigned("x");
        assigned = moved;
        EXPECT_TRUE(assigned.Equals(original));
        assigned = static_cast<const CStringHashtableKey&>(assigned);
        EXPECT_STREQ(assigned.GetText(), sText.c_str());
        CStringHashtableKey moveAssigned(sLong.c_str());
        moveAssigned = std::move(assigned);
        EXPECT_TRUE(moveAssigned.Equals(original));
        EXPECT_EQ(moveAssigned.GetHash(), iHash);
        // A new text taken from the key's own.
        moveAssigned.SetText(moveAssigned.GetText() + 1);
        EXPECT_STREQ(moveAssigned.GetText(), sText.c_str() + 1);
        EXPECT_EQ(moveAssigned.GetHash(), CStringHashtableKey::ComputeHash(sText.c_str() + 1));
        EXPECT_STREQ(original.GetText(), sText.c_str()) << "the first key is untouched";
    }
    // Texts that differ only past the length kept in the key.
    EXPECT_FALSE(CStringHashtableKey((sLong + "a").c_str()).Equals(CStringHashtableKey((sLong + "b").c_str())));
    // A text with a zero inside it, from a text of the engine layer.
    const CStringHashtableKey withZero(OrvexString("a\0b", 3));
    EXPECT_EQ(withZero.GetLength(), 3u);
    EXPECT_FALSE(withZero.Equals(CStringHashtableKey("a")));
}

TEST(StringHashtableKey, TextsDifferingInAnyOneByteAreNeverEqual)
{
    // Short texts are compared a few words at a time: every byte of every length up to past the
    // inline room must still count, through a key and through a view.
    for (size_t uLength = 0; uLength <= 45; ++uLength)
    {
        const std::string sText(uLength, 'a');
        const CStringHashtableKey key(sText.c_str());
        EXPECT_TRUE(key.Equals(CStringHashtableKey(std::string(sText).c_str()))) << uLength;
        EXPECT_TRUE(CStringHashtableKeyView(sText.c_str()).Equals(key)) << uLength;
        for (size_t uAt = 0; uAt < uLength; ++uAt)
        {
            std::string sOther = sText;
            sOther[uAt] = 'b';
            EXPECT_FALSE(key.Equals(CStringHashtableKey(sOther.c_str()))) << uLength << " at " << uAt;
            EXPECT_FALSE(CStringHashtableKeyView(sOther.c_str()).Equals(key)) << uLength << " at " << uAt;
        }
    }
}

TEST(HashKeys, EqualityIsPerClassAndPointersCompareInFull)
{
    const CIntHashTableKey intKey(5);
    const CPointerHashtableKey pointerKey(reinterpret_cast<const void*>(uintptr_t{5}));
    const IOrvexHashKey& asInterface = pointerKey;
    EXPECT_EQ(intKey.GetHash(), pointerKey.GetHash());
    EXPECT_FALSE(intKey.Equals(asInterface));
    EXPECT_TRUE(intKey.Equals(static_cast<const IOrvexHashKey&>(CIntHashTableKey(5))));

    // Same low 32 bits: same hash, different keys.
    const CPointerHashtableKey lowKey(reinterpret_cast<const void*>(uintptr_t{0x10}));
    const CPointerHashtableKey highKey(reinterpret_cast<const void*>((uintptr_t{1} << 32) | 0x10));
    EXPECT_EQ(lowKey.GetHash(), highKey.GetHash());
    EXPECT_FALSE(lowKey.Equals(highKey));
}

TEST(HashKeys, HomeBucketOfNegativeHashesIsInRange)
{
    OrvexHashTable<int, CIntHashTableKey> table(101);
    EXPECT_EQ(table.HomeOf(CIntHashTableKey(-1)), 67);  // 4294967295 mod 101
    EXPECT_EQ(table.HomeOf(CIntHashTableKey(-2147483647 - 1)), 2147483648u % 101);

    OrvexHashTable<int, CPointerHashtableKey> pointerTable(101);
    EXPECT_EQ(pointerTable.HomeOf(CPointerHashtableKey(reinterpret_cast<const void*>(uintptr_t{0x80000010}))),
              static_cast<int>(0x80000010u % 101));
}

TEST(HashKeys, HomeBucketIsTheHashModuloTheBucketCount)
{
    // The home is found without a division: it must agree with one for every kind of hash,
    // for small, odd, power-of-two and large bucket counts.
    const int aiBuckets[] = {1, 2, 3, 7, 18, 30, 101, 4096, 65537, 1000003};
    std::vector<uint32_t> vHashes = {0u, 1u, 2u, 5381u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    uint32_t uSpread = 12345u;
    for (int i = 0; i < 2000; ++i)
    {
        uSpread = uSpread * 1664525u + 1013904223u;
        vHashes.push_back(uSpread);
    }
    for (int iBuckets : aiBuckets)
    {
        OrvexHashTable<int, CIntHashTableKey> table(iBuckets);
        for (uint32_t uHash : vHashes)
        {
            const uint32_t uBuckets = static_cast<uint32_t>(iBuckets);
            for (uint32_t uNear : {uHash, uHash - uHash % uBuckets, uHash - uHash % uBuckets - 1u})
                ASSERT_EQ(table.HomeOf(CIntHashTableKey(static_cast<int32_t>(uNear))), static_cast<int>(uNear % uBuckets))
                    << uNear << " in " << iBuckets;
        }
    }
}

// ---------------------------------------------------------------- table operations

namespace
{
enum EOp
{
    INSERT,  // value id under the key; m_iExpected 1 = stored, 0 = refused
    FIND,    // m_iExpected = value id found, -1 = none
    REMOVE,  // m_iExpected 1 = removed, 0 = nothing removed
    CLEAR,
};

struct SOp
{
    EOp m_eOp;
    int m_iKey;
    int m_iExpected;
    int m_iValue = 0;
};

struct STableCase
{
    const char* m_szName;
    int m_iBuckets;
    std::vector<SOp> m_vOps;
    int m_iReports;  // reports expected over the whole case
};

void PrintTo(const STableCase& tableCase, std::ostream* pStream) { *pStream << tableCase.m_szName; }

// Keys are ints, so a key's home is key mod the bucket count (for keys >= 0).
const STableCase kTableCases[] = {
    {"collisions walk to the next free slots",
     7,
     {{INSERT, 3, 1, 30}, {INSERT, 10, 1, 100}, {INSERT, 17, 1, 170}, {INSERT, 4, 1, 40},
      {FIND, 3, 30}, {FIND, 10, 100}, {FIND, 17, 170}, {FIND, 4, 40}, {FIND, 24, -1}, {FIND, 5, -1}},
     0},
    {"an occupied foreign home walks on and still counts its own entries",
     7,
     {{INSERT, 3, 1, 30}, {INSERT, 10, 1, 100}, {INSERT, 4, 1, 40}, {INSERT, 11, 1, 110},
      {FIND, 4, 40}, {FIND, 11, 110}, {REMOVE, 4, 1}, {FIND, 11, 110}, {FIND, 4, -1}},
     0},
    {"probes wrap from the last slot to the first",
     5,
     {{INSERT, 4, 1, 40}, {INSERT, 9, 1, 90}, {INSERT, 14, 1, 140}, {INSERT, 0, 1, 0},
      {FIND, 14, 140}, {FIND, 0, 0}, {REMOVE, 9, 1}, {FIND, 14, 140}, {FIND, 0, 0}},
     0},
    {"a hole left by a removal keeps later entries of the home reachable",
     7,
     {{INSERT, 3, 1, 30}, {INSERT, 10, 1, 100}, {INSERT, 17, 1, 170}, {REMOVE, 3, 1}, {REMOVE, 10, 1},
      {FIND, 17, 170}, {FIND, 3, -1}, {INSERT, 24, 1, 240}, {FIND, 24, 240}, {FIND, 17, 170}},
     0},
    {"equal keys: found first-inserted, removed in the same order",
     7,
     {{INSERT, 2, 1, 1}, {INSERT, 2, 1, 2}, {FIND, 2, 1}, {REMOVE, 2, 1}, {FIND, 2, 2}, {REMOVE, 2, 1},
      {FIND, 2, -1}, {REMOVE, 2, 0}},
     0},
    {"removing an absent key changes nothing",
     7,
     {{INSERT, 3, 1, 30}, {REMOVE, 10, 0}, {REMOVE, 4, 0}, {FIND, 3, 30}},
     0},
    {"a full table refuses with a report and keeps its entries",
     3,
     {{INSERT, 0, 1, 1}, {INSERT, 3, 1, 2}, {INSERT, 6, 1, 3}, {INSERT, 9, 0, 4}, {INSERT, 1, 0, 5},
      {FIND, 0, 1}, {FIND, 3, 2}, {FIND, 6, 3}, {FIND, 9, -1}, {FIND, 1, -1},
      {REMOVE, 3, 1}, {INSERT, 9, 1, 4}, {FIND, 9, 4}, {FIND, 6, 3}},
     2},
    {"lookups in a full table end after one round",
     4,
     {{INSERT, 1, 1, 1}, {INSERT, 5, 1, 5}, {INSERT, 9, 1, 9}, {INSERT, 13, 1, 13},
      {FIND, 17, -1}, {FIND, 2, -1}, {REMOVE, 17, 0}},
     0},
    {"clear empties every bucket",
     5,
     {{INSERT, 1, 1, 1}, {INSERT, 6, 1, 6}, {CLEAR, 0, 0}, {FIND, 1, -1}, {FIND, 6, -1},
      {INSERT, 6, 1, 60}, {FIND, 6, 60}},
     0},
    {"a table without buckets holds nothing",
     0,
     {{INSERT, 1, 0, 1}, {FIND, 1, -1}, {REMOVE, 1, 0}},
     2},  // one at construction, one for the refused insert
};
} // namespace

class OrvexHashTableOps : public ::testing::TestWithParam<STableCase>
{
};

TEST_P(OrvexHashTableOps, RunsTheCase)
{
    const STableCase& tableCase = GetParam();
    CReportCapture capture;
    std::vector<int> vValues(64);
    for (size_t i = 0; i < vValues.size(); ++i)
        vValues[i] = static_cast<int>(i) * 10;  // a value id v is stored as &vValues[v]

    // The plain table and the ordered one answer alike.
    OrvexHashTable<int, CIntHashTableKey> plain(tableCase.m_iBuckets);
    OrvexVectorHashTable<int, CIntHashTableKey> ordered(tableCase.m_iBuckets);
    OrvexHashTable<int, CIntHashTableKey>* tables[] = {&plain, &ordered};
    for (OrvexHashTable<int, CIntHashTableKey>* pTable : tables)
    {
        for (size_t iStep = 0; iStep < tableCase.m_vOps.size(); ++iStep)
        {
            const SOp& op = tableCase.m_vOps[iStep];
            const CIntHashTableKey key(op.m_iKey);
            switch (op.m_eOp)
            {
            case INSERT:
                EXPECT_EQ(pTable->Insert(&vValues[op.m_iValue], key), op.m_iExpected == 1) << "step " << iStep;
                break;
            case FIND:
            {
                const int* pFound = pTable->Find(key);
                const int iFound = pFound ? static_cast<int>(pFound - vValues.data()) : -1;
                EXPECT_EQ(iFound, op.m_iExpected) << "step " << iStep << " key " << op.m_iKey;
                break;
            }
            case REMOVE:
                EXPECT_EQ(pTable->Remove(key), op.m_iExpected == 1) << "step " << iStep;
                break;
            case CLEAR:
                pTable->Clear();
                break;
            }
        }
    }
    EXPECT_EQ(static_cast<int>(capture.Count()), 2 * tableCase.m_iReports);
    EXPECT_EQ(plain.GetCount(), ordered.GetCount());
}

INSTANTIATE_TEST_SUITE_P(Cases, OrvexHashTableOps, ::testing::ValuesIn(kTableCases), TestSupport::SCaseName());

TEST(OrvexHashTable, FullTableReportSaysWhy)
{
    CReportCapture capture;
    OrvexHashTable<int, CStringHashtableKey> table(1);
    int iValue = 0;
    EXPECT_TRUE(table.Insert(&iValue, CStringHashtableKey("one")));
    EXPECT_FALSE(table.Insert(&iValue, CStringHashtableKey("two")));
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].m_sMethod, "OrvexHashTable::Insert");
    EXPECT_TRUE(capture.Contains("full"));
}

TEST(OrvexHashTable, StringKeysWithTheSameHomeAreToldApartByText)
{
    // In 3 buckets, collisions are certain among a handful of names.
    OrvexHashTable<std::string, CStringHashtableKey> table(3);
    std::string names[] = {"Spitfire", "Hurricane", "Zero"};
    for (std::string& sName : names)
        ASSERT_TRUE(table.Insert(&sName, CStringHashtableKey(sName)));
    for (std::string& sName : names)
        EXPECT_EQ(table.Find(CStringHashtableKey(sName)), &sName);
    EXPECT_EQ(table.Find(CStringHashtableKey("Stuka")), nullptr);
    EXPECT_EQ(table.Find(CStringHashtableKey("")), nullptr);
}

namespace
{
// A key whose hash is chosen apart from its value and which counts its comparisons.
struct SCountedKey
{
    int32_t m_iHash = 0;
    int m_iValue = 0;
    static int s_iEqualsCalls;

    int32_t GetHash() const { return m_iHash; }
    bool Equals(const SCountedKey& other) const
    {
        ++s_iEqualsCalls;
        return m_iValue == other.m_iValue;
    }
};
int SCountedKey::s_iEqualsCalls = 0;
} // namespace

TEST(OrvexHashTable, KeysAreComparedOnlyWhereTheStoredHashMatches)
{
    // Seven buckets, every entry at home 3 with hashes 3, 10, 17, 24: a lookup walks them all,
    // but compares keys only with the entry of its own hash.
    OrvexVectorHashTable<int, SCountedKey> table(7);
    int aiValues[4] = {};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(table.Insert(&aiValues[i], SCountedKey{3 + 7 * i, 100 + i}));

    SCountedKey::s_iEqualsCalls = 0;
    EXPECT_EQ(table.Find(SCountedKey{24, 103}), &aiValues[3]);
    EXPECT_EQ(SCountedKey::s_iEqualsCalls, 1);

    SCountedKey::s_iEqualsCalls = 0;
    EXPECT_EQ(table.Find(SCountedKey{31, 103}), nullptr);  // same home, no entry of that hash
    EXPECT_EQ(SCountedKey::s_iEqualsCalls, 0);

    // Same hash, other value: compared, told apart; a removal finds its entry the same way.
    SCountedKey::s_iEqualsCalls = 0;
    EXPECT_EQ(table.Find(SCountedKey{10, 999}), nullptr);
    EXPECT_EQ(SCountedKey::s_iEqualsCalls, 1);
    EXPECT_TRUE(table.Remove(SCountedKey{10, 101}));
    EXPECT_EQ(table.Find(SCountedKey{10, 101}), nullptr);
    EXPECT_EQ(table.Find(SCountedKey{17, 102}), &aiValues[2]);
    EXPECT_EQ(table.GetCount(), 3);
}

TEST(OrvexHashTable, AKeyMadeForTheInsertIsMovedInAndAKeptOneCopied)
{
    OrvexHashTable<int, CStringHashtableKey> table(5);
    int iLong = 1, iKept = 2;
    const std::string sLong = "STR_OBJECT_A_NAME_LONGER_THAN_A_SHORT_STRING";
    ASSERT_TRUE(table.Insert(&iLong, CStringHashtableKey(sLong.c_str())));
    const CStringHashtableKey kept("kept");
    ASSERT_TRUE(table.Insert(&iKept, kept));
    EXPECT_STREQ(kept.GetText(), "kept");  // the caller's key is untouched
    EXPECT_EQ(table.FindByView(CStringHashtableKeyView(sLong.c_str())), &iLong);
    EXPECT_EQ(table.Find(kept), &iKept);
}

TEST(OrvexHashTable, PlacesFreedByRemovalsServeLaterInsertsAndEveryKeyStaysFound)
{
    // Long names (their texts live apart from the keys), removed and inserted in turns, then
    // the table cleared and refilled: each stored name finds its own value.
    OrvexVectorHashTable<int, CStringHashtableKey> table(16);
    std::vector<std::string> vNames;
    for (int i = 0; i < 40; ++i)
        vNames.push_back("STR_A_NAME_LONG_ENOUGH_TO_LIVE_ON_THE_HEAP_" + std::to_string(i));
    std::vector<int> vValues(vNames.size());
    std::vector<size_t> vStored;
    for (size_t i = 0; i < vNames.size(); ++i)
    {
        ASSERT_TRUE(table.Insert(&vValues[i], CStringHashtableKey(vNames[i].c_str())));
        vStored.push_back(i);
        if (vStored.size() > 5)
        {
            const size_t iAt = (i * 7) % vStored.size();  // not in the order stored
            ASSERT_TRUE(table.Remove(CStringHashtableKey(vNames[vStored[iAt]].c_str()))) << i;
            vStored.erase(vStored.begin() + static_cast<std::ptrdiff_t>(iAt));
        }
        if (i == 20)
        {
            table.Clear();
            vStored.clear();
        }
    }
    ASSERT_EQ(table.GetCount(), 5);
    for (size_t i = 0; i < vNames.size(); ++i)
    {
        const bool bStored = std::find(vStored.begin(), vStored.end(), i) != vStored.end();
        EXPECT_EQ(table.FindByView(CStringHashtableKeyView(vNames[i].c_str())), bStored ? &vValues[i] : nullptr) << vNames[i];
    }
    for (int i = 0; i < table.GetCount(); ++i)
        EXPECT_NE(table.GetAt(i), nullptr);
}

TEST(OrvexHashTable, LookupsThroughAKeyViewMatchLookupsThroughAKey)
{
    // Three buckets: names share homes, and some are prefixes of others, so the view must
    // compare whole texts, lengths included.
    const char* const szStored[] = {"Zero", "Zer", "Zero2", "", "Spitfire", "Zero"};
    OrvexVectorHashTable<const char* const, CStringHashtableKey> table(7);
    for (const char* const& szName : szStored)
        ASSERT_TRUE(table.Insert(&szName, CStringHashtableKey(szName)));

    const char* const szLookups[] = {"Zero", "Zer", "Zero2", "", nullptr, "Spitfire", "Ze", "Zero22", "zero", "Stuka"};
    for (const char* szLookup : szLookups)
    {
        const CStringHashtableKeyView view(szLookup);
        const CStringHashtableKey key(szLookup);
        EXPECT_EQ(view.GetHash(), key.GetHash()) << (szLookup ? szLookup : "(null)");
        EXPECT_EQ(table.FindByView(view), table.Find(key)) << (szLookup ? szLookup : "(null)");
        EXPECT_EQ(table.FindByView(CStringHashtableKeyView(OrvexString(szLookup))), table.Find(key));
    }
    EXPECT_EQ(table.FindByView(CStringHashtableKeyView("Zero")), &szStored[0]);  // the first of two
    EXPECT_EQ(table.FindByView(CStringHashtableKeyView("Zer")), &szStored[1]);
    EXPECT_EQ(table.FindByView(CStringHashtableKeyView(nullptr)), &szStored[3]);  // null is the empty text
    EXPECT_EQ(table.FindByView(CStringHashtableKeyView("Ze")), nullptr);

    // A hole left by a removal is walked over by views too.
    ASSERT_TRUE(table.Remove(CStringHashtableKey("Zero")));
    EXPECT_EQ(table.FindByView(CStringHashtableKeyView("Zero")), &szStored[5]);
    EXPECT_EQ(table.FindByView(CStringHashtableKeyView("Zero2")), &szStored[2]);
}

TEST(OrvexVectorHashTable, GetAtFollowsInsertionOrderUntilASwap)
{
    OrvexVectorHashTable<char, CStringHashtableKey> table(11);
    char a = 'a', b = 'b', c = 'c';
    table.Insert(&a, CStringHashtableKey("a"));
    table.Insert(&b, CStringHashtableKey("b"));
    table.Insert(&c, CStringHashtableKey("c"));
    ASSERT_EQ(table.GetCount(), 3);
    EXPECT_EQ(*table.GetAt(0), 'a');
    EXPECT_EQ(*table.GetAt(2), 'c');

    EXPECT_TRUE(table.Remove(CStringHashtableKey("a")));
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(*table.GetAt(0), 'c');
    EXPECT_EQ(*table.GetAt(1), 'b');

    CReportCapture capture;
    EXPECT_EQ(table.GetAt(2), nullptr);
    EXPECT_EQ(table.GetAt(-1), nullptr);
    EXPECT_EQ(capture.Count(), 2u);

    table.Clear();
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.Find(CStringHashtableKey("b")), nullptr);
}

TEST(OrvexVectorHashTable, OrderArrayGrowsPastTheBucketCountOnlyThroughRemovals)
{
    // Insert/remove cycles reuse slots; the order array never holds more than the table.
    OrvexVectorHashTable<int, CIntHashTableKey> table(4);
    int iValue = 0;
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_TRUE(table.Insert(&iValue, CIntHashTableKey(i)));
        if (i >= 3)
        {
            ASSERT_TRUE(table.Remove(CIntHashTableKey(i - 3)));
        }
    }
    EXPECT_EQ(table.GetCount(), 3);
    for (int i = 0; i < table.GetCount(); ++i)
        EXPECT_EQ(table.GetAt(i), &iValue);
}

// ---------------------------------------------------------------- object collection

struct SNamedThing
{
    std::string m_sName;
};

TEST(ObjectColection, FindsByNameAndIteratesInOrderAdded)
{
    CObjectColection<SNamedThing> collection(7);
    SNamedThing things[] = {{"tower"}, {"hangar"}, {"runway"}, {"tower"}};
    for (SNamedThing& thing : things)
        EXPECT_TRUE(collection.Add(&thing, thing.m_sName.c_str()));

    EXPECT_EQ(collection.Find("hangar"), &things[1]);
    EXPECT_EQ(collection.Find("tower"), &things[0]);  // the first of two with one name
    EXPECT_EQ(collection.Find(OrvexString("runway")), &things[2]);
    EXPECT_EQ(collection.Find(CStringHashtableKey("runway")), &things[2]);
    EXPECT_EQ(collection.Find("bunker"), nullptr);
    EXPECT_EQ(collection.Find(static_cast<const char*>(nullptr)), nullptr);
    ASSERT_EQ(collection.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(collection.GetAt(i), &things[i]);
}

TEST(ObjectColection, AFullTableRefusesTheObjectEverywhere)
{
    CReportCapture capture;
    CObjectColection<SNamedThing> collection(2);
    SNamedThing things[] = {{"a"}, {"b"}, {"c"}};
    EXPECT_TRUE(collection.Add(&things[0], "a"));
    EXPECT_TRUE(collection.Add(&things[1], OrvexString("b")));
    EXPECT_FALSE(collection.Add(&things[2], "c"));
    EXPECT_EQ(collection.GetCount(), 2);
    EXPECT_EQ(collection.Find("c"), nullptr);
    EXPECT_TRUE(capture.Contains("full"));
}
