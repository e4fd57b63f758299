// The voice-line names and the lists combat remarks are drawn from. A voice-line name is "VO_",
// a speaker in capitals, "_" and a two-digit line number; its wave file is "Sound\<name>.wav".
// Remarks are kept per voice kind (0 to 20, what happened: a hit, a kill, battle chatter; 20 is
// none): a plain list per kind 0 to 19 and, for most kinds, lists by key (the name of a plane,
// an object or a group), some shared between two kinds. Every stored line is a full wave-file
// path. Draws come from the game's random generator (MsvcRand). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IInteractiveObjectsGroup;

class CVoiceSoundPathResolver
{
public:
    static constexpr int32_t KINDS = 21;
    static constexpr int32_t KIND_NONE = 20;

    CVoiceSoundPathResolver();
    virtual ~CVoiceSoundPathResolver();
    CVoiceSoundPathResolver(const CVoiceSoundPathResolver&) = delete;
    CVoiceSoundPathResolver& operator=(const CVoiceSoundPathResolver&) = delete;

    // "Sound\<name>.wav". A name that is not of letters, digits and underscores could name a
    // file outside the sound folder: it is reported and answers the empty text.
    static std::string GetVoicePath(const char* szName);
    // The order's line of the theatre's order speaker (orders 0 to 3, theatres 0 to 3); the empty
    // text otherwise.
    static std::string GetWingmanOrderLine(int32_t iTheatre, int32_t iOrder);
    // A wingman's answer (line 06 of one of the scene's reply speakers); one random draw in
    // every case; the empty text for scenes without wingmen to answer.
    static std::string GetWingmanReplyLine(int32_t iScene);

    // The line goes to the kind's list for the key, or to its plain list without a key (or for a
    // kind without keyed lists). Kinds outside 0 to 19 are reported and ignored.
    void AddRandomVoice(int32_t iKind, const char* szName, const char* szKey);
    // Every stored line equal to the text (a full path) leaves the kind's plain list and each of
    // its keyed lists; an emptied keyed list stays and draws nothing.
    void RemoveRandomVoice(int32_t iKind, const char* szText);
    // Keys of the kind's keyed lists plus lines of its plain list; 0 for kinds outside 0 to 20.
    int32_t HasLines(int32_t iKind) const;
    // With a key and keyed lists: a line of the key's list when it has one (repeats allowed);
    // otherwise a line of the plain list, never the index drawn last time when another is
    // near. The empty text when there is none.
    std::string GetRandomLine(int32_t iKind, const char* szKey);
    // The first line found for the group's name, then each parent group's name in turn.
    std::string GetRandomLineForGroup(int32_t iKind, const IInteractiveObjectsGroup* pGroup);
    void ResetLastLines();
    int32_t GetLastLine(int32_t iKind) const { return IsKind(iKind) ? m_LastLine[iKind] : -1; }

private:
    using TLines = std::vector<std::string>;
    using TKeyedLines = std::map<std::string, TLines>;
    static bool IsKind(int32_t iKind) { return iKind >= 0 && iKind < KINDS; }

    int32_t m_LastLine[KINDS];
    TLines* m_PlainLists[KINDS] = {};
    TKeyedLines* m_KeyedLists[KINDS] = {};
    std::vector<std::unique_ptr<TLines>> m_vPlainOwned;
    std::vector<std::unique_ptr<TKeyedLines>> m_vKeyedOwned;
};
