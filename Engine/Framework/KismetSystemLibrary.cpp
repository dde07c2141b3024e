// Command line, quitting and paths for game code.
#include "Framework/KismetSystemLibrary.h"

#include "Core/IO/Paths.h"
#include "Core/Misc/CommandLine.h"
#include "Framework/Engine.h"

namespace KismetSystemLibrary {

// Passes script calls on to the command line, the path helpers and the engine, and keeps no state
// of its own. QuitGame ignores its arguments: it asks the one running engine to quit, and without
// an engine it does nothing.
std::string GetCommandLine() { return CommandLine::Get(); }

bool ParseParam(const std::string& commandLine, const std::string& name) { return Parse::Param(commandLine, name); }

void QuitGame(World* /*world*/, PlayerController* /*player*/, bool /*ignorePlatformRestrictions*/) {
  if (Engine* engine = Engine::Get()) engine->RequestQuit();
}

}  // namespace KismetSystemLibrary

namespace BlueprintPathsLibrary {

std::string ProjectSavedDir() { return Paths::ProjectSavedDir(); }
std::string ProjectContentDir() { return Paths::ProjectContentDir(); }
bool FileExists(const std::string& path) { return Paths::FileExists(path); }

}  // namespace BlueprintPathsLibrary
