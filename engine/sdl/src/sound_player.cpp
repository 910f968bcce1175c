/*
 * Plays background music, effects and one voice through SDL_mixer, from recorded files or from
 * sounds held in memory as samples. A request asks the bank for its source, decodes it into a
 * mixer object and keeps that, so a repeated effect is not decoded again. Without sound output,
 * requests still check that their files exist, and effects still return ids. The listen() callback
 * and the fade ramps run on the mixer's thread, while two further threads render sounds ahead and
 * store finished music. Music that is still being rendered waits until poll() finds it ready.
 */
#include "engine/sdl/sound_player.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/log.h"

namespace engine::sdl {

namespace {

// The per-channel vectors are sized with this count and indexed by channel number, so it must stay
// the number given to Mix_AllocateChannels.
constexpr int kChannels = 32;
// Reserved, so that no effect takes it: the heroine's voice alone plays there.
constexpr int kVoiceChannel = 0;

// Out-of-range volumes are clamped before scaling to the mixer's 0 to 128: 0.3 gives 38.4, rounded
// to 38, and 1.5 gives 128.
int mixer_volume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// SDL_mixer reads a rendered sound as the WAV file it would be, straight from the samples the
// bank keeps (little-endian, as WAV wants): a streamed music needs no copy of its own.
class WavStream {
  public:
    // The result owns a WavStream, which in turn shares ownership of the sound, so the samples
    // outlive the bank's own hold on them. Whoever receives it must close it through SDL. The
    // callbacks capture nothing, which lets them convert to the plain function pointers SDL
    // expects.
    static SDL_RWops* open(std::shared_ptr<const RenderedSound> sound) {
        static_assert(std::endian::native == std::endian::little);
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) {
            return nullptr;
        }
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->size = [](SDL_RWops* self) { return of(self).size(); };
        rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) {
            return of(self).seek(offset, whence);
        };
        rw->read = [](SDL_RWops* self, void* out, std::size_t size, std::size_t count) {
            return of(self).read(static_cast<char*>(out), size, count);
        };
        rw->write = [](SDL_RWops*, const void*, std::size_t, std::size_t) -> std::size_t {
            return 0;
        };
        // The stream is fetched from `self` before SDL_FreeRW frees it; the unique_ptr then
        // destroys the stream, and its share of the sound, on return.
        rw->close = [](SDL_RWops* self) {
            std::unique_ptr<WavStream> stream(&of(self));
            SDL_FreeRW(self);
            return 0;
        };
        rw->hidden.unknown.data1 = std::make_unique<WavStream>(std::move(sound)).release();
        return rw;
    }

    explicit WavStream(std::shared_ptr<const RenderedSound> sound)
        : header_(wav_header(sound->samples.size())), sound_(std::move(sound)) {}

  private:
    static WavStream& of(SDL_RWops* rw) {
        return *static_cast<WavStream*>(rw->hidden.unknown.data1);
    }

    // Each sample is two bytes, so 1000 samples add 2000 bytes to the header.
    [[nodiscard]] Sint64 size() const {
        return static_cast<Sint64>(header_.size() + sound_->samples.size() * 2);
    }
    // An unknown `whence` counts from the start. Landing exactly on the end is allowed, and a read
    // there returns 0; a seek beyond either end returns -1 and leaves the position as it was.
    Sint64 seek(Sint64 offset, int whence) {
        const Sint64 base = whence == RW_SEEK_CUR ? at_ : whence == RW_SEEK_END ? size() : 0;
        if (base + offset < 0 || base + offset > size()) {
            return SDL_SetError("seek outside the sound");
        }
        at_ = base + offset;
        return at_;
    }
    // Whole items of `item` bytes, as many as fit in `count` and what is left.
    std::size_t read(char* out, std::size_t item, std::size_t count) {
        // Guards the division by `item` below.
        if (item == 0) {
            return 0;
        }
        const std::size_t left = static_cast<std::size_t>(size() - at_);
        // With 10 bytes left, items of 4 and a count of 5, two items are copied and the last 2
        // bytes stay unread.
        const std::size_t whole = std::min(count, left / item);
        auto at = static_cast<std::size_t>(at_);
        const std::size_t end = at + whole * item;
        // One read may straddle the header and the samples: the header's part is copied first,
        // then `out` and `at` move on so that the second copy starts where the first ended.
        if (at < header_.size()) {
            const std::size_t n = std::min(end, header_.size()) - at;
            std::memcpy(out, header_.data() + at, n);
            out += n;
            at += n;
        }
        if (at < end) {
            const auto* samples = reinterpret_cast<const char*>(sound_->samples.data());
            std::memcpy(out, samples + (at - header_.size()), end - at);
        }
        at_ = static_cast<Sint64>(end);
        return whole;
    }

