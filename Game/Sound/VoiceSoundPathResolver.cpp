/*
 * Builds wave-file paths from checked voice-line names and draws random remarks for each voice
 * kind. Every path made here passes through GetVoicePath, so one name check covers wingman lines
 * and stored remarks alike. The constructor wires the kinds to their lists, AddRandomVoice and
 * RemoveRandomVoice change those lists, and GetRandomLine tries the key's list before the plain
 * one. Plain draws also read and update m_LastLine, the index drawn last for each kind, while
 * keyed draws leave it alone.
 */
#include "Game/Sound/VoiceSoundPathResolver.h"

#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/VNLuaInterface/Listeners/SoundLuaListener.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* VOICE_FOLDER = "Sound\\";
constexpr const char* VOICE_EXTENSION = ".wav";

// The keyed collection each kind uses: -1 none; kinds of the same number share one.
constexpr int32_t KEYED_COLLECTION_OF_KIND[CVoiceSoundPathResolver::KINDS] = {
    0, 1, 2, -1, 3, 4, -1, 5, -1, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 12, -1};
// One more than the highest number in the table above. The constructor indexes the collections
// with those numbers, so a new number there needs a larger count here.
constexpr int32_t KEYED_COLLECTIONS = 13;

// The order speaker of each theatre and the line number of each order.
constexpr const char* ORDER_SPEAKERS[] = {"BRITAINLEAD", "CHANNELLEAD", "DESERTLEAD", "PACIFICLEAD"};
// Indexed by order, as the speakers are by theatre: theatre 2 with order 1 gives
// "Sound\VO_DESERTLEAD_04.wav".
constexpr const char* ORDER_LINES[] = {"01", "04", "03", "05"};
constexpr const char* REPLY_LINE = "06";

bool IsVoiceName(const char* szName)
{
    if (!szName || !*szName || std::strlen(szName) > MAX_VOICE_NAME_LENGTH)
        return false;
    for (const char* p = szName; *p; ++p)
    {
        // Plain ASCII ranges keep the test independent of the locale. Dots, colons and slashes
        // fail it, so a name cannot change the folder or the extension.
        const char c = *p;
        const bool bLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!bLetter && !(c >= '0' && c <= '9') && c != '_')
            return false;
    }
    return true;
}

std::string LineOf(const char* szSpeaker, const char* szNumber)
{
    return CVoiceSoundPathResolver::GetVoicePath((std::string("VO_") + szSpeaker + "_" + szNumber).c_str());
}
} // namespace

CVoiceSoundPathResolver::CVoiceSoundPathResolver()
{
    for (int32_t i = 0; i < KINDS; ++i)
    {
        m_LastLine[i] = -1;
        // Kind 20 keeps a null plain list, which is why HasLines and GetRandomLine test the
        // pointer first.
        if (i != KIND_NONE)
        {
            // Each list is allocated on its own, so the raw pointers in m_PlainLists stay valid
            // when m_vPlainOwned grows.
            m_vPlainOwned.emplace_back(new TLines);
            m_PlainLists[i] = m_vPlainOwned.back().get();
        }
    }
    for (int32_t i = 0; i < KEYED_COLLECTIONS; ++i)
        m_vKeyedOwned.emplace_back(new TKeyedLines);
    // Kinds 10 and 11, for example, both get collection 7, so a keyed line added or removed
    // through one kind changes the other as well.
    for (int32_t i = 0; i < KINDS; ++i)
        if (KEYED_COLLECTION_OF_KIND[i] >= 0)
            m_KeyedLists[i] = m_vKeyedOwned[KEYED_COLLECTION_OF_KIND[i]].get();
}

CVoiceSoundPathResolver::~CVoiceSoundPathResolver() = default;

std::string CVoiceSoundPathResolver::GetVoicePath(const char* szName)
{
    if (!IsVoiceName(szName))
    {
        ORVEX_REPORT("CVoiceSoundPathResolver::GetVoicePath", "voice line name \"%s\" refused: letters, digits and "
                     "underscores only", szName ? szName : "");
        return std::string();
    }
    return std::string(VOICE_FOLDER) + szName + VOICE_EXTENSION;
}

std::string CVoiceSoundPathResolver::GetWingmanOrderLine(int32_t iTheatre, int32_t iOrder)
{
    if (iTheatre < 0 || iTheatre > 3 || iOrder < 0 || iOrder > 3)
        return std::string();
    return LineOf(ORDER_SPEAKERS[iTheatre], ORDER_LINES[iOrder]);
}

std::string CVoiceSoundPathResolver::GetWingmanReplyLine(int32_t iScene)
{
    const int iDraw = MsvcRand();
    const bool bOdd = (iDraw & 1) != 0;
    // Stays null for scenes outside the ranges below, 11 among them. Scene 17 has three speakers:
    // a draw of 4 is not divisible by 3 and gives GOLDTWO, 9 is divisible and odd and gives
    // GOLDTHREE, 6 is divisible and even and gives GOLDFOUR.
    const char* szSpeaker = nullptr;
    if (iScene >= 3 && iScene <= 7)
        szSpeaker = bOdd ? "REDTWO" : "REDTHREE";
    else if (iScene >= 9 && iScene <= 14 && iScene != 11)
        szSpeaker = bOdd ? "BLUETWO" : "BLUETHREE";
    else if (iScene == 15 || iScene == 16 || (iScene >= 19 && iScene <= 21))
        szSpeaker = bOdd ? "GOLDTWO" : "GOLDTHREE";
    else if (iScene == 17)
        szSpeaker = iDraw % 3 != 0 ? "GOLDTWO" : (bOdd ? "GOLDTHREE" : "GOLDFOUR");
    else if (iScene == 18)
        szSpeaker = "GOLDTHREE";
    else if (iScene >= 22 && iScene <= 29)
        szSpeaker = bOdd ? "GREYTWO" : "GREYTHREE";
    return szSpeaker ? LineOf(szSpeaker, REPLY_LINE) : std::string();
}

