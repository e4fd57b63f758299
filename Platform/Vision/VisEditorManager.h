// Whether the engine runs inside its scene editor. Plug-ins ask it when they start: inside the
// editor they keep quiet about errors and name what they make after the editor's counters.
// This engine has no editor, so the answer is always no (test access may pretend otherwise:
// VisionTestAccess::SetRunningInEditor).
#pragma once

class VisEditorManager_cl
{
public:
    bool IsInEditor() const { return m_bInEditor; }

private:
    friend class VisionTestAccess;
    bool m_bInEditor = false;
};

namespace Vision
{
extern VisEditorManager_cl Editor;
}
