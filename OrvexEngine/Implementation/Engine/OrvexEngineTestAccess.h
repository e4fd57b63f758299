// Test access to the engine object: an observer told each manager created and destroyed and
// each step of the two updates as it runs. The program never uses it.
#pragma once

#include "OrvexEngine/Implementation/Engine/OrvexEngineImpl.h"

#include <utility>

class COrvexEngineTestAccess
{
public:
    // Installs the observer (an empty one removes it); do it while no engine exists.
    static void SetStepObserver(COrvexEngineImpl::StepObserver observer) { COrvexEngineImpl::SetStepObserver(std::move(observer)); }
};
