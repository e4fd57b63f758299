/*
 * Passes a movie's fscommand to the instance that LoadMovie stored as the movie's user data and
 * then to the callback's listeners; a movie without that data is ignored.
 */
#include "OrvexEngine/Implementation/Objects/2D/GFxFSCommandHandler.h"

#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"
#include "Platform/GFx/GFxMovie.h"

void VGFxFSCommandHandler::Callback(Scaleform::GFx::Movie* pMovie, const char* szCommand, const char* szArgs)
{
    VScaleformMovieInstance* pInstance = pMovie ? static_cast<VScaleformMovieInstance*>(pMovie->GetUserData()) : nullptr;
    if (!pInstance)
        return;
    pInstance->OnFSCommand(szCommand, szArgs);
    VOnCommandCallbackDataObject data(&GetCommandCallback(), pInstance, szCommand, szArgs);
    GetCommandCallback().TriggerCallbacks(&data);
}

VisCallback_cl& VGFxFSCommandHandler::GetCommandCallback()
{
    // Built on first use, so a listener can register even during static initialisation.
    static VisCallback_cl s_Callback;
    return s_Callback;
}
