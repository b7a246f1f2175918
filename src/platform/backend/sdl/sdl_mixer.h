#pragma once
// Sound through the sound card. Kept free of SDL so the command line can switch to it without
// knowing how it is done.

namespace elf {

class Engine;

// Makes `engine` play its sounds aloud. With no sound device (a server, a CI machine) it says
// "AUDIO: not available on this system" with the reason, keeps the recording mixer and
// returns false; the game runs on silently.
bool installSdlAudio(Engine& engine);

}  // namespace elf
