#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"

#ifdef TUMBLEBOT_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace Engine {
namespace {

// SDL's audio thread: it hands over a buffer of float samples to fill.
void Pull(void* userdata, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(userdata)->Mix(reinterpret_cast<float*>(stream),
                                            bytes / static_cast<int>(sizeof(float)));
}

#ifdef TUMBLEBOT_HAVE_ALSA
// The ALSA library prints its own lines to stderr when there is no sound card; SDL reports the failure
// to us anyway, and we say it once.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioMixer& mixer, int bufferFrames, std::string* error) {
#ifdef TUMBLEBOT_HAVE_ALSA
    snd_lib_error_set_handler(QuietAlsa);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = Pull;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our mono floats to whatever the device takes.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->id_ = id;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver ? driver : "unknown";
    SDL_PauseAudioDevice(id, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    // Closing waits for a running callback to return.
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace Engine