    // Must stay declared before sound_: members are initialised in this order, and the header
    // needs the sample count before the constructor moves the pointer away.
    std::string header_;
    std::shared_ptr<const RenderedSound> sound_;
    Sint64 at_ = 0;
};

}  // namespace

// When muted, or when the device cannot be opened, the constructor returns with audio_open_ unset
// and the object remains usable without sound.
SdlSoundPlayer::SdlSoundPlayer(const AssetRoots& roots, SoundOptions options)
    : roots_(roots), muted_(options.muted), bank_(roots), picker_(options.take_seed) {
    if (options.music_cache) {
        music_cache_.emplace(std::move(*options.music_cache));
    }
    if (muted_) {
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warn("no audio (%s); sound is off", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // The destructor does nothing unless audio_open_ is set, so what was started so far has to be
    // undone here.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        warn("could not open the audio device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audio_open_ = true;
    Mix_AllocateChannels(kChannels);
    // Reserved channels are skipped when the mixer picks a free one for channel -1, which is how
    // play_effect() asks.
    Mix_ReserveChannels(kVoiceChannel + 1);
    channel_plays_out_.assign(kChannels, false);
    fades_.resize(kChannels);
    Mix_VolumeMusic(mixer_volume(music_volume_));
    apply_effects_volume();
    // The mixer keeps this raw pointer and calls listen() with it from its own thread, so the
    // callback has to be removed before the object goes.
    Mix_SetPostMix(&SdlSoundPlayer::listen, this);
    if (!options.render_ahead.empty()) {
        // Copied before the list is moved into the thread; play_background_music() looks here to
        // learn whether a file is worth waiting for.
        rendered_ahead_.insert(options.render_ahead.begin(), options.render_ahead.end());
        render_ahead_ = std::jthread(
            [this, files = std::move(options.render_ahead)](const std::stop_token& stop) {
                for (const std::string& file : files) {
                    // A stop request is noticed between files, so joining the thread can take as
                    // long as the file in progress.
                    if (stop.stop_requested()) {
                        return;
                    }
                    // Music with a stored copy is loaded from that copy, so rendering it again
                    // would be wasted work.
                    if (!kept_music(file)) {
                        (void)bank_.find(file);
                    }
                }
            });
    }
}

SdlSoundPlayer::~SdlSoundPlayer() {
    if (!audio_open_) {
        return;
    }
    // Nothing may still be playing a chunk or the music when it is freed.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Freed while the mixer is still open; left to the member destructors, they would go after
    // Mix_CloseAudio.
    effects_.clear();
    music_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Called with each mixed buffer. The first one holding a nonzero byte sets the time, and from then
// on the call returns at once. Zero stands for "nothing heard yet".
void SdlSoundPlayer::listen(void* player, Uint8* stream, int bytes) {
    auto& self = *static_cast<SdlSoundPlayer*>(player);
    if (self.first_heard_.load(std::memory_order_relaxed) != 0) {
        return;
    }
    const std::span<const Uint8> mixed(stream, static_cast<std::size_t>(bytes));
    if (std::ranges::any_of(mixed, [](Uint8 byte) { return byte != 0; })) {
        // Relaxed order is enough, since first_heard() reads this one value and relies on no other
        // data written with it.
        self.first_heard_.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                                std::memory_order_relaxed);
    }
}

std::optional<std::chrono::steady_clock::time_point> SdlSoundPlayer::first_heard() const {
    const auto ticks = first_heard_.load(std::memory_order_relaxed);
    if (ticks == 0) {
        return std::nullopt;
    }
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks));
}

// One warning per file name, whatever the problem: a file already reported as missing is not
// reported again when decoding fails.
void SdlSoundPlayer::report_once(std::string_view file, const char* what, const char* detail) {
    if (reported_.insert(std::string(file)).second) {
        warn("sound \"%.*s\" %s%s", static_cast<int>(file.size()), file.data(), what, detail);
    }
}

// Without sound output only the file's existence is checked, which spares fetching a source that
// would not be heard.
bool SdlSoundPlayer::look_up(std::string_view file) {
    if (!audible()) {
        if (!bank_.exists(file)) {
            report_once(file, "is missing; nothing plays", "");
            return false;
        }
        return true;
    }
    const SoundBank::Source source = bank_.find(file);
    if (!source.recording && !source.rendered) {
        report_once(file, source.error.c_str(), "; nothing plays");
        return false;
    }
    return true;
}

