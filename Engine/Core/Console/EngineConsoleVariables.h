// Console variables that belong to the engine itself rather than to the game.
#pragma once

class ConsoleVariable;

// "t.MaxFPS": the frame cap in frames per second; 0 or less is uncapped.
ConsoleVariable* EngineCVarMaxFPS();
