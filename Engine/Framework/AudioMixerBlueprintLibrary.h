// Recording the mixed output of the game to a WAV file (with or without a sound card).
#pragma once

#include <string>

class World;

enum class AudioRecordingExportType { SoundWave, WavFile };

class AudioMixerBlueprintLibrary {
 public:
  // Starts (or restarts) recording everything the mixer renders from now on.
  static void StartRecordingOutput(const World* world, float expectedDuration = 0.0f);
  // Writes what was recorded to path/name.wav (either export type writes the file) and ends the
  // recording. The name is a plain file name: any folders in it are dropped. False, and nothing
  // written, when no recording was running or the file cannot be written.
  static bool StopRecordingOutput(const World* world, AudioRecordingExportType exportType, const std::string& name,
                                  const std::string& path);
};
