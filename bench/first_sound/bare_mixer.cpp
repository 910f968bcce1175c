// A bare SDL_mixer program: open the audio device as the player does, play a WAV file as music,
// and say how long after the start of main the mixer first handed the device a sample that was
// not silence. The yardstick for the player's first sound.
//
//   bare_mixer FILE.wav
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<Clock::rep> heard{0};

void listen(void*, Uint8* stream, int bytes) {
    if (heard.load() != 0) {
        return;
    }
    for (int i = 0; i < bytes; ++i) {
        if (stream[i] != 0) {
            heard.store(Clock::now().time_since_epoch().count());
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = Clock::now();
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_mixer FILE.wav\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "audio: %s\n", SDL_GetError());
        return 1;
    }
    Mix_SetPostMix(listen, nullptr);
    Mix_Music* music = Mix_LoadMUS(argv[1]);
    if (!music || Mix_PlayMusic(music, -1) != 0) {
        std::fprintf(stderr, "music: %s\n", Mix_GetError());
        return 1;
    }
    for (int waited = 0; waited < 2000 && heard.load() == 0; ++waited) {
        SDL_Delay(1);
    }
    if (const auto ticks = heard.load()) {
        const auto ms = std::chrono::duration<double, std::milli>(
                            Clock::time_point(Clock::duration(ticks)) - started)
                            .count();
        std::fprintf(stderr, "first sound heard %d ms after start\n", static_cast<int>(ms + 0.5));
    }
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
