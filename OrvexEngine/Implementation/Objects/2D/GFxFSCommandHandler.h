// The fscommand handler of every movie loader: a movie's fscommand goes to the command hook of
// the movie instance that plays it, then to the listeners of the command callback, on the
// thread the movie runs on. Nothing in the program listens yet; the callback is where a
// listener would hear fscommands.
#pragma once

#include "Platform/GFx/GFxLoader.h"
#include "Platform/Vision/VisCallback.h"

class VScaleformMovieInstance;

class VGFxFSCommandHandler : public Scaleform::GFx::FSCommandHandler
{
public:
    // What the command callback's listeners receive (the texts as the movie gave them, valid
    // during the call).
    class VOnCommandCallbackDataObject : public IVisCallbackDataObject_cl
    {
    public:
        VOnCommandCallbackDataObject(VisCallback_cl* pSender, VScaleformMovieInstance* pInstance,
                                     const char* szCommand, const char* szArgs)
            : IVisCallbackDataObject_cl(pSender), m_pInstance(pInstance), m_szCommand(szCommand), m_szArgs(szArgs)
        {
        }

        VScaleformMovieInstance* m_pInstance;
        const char* m_szCommand;
        const char* m_szArgs;
    };

    void Callback(Scaleform::GFx::Movie* pMovie, const char* szCommand, const char* szArgs) override;

    // The command callback (process-wide).
    static VisCallback_cl& GetCommandCallback();
};
