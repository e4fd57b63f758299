// What the DIALOG_ script functions reach: every dialogue listener of the script interface (the
// mission's dialogue manager). Texts are owned by the caller and valid during the call only; a
// null callback means none.
#pragma once

class IDialogLuaListener
{
public:
    virtual ~IDialogLuaListener() = default;
    // Queues a line: the speaker's key, the line's name (its voice and text key), the time held
    // after it and the line's own time (s), and the script function called when it is done.
    virtual void EnqueueDialog(const char* /*szSpeaker*/, const char* /*szLine*/, float /*fHoldTime*/,
                               float /*fLineTime*/, const char* /*szCallback*/)
    {
    }
    virtual void ClearDialogQueue() {}
};
