// The engine's console variables. They are built on the first use of the console manager
// (see ConsoleManager::Get), so a static library link can never drop them.
#include "Core/Console/EngineConsoleVariables.h"

#include "Core/Console/ConsoleManager.h"

ConsoleVariable* EngineCVarMaxFPS() {
  static AutoConsoleVariable<float> maxFps("t.MaxFPS", 0.0f,
                                           "Caps FPS to the given value. Set to <= 0 to be uncapped.");
  return maxFps.AsVariable();
}

void RegisterEngineConsoleVariables() { EngineCVarMaxFPS(); }
