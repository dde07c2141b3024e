// Script-facing helpers for the command line, quitting and paths.
#pragma once

#include <string>

class PlayerController;
class World;

namespace KismetSystemLibrary {
std::string GetCommandLine();
// True when the command line holds "-Name" (without regard to case).
bool ParseParam(const std::string& commandLine, const std::string& name);
// Ends the program at the end of this frame.
void QuitGame(World* world, PlayerController* player = nullptr, bool ignorePlatformRestrictions = false);
}  // namespace KismetSystemLibrary

namespace BlueprintPathsLibrary {
std::string ProjectSavedDir();
std::string ProjectContentDir();
bool FileExists(const std::string& path);
}  // namespace BlueprintPathsLibrary
