#pragma once
// Sound through the sound card. Kept free of SDL so the command line can switch to it without
// knowing how it is done.

#include <memory>

namespace elf {

class Engine;
class AudioMixer;

// Makes `engine` play its sounds aloud. With no sound device (a server, a CI machine) it says
// "AUDIO: not available on this system" with the reason, keeps the recording mixer and
// returns false; the game runs on silently.
bool installSdlAudio(Engine& engine);

// The same in two steps, so the sound device opens while the content loads on another thread:
// the device alone (none, with the warning said, when there is none), then its engine.
std::unique_ptr<AudioMixer> openSdlAudio();
bool installSdlAudio(Engine& engine, std::unique_ptr<AudioMixer> mixer);

}  // namespace elf
