/*
 * Defines the single program-wide instances of the engine's callback lists.
 */
#include "Platform/Vision/VisCallbackManager.h"

VisCallbackManager_cl Vision::Callbacks;
VisCallback_cl VInputCallbacks::OnPreTranslateMessage;
