#pragma once
// Sound, the public face of platform/audio: clips, sources that play them, and the listener. The
// mixer behind it is chosen at run time: the SDL mixer in a window, or the recording mixer of
// headless runs, which plays nothing and writes down every clip played, for tests.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_mixer.h"
