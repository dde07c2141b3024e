// Registers the engine's own classes (those a level file may name) before
// the first level loads.
#pragma once

void RegisterEngineClasses();