// Asking for the file already loaded keeps the decoded music but plays it again from the start.
// Any earlier wait or pause is cancelled.
void SdlSoundPlayer::play_background_music(std::string_view file, bool loop) {
    if (file != music_file_) {
        Mix_HaltMusic();
        music_.reset();
        music_file_ = file;
    }
    music_loops_ = loop;
    music_waits_ = false;
    music_paused_ = false;
    // A file on the render-ahead list that is neither ready nor stored is left to poll(), so the
    // caller is not held up by asking the bank for it now.
    if (audible() && !music_ && rendered_ahead_.contains(file) && !bank_.ready(file) &&
        !kept_music(file)) {
        music_waits_ = true;
        return;
    }
    start_music();
}

// Expects look_up() to have succeeded: without a recording, the rendered sound is used unchecked.
void SdlSoundPlayer::load_music(std::string_view file) {
    const SoundBank::Source source = bank_.find(file);
    if (source.recording) {
        music_.reset(Mix_LoadMUS(source.recording->c_str()));
    } else {
        // The 1 hands the stream to SDL_mixer, which closes it along with the music. Music is read
        // while it plays, so the stream must live that long.
        music_.reset(Mix_LoadMUS_RW(WavStream::open(source.rendered), 1));
        if (auto recipe = music_ && music_cache_ ? recipe_of(file) : std::nullopt) {
            // The thread holds its own copies of the cache, recipe and sound pointer, so changing
            // the music does not disturb it. Assigning a new thread first joins one still storing.
            keep_music_ =
                std::jthread([cache = *music_cache_, recipe = std::move(*recipe),
                              music = source.rendered] { (void)cache.store(recipe, *music); });
        }
    }
    if (!music_) {
        report_once(file, "could not be decoded: ", Mix_GetError());
    }
}

// Gives nothing when the sound itself exists as a file, because that file is preferred to its
// recipe.
std::optional<std::string> SdlSoundPlayer::recipe_of(std::string_view file) const {
    if (roots_.find(file)) {
        return std::nullopt;
    }
    const auto path = roots_.find(SoundBank::recipe_file(file));
    return path ? read_file(*path, kMaxRecipeBytes) : std::nullopt;
}

// Stored copies are looked up by the recipe's contents, not by the file's name.
std::optional<std::filesystem::path> SdlSoundPlayer::kept_music(std::string_view file) const {
    if (!music_cache_ || !audible()) {
        return std::nullopt;
    }
    const auto recipe = recipe_of(file);
    return recipe ? music_cache_->find(*recipe) : std::nullopt;
}

// Tries the music already loaded, then a stored copy, then the bank. A stored copy that fails to
// load leaves music_ null and so falls through to the bank.
void SdlSoundPlayer::start_music() {
    if (!music_) {
        if (const auto kept = kept_music(music_file_)) {
            music_.reset(Mix_LoadMUS(kept->c_str()));
        }
    }
    if (!music_) {
        // look_up() comes first so that a missing file is reported even when nothing can be heard.
        if (!look_up(music_file_) || !audible()) {
            return;
        }
        load_music(music_file_);
        if (!music_) {
            return;
        }
    }
    // For music a count of 1 plays once and -1 repeats without end; for channels, in play_on(),
    // once is 0.
    Mix_PlayMusic(music_.get(), music_loops_ ? -1 : 1);
    // A pause may have been asked for while the music was waiting, and Mix_PlayMusic would
    // otherwise start it running.
    if (music_paused_) {
        Mix_PauseMusic();
    }
}

// The flag is cleared before starting, so music that fails to load is not tried again on each
// poll.
void SdlSoundPlayer::poll() {
    if (music_waits_ && bank_.ready(music_file_)) {
        music_waits_ = false;
        start_music();
    }
}

void SdlSoundPlayer::resume_background_music() {
    music_paused_ = false;
    if (audible()) {
        Mix_ResumeMusic();
    }
}

void SdlSoundPlayer::pause_background_music() {
    music_paused_ = true;
    if (audible()) {
        Mix_PauseMusic();
    }
}

void SdlSoundPlayer::set_background_music_volume(float volume) {
    music_volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (audio_open_) {
        Mix_VolumeMusic(mixer_volume(music_volume_));
    }
}

// Names that were not found get an entry too, so the lookup happens once per name. Decoding is
// left to chunk().
SdlSoundPlayer::Effect& SdlSoundPlayer::effect(std::string_view file) {
    if (auto it = effects_.find(file); it != effects_.end()) {
        return it->second;
    }
    Effect entry{look_up(file), false, nullptr, {}, false};
    return effects_.emplace(std::string(file), std::move(entry)).first->second;
}

