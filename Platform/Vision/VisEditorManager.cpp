/*
 * Defines the program-wide editor state, which starts as not in the editor.
 */
#include "Platform/Vision/VisEditorManager.h"

VisEditorManager_cl Vision::Editor;
