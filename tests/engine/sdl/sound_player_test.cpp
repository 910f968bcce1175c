// The SDL_mixer sound player on SDL's dummy audio driver.
#include "engine/sdl/sound_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "engine/formats/sound_recipe.h"
#include "engine/sdl/music_cache.h"
#include "engine/synth.h"
#include "sdl_fixture.h"

namespace quillora_test {
namespace {

// The player keeps channel 0 for the heroine's voice; effects take the channels after it.
constexpr int kVoiceChannel = 0;
// On a fresh player the first effect lands here and a second one on the next channel, so the tests
// look up chunks by these numbers.
constexpr int kFirstEffectChannel = 1;

// A short mono 16-bit WAV of silence.
std::string silent_wav(int samples) {
    // Builds the file in memory, with each number appended low byte first, as WAV requires
    // whatever the host's byte order.
    std::string out;
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>(v >> (8 * i)));
        }
    };
    const auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v));
        out.push_back(static_cast<char>(v >> 8));
    };
    const std::uint32_t data = static_cast<std::uint32_t>(samples) * 2;
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36. With 22050 samples the data is 44100 bytes, so the field
    // holds 44136.
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(22050 * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(data);
    out.append(data, '\0');
    return out;
}

// Shared assets for the player tests: a recording, an undecodable file, and recipes of each kind
// the tests ask for. The lengths asserted below follow from the recipe texts here, so changing an
// envelope, hold or tempo means changing those numbers too.
class SoundPlayerTest : public SdlEngineTest {
  protected:
    SoundPlayerTest() {
        write_file(assets_.path() / "sounds/tap.wav", silent_wav(22050));
        write_file(assets_.path() / "sounds/broken.ogg", "OggS but not really a sound file");
        // A recipe is asked for by a sound file's name relative to the sounds folder: "pop.mp3"
        // finds sounds/pop.sound. Its envelope adds up to 0.001 + 0.05 + 0.01 = 0.061 s.
        write_file(assets_.path() / "sounds/pop.sound",
                   "kind tap\nlayer sine\npitch 900\nenvelope 0.001 0.05 0 0.01\n");
        write_file(assets_.path() / "sounds/tune.sound",
                   "kind music\ntempo 240\nlayer triangle\nnotes C5 E5 G5 C6\n");
        // The fault is on the third line, which the warning has to name.
        write_file(assets_.path() / "sounds/bad.sound", "kind tap\nlayer sine\nlevel 3\n");
        write_file(assets_.path() / "sounds/hum.sound",
                   "kind loop\nlength 1\nlayer sine\npitch 200\nhold 1\nenvelope 0 0 1 0\n");
        // With its hold of 3 s this outlasts the 2 s a test may wait for a fade, so it can't have
        // ended by itself by then.
        write_file(assets_.path() / "sounds/bravo.sound",
                   "kind praise\nlayer sine\npitch 800\nhold 3\nenvelope 0.01 0 1 0.1\n");
        // A recording and a recipe under one name: the recording plays.
        write_file(assets_.path() / "sounds/sounds/tap.sound", "kind tap\nlayer sine\n");
        write_file(assets_.path() / "sounds/voice/giggle.sound",
                   "kind effect\nlayer sine\npitch 600\nenvelope 0.01 0.4 0 0.1\n");
        write_file(assets_.path() / "sounds/voice/eek.sound",
                   "kind effect\nlayer sine\npitch 1200\nenvelope 0.01 0.1 0 0.05\n");
    }
    // The length in seconds of the sound playing on `channel`.
    static double playing_seconds(int channel = kFirstEffectChannel) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        const Mix_Chunk* chunk = Mix_GetChunk(channel);
        return chunk ? chunk->alen / (rate * channels * (SDL_AUDIO_BITSIZE(format) / 8.0)) : 0;
    }
    engine::AssetRoots roots_{{assets_.path()}};
};