Mix_Chunk* SdlSoundPlayer::chunk(std::string_view file) {
    Effect& entry = effect(file);
    if (!entry.found || !audible()) {
        return nullptr;
    }
    if (!entry.chunk && !entry.decode_tried) {
        // Set before decoding, so a sound that fails is not decoded again at every request.
        entry.decode_tried = true;
        const SoundBank::Source source = bank_.find(file);
        if (source.recording) {
            entry.chunk.reset(Mix_LoadWAV(source.recording->c_str()));
        } else {
            entry.chunk.reset(Mix_LoadWAV_RW(WavStream::open(source.rendered), 1));
            entry.plays_out = source.rendered->plays_out;
            // A take that cannot be decoded is left out, and the picker then chooses among those
            // that remain.
            for (const auto& take : source.rendered->takes) {
                if (ChunkPtr chunk{Mix_LoadWAV_RW(WavStream::open(take), 1)}) {
                    entry.takes.push_back(std::move(chunk));
                }
            }
        }
        if (!entry.chunk) {
            report_once(file, "could not be decoded: ", Mix_GetError());
        }
    }
    if (!entry.chunk) {
        return nullptr;
    }
    // Pick 0 is the main chunk and pick n is takes[n - 1]: with two takes the picker chooses among
    // 3, and a pick of 2 gives takes[1].
    if (const std::size_t take = picker_.pick(file, 1 + entry.takes.size()); take > 0) {
        return entry.takes[take - 1].get();
    }
    return entry.chunk.get();
}

// Channel -1 lets the mixer choose a free one. Returns the channel used, or -1 when there is no
// chunk or no room.
int SdlSoundPlayer::play_on(int channel, std::string_view file, bool loop) {
    Mix_Chunk* sound = chunk(file);
    channel = sound ? Mix_PlayChannel(channel, sound, loop ? -1 : 0) : -1;
    if (channel < 0) {
        return channel;
    }
    // Written at every play, because the channel may last have held a sound with the other
    // setting.
    channel_plays_out_[static_cast<std::size_t>(channel)] = effect(file).plays_out;
    // A channel is free again only once it has stopped, which took any ramp off it; taken off
    // here as well, under the mixer's lock, before the ramp goes.
    if (fades_[static_cast<std::size_t>(channel)]) {
        Mix_UnregisterAllEffects(channel);
        fades_[static_cast<std::size_t>(channel)].reset();
    }
    return channel;
}

// Returns 0 when the effect is not found or could not start. Without sound output a found effect
// still gets an id, so callers see the same result as with sound.
unsigned SdlSoundPlayer::play_effect(std::string_view file, bool loop) {
    if (!effect(file).found) {
        return 0;
    }
    if (!audible()) {
        return next_effect_id_++;
    }
    if (play_on(-1, file, loop) < 0) {
        return 0;
    }
    return next_effect_id_++;
}

// A line asked for while another is still playing is dropped, not queued.
void SdlSoundPlayer::play_voice(std::string_view name) {
    const std::string file = voice_file(name);
    if (effect(file).found && audible() && Mix_Playing(kVoiceChannel) == 0) {
        play_on(kVoiceChannel, file, false);
    }
}

void SdlSoundPlayer::set_effects_volume(float volume) {
    effects_volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (audio_open_) {
        apply_effects_volume();
    }
}

// Channel -1 sets all channels, the voice's included, so the voice's own volume has to be set
// second.
void SdlSoundPlayer::apply_effects_volume() {
    Mix_Volume(-1, mixer_volume(effects_volume_));
    Mix_Volume(kVoiceChannel, mixer_volume(effects_volume_ * kVoiceShare));
}

void SdlSoundPlayer::stop_all_effects() {
    if (!audio_open_) {
        return;
    }
    // The ramp needs the rate and channel count the device was really opened with, which may
    // differ from those requested.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // The ramp runs on the mixer's thread, frame by frame; the channel is let go a little after
    // it has fallen silent (which takes the ramp off it again).
    constexpr int kLetGoMs = static_cast<int>(kStopFadeSeconds * 1000) + 20;
    // The mixer passes a byte count, while the ramp works on 16-bit samples: 4096 bytes are 2048
    // samples.
    const auto ramp = [](int, void* stream, int bytes, void* fade) {
        static_cast<FadeOut*>(fade)->apply(
            std::span(static_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2));
    };
    for (int channel = 0; channel < kChannels; ++channel) {
        const auto at = static_cast<std::size_t>(channel);
        // Skips idle channels, sounds meant to play out and channels already fading; replacing a
        // running fade would free the FadeOut the mixer's thread is using.
        if (!Mix_Playing(channel) || channel_plays_out_[at] || fades_[at]) {
            continue;
        }
        // The mixer receives only a raw pointer, so the FadeOut stays here until play_on() reuses
        // the channel.
        fades_[at] = std::make_unique<FadeOut>(rate, channels, kStopFadeSeconds);
        Mix_RegisterEffect(channel, ramp, nullptr, fades_[at].get());
        Mix_ExpireChannel(channel, kLetGoMs);
    }
}

}  // namespace engine::sdl
