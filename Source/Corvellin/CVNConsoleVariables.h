// The game's console variables and its shared material-parameter name.
#pragma once

#include <cstdint>
#include <string>

#include "Core/Console/AutoConsoleVariable.h"

extern AutoConsoleVariable<int32_t> CVarWatchTest;
extern AutoConsoleVariable<int32_t> CVarPortalCut;
extern AutoConsoleVariable<float> CVarPortalRes;
extern AutoConsoleVariable<int32_t> CVarWaterSim;
extern AutoConsoleVariable<int32_t> CVarQuestionTest;

// The street lamps' material vector parameter.
extern const std::string EmissiveName;