TEST_F(SoundPlayerTest, EffectsPlayOnTheDeviceAndStop) {
    engine::sdl::SdlSoundPlayer player(roots_);
    ASSERT_TRUE(player.audible());
    const unsigned first = player.play_effect("sounds/tap.wav");
    // The second one loops, so only the stop can end it; the ids must differ even though the file
    // is the same.
    const unsigned second = player.play_effect("sounds/tap.wav", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(Mix_Playing(-1), 2);
    player.stop_all_effects();
    // Faded out rather than cut: still sounding as the stop returns, gone once the fade is over.
    EXPECT_EQ(Mix_Playing(-1), 2);
    // Polls in 5 ms steps, so the test goes on as soon as the fade is over and gives up after
    // about 2 s instead of hanging.
    for (int waited = 0; waited < 2000 && Mix_Playing(-1) > 0; waited += 5) {
        SDL_Delay(5);
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(services_.log.warnings().empty());
}

TEST_F(SoundPlayerTest, AStopFadesTheLoopAndLetsThePraisePlayOn) {
    // A tool's loop stops as its step is done, in the frame the praise starts.
    engine::sdl::SdlSoundPlayer player(roots_);
    ASSERT_TRUE(player.audible());
    // The order fixes the channels: the loop takes the first effect channel and the praise the one
    // after it, which the checks below rely on.
    ASSERT_NE(player.play_effect("hum.mp3", true), 0u);
    ASSERT_NE(player.play_effect("bravo.mp3"), 0u);
    player.stop_all_effects();
    EXPECT_TRUE(Mix_Playing(kFirstEffectChannel));
    for (int waited = 0; waited < 2000 && Mix_Playing(kFirstEffectChannel); waited += 5) {
        SDL_Delay(5);
    }
    EXPECT_FALSE(Mix_Playing(kFirstEffectChannel));
    EXPECT_TRUE(Mix_Playing(kFirstEffectChannel + 1));
}

TEST_F(SoundPlayerTest, MissingAndUndecodableFilesAreSilentAndReportedOnce) {
    engine::sdl::SdlSoundPlayer player(roots_);
    // Repeats the requests so that a warning given per call, not per file, would show up as a
    // count of 3.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(player.play_effect("sounds/missing.mp3"), 0u);
        EXPECT_EQ(player.play_effect("sounds/broken.ogg"), 0u);
        player.play_background_music("sounds/missing-music.mp3", true);
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(Mix_PlayingMusic());
    // "missing-music.mp3" doesn't contain "missing.mp3", so the two counts stay separate.
    EXPECT_EQ(warnings_containing("missing.mp3"), 1);
    EXPECT_EQ(warnings_containing("broken.ogg"), 1);
    EXPECT_EQ(warnings_containing("missing-music.mp3"), 1);
}

TEST_F(SoundPlayerTest, MusicLoopsAndResumes) {
    engine::sdl::SdlSoundPlayer player(roots_);
    player.play_background_music("sounds/tap.wav", true);
    EXPECT_TRUE(Mix_PlayingMusic());
    player.pause_background_music();
    EXPECT_TRUE(Mix_PausedMusic());
    player.resume_background_music();
    EXPECT_FALSE(Mix_PausedMusic());
}

TEST_F(SoundPlayerTest, RenderedSoundsPlayFromMemoryAndRecordingsWin) {
    engine::sdl::SdlSoundPlayer player(roots_);
    EXPECT_NE(player.play_effect("pop.mp3"), 0u);
    // Only the envelope's 0.061 s is expected; the tolerance allows for rounding to whole samples.
    EXPECT_NEAR(playing_seconds(), 0.061, 0.002);
    // The chunk holds the tone itself (16-bit on the device), not silence.
    const Mix_Chunk* chunk = Mix_GetChunk(kFirstEffectChannel);
    ASSERT_NE(chunk, nullptr);
    int peak = 0;
    // Joins two bytes, low one first, into a signed sample: 0x00 and 0xF0 give 0xF000, which is
    // -4096 and counts as 4096. Widening to int before abs keeps -32768 from overflowing.
    for (Uint32 i = 0; i + 1 < chunk->alen; i += 2) {
        peak = std::max(peak, std::abs(static_cast<int>(
                                  static_cast<Sint16>(chunk->abuf[i] | chunk->abuf[i + 1] << 8))));
    }
    EXPECT_GT(peak, 3000);
    player.stop_all_effects();
    // The tone fades out on its channel; the recording plays on the next.
    EXPECT_NE(player.play_effect("sounds/tap.wav"), 0u);
    EXPECT_NEAR(playing_seconds(kFirstEffectChannel + 1), 1.0, 0.002);
    EXPECT_TRUE(services_.log.warnings().empty());
}

TEST_F(SoundPlayerTest, RenderedMusicWaitsForItsWorkerThenPlays) {
    engine::sdl::SdlSoundPlayer player(roots_,
                                       {.muted = false, .render_ahead = {"tune.mp3", "pop.mp3"}});
    player.play_background_music("tune.mp3", true);
    // The finished render is picked up in poll(), so the loop has to call it as a game's frame
    // would; it gives up after about 5 s.
    for (int i = 0; i < 500 && !Mix_PlayingMusic(); ++i) {
        player.poll();
        SDL_Delay(10);
    }
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(services_.log.warnings().empty());
}

TEST_F(SoundPlayerTest, TheFirstMixThatIsNotSilenceIsWhenSoundIsFirstHeard) {
    engine::sdl::SdlSoundPlayer player(roots_);
    player.play_background_music("sounds/tap.wav", true);
    // Gives the mixer time to run over the silent recording, so the next check sees real mixes and
    // not just a device that hasn't started.
    SDL_Delay(100);
    EXPECT_FALSE(player.first_heard()) << "silence is not heard";
    // Taken before the request, so that a time noted during the silent recording would fall before
    // it and fail.
    const auto asked = std::chrono::steady_clock::now();
    player.play_background_music("tune.mp3", true);
    // Doesn't call poll(), so the tune has to reach the mixer without it and the time has to be
    // noted by the mixing itself.
    for (int waited = 0; waited < 2000 && !player.first_heard(); waited += 5) {
        SDL_Delay(5);
    }
    ASSERT_TRUE(player.first_heard());
    EXPECT_GE(*player.first_heard(), asked);
    EXPECT_LT(*player.first_heard() - asked, std::chrono::milliseconds(500));
}

// What the device is handed, from the first sample that is not silence on: the left channel
// of each mix (16-bit stereo), and whether the right one always matched it.
class Heard {
  public:
    // Hooks into the final mix, after all channels and music are combined. Create it after the
    // player and before the music starts, or the first samples are missed; being declared later,
    // it's also destroyed first, while the player still exists.
    explicit Heard(std::size_t samples) : wanted_(samples) {
        Mix_RegisterEffect(MIX_CHANNEL_POST, &Heard::hear, nullptr, this);
    }
    ~Heard() { Mix_UnregisterEffect(MIX_CHANNEL_POST, &Heard::hear); }
    // The mixer holds this object's address, so a copy would unregister a hook it never
    // registered.
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

    // Waits until all wanted samples are heard; what was heard.
    std::vector<std::int16_t> wait(bool& channels_alike) {
        for (int waited = 0; waited < 5000 && !done(); waited += 10) {
            SDL_Delay(10);
        }
        const std::lock_guard lock(mutex_);
        channels_alike = channels_alike_;
        return left_;
    }

  private:
    // Takes the lock itself, so it must not be called with mutex_ held; wait() locks only after
    // its loop.
    bool done() {
        const std::lock_guard lock(mutex_);
        return left_.size() >= wanted_;
    }
    // Called by the mixer on the audio thread, hence the lock.
    static void hear(int, void* stream, int bytes, void* self) {
        auto& heard = *static_cast<Heard*>(self);
        const std::lock_guard lock(heard.mutex_);
        const auto* frames = static_cast<const std::int16_t*>(stream);
        for (int i = 0; i + 1 < bytes / 2; i += 2) {
            // Zeros are dropped only until the first sound; later ones belong to the tune. Left
            // samples 0, 0, 5, 0, 7 with three wanted are kept as 5, 0, 7. Once enough are kept
            // the rest is ignored, so left_ never grows past wanted_.
            if ((heard.left_.empty() && frames[i] == 0) || heard.left_.size() >= heard.wanted_) {
                continue;
            }
            heard.left_.push_back(frames[i]);
            heard.channels_alike_ = heard.channels_alike_ && frames[i] == frames[i + 1];
        }
    }

    // Guards left_ and channels_alike_, which the audio thread writes; wanted_ doesn't change
    // after construction.
    std::mutex mutex_;
    std::size_t wanted_;
    std::vector<std::int16_t> left_;
    bool channels_alike_ = true;
};

// A tune of 0.4 s, looped, heard for 0.6 s: the samples of a full render from its first one
// that is not silence on, and across the seam where it starts again.
TEST_F(SoundPlayerTest, TheMusicHeardIsTheFullRenderFromDiskOrMemoryAndAcrossItsSeam) {
    const std::string recipe = "kind music\ntempo 600\nlayer triangle\nnotes C5 E5 G5 C6\n";
    write_file(assets_.path() / "sounds/short_tune.sound", recipe);
    const std::vector<std::int16_t> rendered =
        engine::render_sound(
            std::get<engine::SoundRecipe>(engine::parse_sound_recipe(recipe, "short_tune.sound")))
            .samples;
    // Four notes at 600 beats a minute last 0.1 s each, and 0.4 s at 44100 Hz is 17640 samples.
    ASSERT_EQ(rendered.size(), 17640u);
    // The listener starts at the first non-zero sample, so the reference has to be lined up with
    // the same point.
    const std::size_t first_sound =
        std::find_if(rendered.begin(), rendered.end(), [](std::int16_t x) { return x != 0; }) -
        rendered.begin();
    // Lives across both rounds of the loop, so that the second player finds what the first one
    // kept.
    TempDir cache;
    const engine::sdl::SoundOptions options{
        .muted = false, .render_ahead = {"short_tune.mp3"}, .music_cache = cache.path()};
    // The first start renders the tune and keeps it; the second plays it from the disk.
    for (const char* start : {"rendered", "kept"}) {
        SCOPED_TRACE(start);
        std::vector<std::int16_t> heard;
        bool channels_alike = false;
        {
            engine::sdl::SdlSoundPlayer player(roots_, options);
            // One and a half lengths, 26460 samples, is enough to cross the seam once.
            Heard listener(rendered.size() * 3 / 2);
            player.play_background_music("short_tune.mp3", true);
            if (std::string_view(start) == "kept") {
                EXPECT_TRUE(Mix_PlayingMusic()) << "waits for nothing";
            }
            for (int i = 0; i < 500 && !Mix_PlayingMusic(); ++i) {
                player.poll();
                SDL_Delay(10);
            }
            heard = listener.wait(channels_alike);
        }
        ASSERT_EQ(heard.size(), rendered.size() * 3 / 2);
        EXPECT_TRUE(channels_alike);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            // The index wraps where the tune starts again: with first_sound at 1, i = 17639
            // compares with sample 0. Counting the differences gives one failure instead of
            // thousands.
            differing += heard[i] != rendered[(first_sound + i) % rendered.size()];
        }
        EXPECT_EQ(differing, 0u);
    }
    EXPECT_TRUE(services_.log.warnings().empty());
}

TEST_F(SoundPlayerTest, KeptMusicIsPlayedAsKeptAndAStaleCopyIsNeverFound) {
    TempDir cache;
    const engine::sdl::SoundOptions options{
        .muted = false, .render_ahead = {}, .music_cache = cache.path()};
    // Has to match the fixture's tune.sound byte for byte, because the kept file is looked up by
    // the recipe's text.
    const std::string recipe = "kind music\ntempo 240\nlayer triangle\nnotes C5 E5 G5 C6\n";
    // What is kept under the recipe is what plays: here a steady level, which no render makes.
    const std::vector<std::int16_t> steady(4410, 1234);
    write_file(engine::sdl::MusicCache(cache.path()).file_of(recipe),
               engine::wav_file_bytes(steady));
    {
        engine::sdl::SdlSoundPlayer player(roots_, options);
        Heard listener(1000);
        player.play_background_music("tune.mp3", true);
        bool channels_alike = false;
        const std::vector<std::int16_t> heard = listener.wait(channels_alike);
        EXPECT_EQ(heard, std::vector<std::int16_t>(1000, 1234));
    }
    // The recipe changed: the copy kept for the old one is not played.
    write_file(assets_.path() / "sounds/tune.sound", recipe + "level 0.5\n");
    {
        engine::sdl::SdlSoundPlayer player(roots_, options);
        Heard listener(1000);
        player.play_background_music("tune.mp3", true);
        bool channels_alike = false;
        const std::vector<std::int16_t> heard = listener.wait(channels_alike);
        EXPECT_NE(heard, std::vector<std::int16_t>(1000, 1234));
    }
}

TEST_F(SoundPlayerTest, ABadRecipeIsSilentWithOneWarningNamingItsLine) {
    engine::sdl::SdlSoundPlayer player(roots_);
    // Effect and music requests share the one warning: six requests for the same bad recipe, one
    // report.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(player.play_effect("bad.mp3"), 0u);
        player.play_background_music("bad.mp3", true);
        player.poll();
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(services_.log.warnings().size(), 1u);
    EXPECT_EQ(warnings_containing("bad.sound:3: level wants"), 1);
}

TEST_F(SoundPlayerTest, VolumesAreClampedAndMapOntoTheMixer) {
    struct Case {
        float given, kept;
        int mixer;
    };
    engine::sdl::SdlSoundPlayer player(roots_);
    // The mixer's full volume is 128, so 0.5 maps to 64. A negative volume handed to the mixer
    // would only query it, so -1 has to be clamped to 0 to silence anything.
    for (Case c : {Case{0.5f, 0.5f, 64}, Case{1.0f, 1.0f, MIX_MAX_VOLUME}, Case{0, 0, 0},
                   Case{2.5f, 1.0f, MIX_MAX_VOLUME}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(c.given);
        player.set_background_music_volume(c.given);
        player.set_effects_volume(c.given);
        EXPECT_EQ(player.background_music_volume(), c.kept);
        EXPECT_EQ(player.effects_volume(), c.kept);
        // Passing -1 reads the volume without changing it.
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer);
        EXPECT_EQ(Mix_Volume(kFirstEffectChannel, -1), c.mixer);
        // The voice stays under the effects.
        EXPECT_EQ(Mix_Volume(kVoiceChannel, -1),
                  static_cast<int>(std::lround(c.kept * engine::kVoiceShare * MIX_MAX_VOLUME)));
    }
}

TEST_F(SoundPlayerTest, TheVoicePlaysOnItsOwnChannelOneLineAtATime) {
    engine::sdl::SdlSoundPlayer player(roots_);
    ASSERT_TRUE(player.audible());
    player.play_voice("giggle");
    EXPECT_EQ(Mix_Playing(kVoiceChannel), 1);
    // Kept to tell by address, below, that the same line is still on the channel.
    const Mix_Chunk* giggle = Mix_GetChunk(kVoiceChannel);
    EXPECT_NEAR(playing_seconds(kVoiceChannel), 0.51, 0.01);
    // Effects never take the voice's channel, and a second line waits for none: it is dropped.
    for (int i = 0; i < 40; ++i) {
        player.play_effect("sounds/tap.wav");
    }
    player.play_voice("eek");
    EXPECT_EQ(Mix_GetChunk(kVoiceChannel), giggle);
    // Once the voice is quiet the next line plays.
    Mix_HaltChannel(kVoiceChannel);
    player.play_voice("eek");
    EXPECT_NEAR(playing_seconds(kVoiceChannel), 0.16, 0.01);
    // A missing line plays nothing and is reported once, by its file.
    Mix_HaltChannel(-1);
    // There is a sounds/hum.sound, but a voice line is looked up in the voice folder only, so it
    // doesn't stand in.
    player.play_voice("hum");
    player.play_voice("hum");
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(warnings_containing("voice/hum.wav"), 1);
}

TEST_F(SoundPlayerTest, MutedPlayerKeepsItsBookkeepingButPlaysNothing) {
    engine::sdl::SdlSoundPlayer player(roots_, {.muted = true, .render_ahead = {}});
    EXPECT_FALSE(player.audible());
    EXPECT_FALSE(player.audio_open());
    // An existing file still gets an id though nothing sounds, and a missing one still gives 0 and
    // a warning, so callers see the same results as with sound on.
    EXPECT_NE(player.play_effect("sounds/tap.wav"), 0u);
    EXPECT_EQ(player.play_effect("sounds/missing.mp3"), 0u);
    player.play_voice("giggle");
    player.play_background_music("sounds/tap.wav", true);
    player.set_effects_volume(0.25f);
    player.set_background_music_volume(0.75f);
    EXPECT_EQ(player.effects_volume(), 0.25f);
    EXPECT_EQ(player.background_music_volume(), 0.75f);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(warnings_containing("missing.mp3"), 1);
}

TEST_F(SoundPlayerTest, NoAudioDeviceMeansSilentWithOneWarning) {
    // Copied into a string at once, since the pointer from getenv may not survive the setenv
    // below.
    const std::string previous =
        std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    // Has to be set before the player is made, as the driver is chosen when the audio is opened.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        engine::sdl::SdlSoundPlayer player(roots_);
        EXPECT_FALSE(player.audio_open());
        EXPECT_NE(player.play_effect("sounds/tap.wav"), 0u);
        player.play_background_music("sounds/tap.wav", true);
        player.set_effects_volume(0.5f);
        EXPECT_EQ(player.effects_volume(), 0.5f);
    }
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    // The failure to open is reported once; the effect and music requested afterwards add nothing.
    EXPECT_EQ(services_.log.warnings().size(), 1u);
    EXPECT_EQ(warnings_containing("sound is off"), 1);
}

}  // namespace
}  // namespace quillora_test