void CVoiceSoundPathResolver::AddRandomVoice(int32_t iKind, const char* szName, const char* szKey)
{
    // Kind 20 is refused as well, since its null plain list would be dereferenced below.
    if (iKind < 0 || iKind >= KIND_NONE)
    {
        ORVEX_REPORT("CVoiceSoundPathResolver::AddRandomVoice", "voice kind %d outside 0 to 19, line ignored",
                     static_cast<int>(iKind));
        return;
    }
    const std::string sPath = GetVoicePath(szName);
    if (sPath.empty())
        return;
    // A key used for the first time gets its list here. Equal lines are not filtered out, so a
    // line added twice fills two slots of the draw.
    if (m_KeyedLists[iKind] && szKey)
        (*m_KeyedLists[iKind])[szKey].push_back(sPath);
    else
        m_PlainLists[iKind]->push_back(sPath);
}

namespace
{
// Removes every entry equal to the text, the last entry taking each removed one's place.
void RemoveFrom(std::vector<std::string>& vLines, const std::string& sText)
{
    for (size_t i = 0; i < vLines.size();)
    {
        // The index stays put after a removal because the entry moved into the gap is still
        // untested: removing a from a, b, a leaves a, b and then b.
        if (vLines[i] == sText)
        {
            vLines[i] = vLines.back();
            vLines.pop_back();
        }
        else
            ++i;
    }
}
} // namespace

void CVoiceSoundPathResolver::RemoveRandomVoice(int32_t iKind, const char* szText)
{
    if (iKind < 0 || iKind >= KIND_NONE)
    {
        ORVEX_REPORT("CVoiceSoundPathResolver::RemoveRandomVoice", "voice kind %d outside 0 to 19, nothing removed",
                     static_cast<int>(iKind));
        return;
    }
    const std::string sText(szText ? szText : "");
    RemoveFrom(*m_PlainLists[iKind], sText);
    if (m_KeyedLists[iKind])
        for (auto& entry : *m_KeyedLists[iKind])
            RemoveFrom(entry.second, sText);
}

int32_t CVoiceSoundPathResolver::HasLines(int32_t iKind) const
{
    if (!IsKind(iKind))
        return 0;
    // Counts keys, not the lines under them: two keys with five lines each and three plain lines
    // give 5.
    int32_t iCount = m_KeyedLists[iKind] ? static_cast<int32_t>(m_KeyedLists[iKind]->size()) : 0;
    if (m_PlainLists[iKind])
        iCount += static_cast<int32_t>(m_PlainLists[iKind]->size());
    return iCount;
}

std::string CVoiceSoundPathResolver::GetRandomLine(int32_t iKind, const char* szKey)
{
    if (!IsKind(iKind))
        return std::string();
    if (m_KeyedLists[iKind] && szKey)
    {
        // A lookup with find adds no list for an unknown key; such a key falls through to the
        // plain list.
        const auto it = m_KeyedLists[iKind]->find(szKey);
        if (it != m_KeyedLists[iKind]->end())
        {
            // An emptied list stays in the collection and has nothing to draw.
            if (it->second.empty())
                return std::string();
            return it->second[static_cast<size_t>(MsvcRand()) % it->second.size()];
        }
    }
    const TLines* pLines = m_PlainLists[iKind];
    if (!pLines || pLines->empty())
        return std::string();
    const int32_t iCount = static_cast<int32_t>(pLines->size());
    int32_t i = MsvcRand() % iCount;
    // A repeated index moves to a neighbour, upwards unless that would reach the last entry. With
    // five lines, 2 after 2 becomes 3, but 3 after 3 becomes 2 and 4 after 4 becomes 3. A single
    // line stays at 0 and repeats.
    if (i == m_LastLine[iKind])
    {
        if (i + 1 < iCount - 1)
            i = i + 1;
        else if (i - 1 >= 0)
            i = i - 1;
    }
    m_LastLine[iKind] = i;
    return (*pLines)[static_cast<size_t>(i)];
}

std::string CVoiceSoundPathResolver::GetRandomLineForGroup(int32_t iKind, const IInteractiveObjectsGroup* pGroup)
{
    for (const IInteractiveObjectsGroup* p = pGroup; p; p = p->GetParent())
    {
        // A group whose name has no keyed list already gets a plain line if there is one, which
        // ends the walk. The parent is asked only when this draw comes back empty.
        std::string sLine = GetRandomLine(iKind, p->GetName() ? p->GetName() : "");
        if (!sLine.empty())
            return sLine;
    }
    return std::string();
}

void CVoiceSoundPathResolver::ResetLastLines()
{
    std::fill(m_LastLine, m_LastLine + KINDS, -1);
}
