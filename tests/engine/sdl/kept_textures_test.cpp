// The textures kept past the frame that drew them: screens left behind are freed past the kept
// bytes, least recently drawn first, never what the last frame drew, and a freed picture comes
// back with the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/formats/catalogue.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/pictures.h"
#include "engine/sdl/software_target.h"
#include "sdl_fixture.h"
#include "texture_store.h"

namespace quillora_test {
namespace {

// Drawn art (kept on disk between makes), a labelled placeholder and a real file, over three
// screens; "sky.png" is on two of them.
constexpr const char* kCatalogue = R"(
"sky.png" 300x200 rect #3080e0 " " art scene.svg
"sun.png" 120x120 ellipse #f0c020 " " art scene.svg
"sea.png" 400x300 rect #106090 " " art scene.svg
"boat.png" 200x80 rect #a05020 "Boat"
"hill.png" 500x200 rect #40a040 " " art scene.svg
)";

struct Shown {
    const char* image;
    double x;
    double y;
};

using Screen = std::vector<Shown>;

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all{
        {{"sky.png", 20, 700}, {"sun.png", 500, 800}, {"photo.png", 100, 100}},
        {{"sea.png", 100, 300}, {"boat.png", 300, 700}},
        {{"hill.png", 100, 100}, {"sky.png", 400, 600}},
    };
    return all;
}

class KeptTexturesTest : public SdlEngineTest {
  protected:
    KeptTexturesTest() {
        write_file(assets_.path() / "art" / "scene.svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="{{width}}" )"
                   R"(height="{{height}}" viewBox="0 0 10 10" preserveAspectRatio="none">)"
                   R"(<rect width="10" height="10" fill="{{fill}}"/>)"
                   R"(<circle cx="3" cy="4" r="2.5" fill="#ffffff" opacity="0.6"/></svg>)");
        write_quarters(assets_.path() / "photo.png", 64, 64);
        std::string error;
        EXPECT_TRUE(catalogue_.parse(kCatalogue, "kept.txt", error)) << error;
        std::string target_error;
        target_ = engine::sdl::SoftwareTarget::create(target_error);
        EXPECT_TRUE(target_) << target_error;
    }

    // The bytes of a screen's pictures, each counted once.
    std::size_t bytes_of(const Screen& screen) {
        std::size_t bytes = 0;
        std::vector<const engine::Texture*> counted;
        for (const Shown& shown : screen) {
            const engine::Texture& texture = textures_.get(shown.image);
            if (std::find(counted.begin(), counted.end(), &texture) == counted.end()) {
                counted.push_back(&texture);
                bytes += static_cast<std::size_t>(texture.size.width * texture.size.height) * 4;
            }
        }
        return bytes;
    }

    // Draws one frame of `screen` and gives back every pixel of the target.
    std::vector<std::uint8_t> draw(engine::sdl::SdlCanvas& canvas, const Screen& screen) {
        canvas.begin_frame({768, 1024});
        for (const Shown& shown : screen) {
            const engine::Texture& texture = textures_.get(shown.image);
            canvas.draw_image(texture, engine::Transform::translation(shown.x, shown.y),
                              texture.size, 255);
        }
        const SDL_Surface& out = *target_->surface();
        const auto* first = static_cast<const std::uint8_t*>(out.pixels);
        return {first, first + static_cast<std::size_t>(out.pitch) * out.h};
    }

    engine::AssetCatalogue catalogue_;
    engine::TextureCache textures_{font_roots_, catalogue_};
    TempDir cache_dir_;
    std::unique_ptr<engine::sdl::SoftwareTarget> target_;
};

TEST_F(KeptTexturesTest, ScreensVisitedInTurnAreFreedAndDrawnAgainTheSame) {
    engine::sdl::Pictures pictures(fonts_, textures_, 2, cache_dir_.path());
    // Less than the second and third screens take: each visit frees what came before, and the
    // third is held whole although it alone is over.
    const std::size_t kept = 500'000;
    ASSERT_GT(bytes_of(screens()[2]), kept);
    engine::sdl::SdlCanvas canvas(target_->renderer(), fonts_, textures_, &pictures,
                                  engine::sdl::SdlCanvas::kPictureBudget, kept);
    std::vector<std::vector<std::uint8_t>> first_sight(screens().size());
    for (int visit = 0; visit < 7; ++visit) {
        const std::size_t index = static_cast<std::size_t>(visit) % screens().size();
        const Screen& screen = screens()[index];
        SCOPED_TRACE("visit " + std::to_string(visit));
        for (int frame = 0; frame < 3; ++frame) {
            std::vector<std::uint8_t> pixels = draw(canvas, screen);
            if (first_sight[index].empty()) {
                first_sight[index] = std::move(pixels);
            } else {
                EXPECT_TRUE(pixels == first_sight[index]) << "frame " << frame;
            }
            if (frame > 0) {
                // Once the frame that changed screens is drawn, only this screen's pictures
                // are held beyond the kept bytes.
                EXPECT_GE(canvas.picture_bytes(), bytes_of(screen));
                EXPECT_LE(canvas.picture_bytes(), std::max(kept, bytes_of(screen)));
            }
        }
    }
}

// The store itself: which textures go, in which order, and what is never touched.
class KeptTextureStoreTest : public KeptTexturesTest {
  protected:
    engine::sdl::TextureStore store(
        std::size_t kept, std::uint64_t idle = std::numeric_limits<std::uint64_t>::max()) {
        return engine::sdl::TextureStore(target_->renderer(), pictures_, textures_,
                                         engine::sdl::SdlCanvas::kPictureBudget, kept, idle);
    }

    static std::size_t bytes(const engine::Texture& texture) {
        return static_cast<std::size_t>(texture.size.width * texture.size.height) * 4;
    }

    engine::sdl::Pictures pictures_{fonts_, textures_, 0, std::nullopt};
    const engine::Texture& sun_ = textures_.get("sun.png");
    const engine::Texture& boat_ = textures_.get("boat.png");
    const engine::Texture& sky_ = textures_.get("sky.png");
};

TEST_F(KeptTextureStoreTest, TheLeastRecentlyDrawnGoFirst) {
    engine::sdl::TextureStore kept = store(bytes(boat_) + bytes(sky_));
    for (const engine::Texture* texture : {&sun_, &boat_, &sky_}) {
        kept.next_frame();
        ASSERT_TRUE(kept.get(*texture));
    }
    kept.next_frame();
    // The sun, drawn longest ago, made room; the boat fits beside the sky.
    EXPECT_EQ(kept.bytes(), bytes(boat_) + bytes(sky_));
    ASSERT_TRUE(kept.get(sun_));
    kept.next_frame();
    // Now the boat is the oldest.
    EXPECT_EQ(kept.bytes(), bytes(sun_) + bytes(sky_));
    EXPECT_EQ(kept.size(), 2u);
}

TEST_F(KeptTextureStoreTest, WhatTheLastFrameDrewIsNeverFreed) {
    // Nothing may be kept, yet what is on screen stays: the same SDL textures, not made again.
    engine::sdl::TextureStore kept = store(0);
    static int mark = 0;
    kept.next_frame();
    for (const engine::Texture* texture : {&sun_, &boat_, &sky_}) {
        SDL_Texture* made = kept.get(*texture);
        ASSERT_TRUE(made);
        SDL_SetTextureUserData(made, &mark);
    }
    for (int frame = 0; frame < 5; ++frame) {
        kept.next_frame();
        for (const engine::Texture* texture : {&sun_, &boat_, &sky_}) {
            EXPECT_EQ(SDL_GetTextureUserData(kept.get(*texture)), &mark) << texture->name;
        }
    }
    // A frame without the boat lets it go at the next one.
    kept.next_frame();
    ASSERT_TRUE(kept.get(sun_));
    ASSERT_TRUE(kept.get(sky_));
    kept.next_frame();
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.bytes(), bytes(sun_) + bytes(sky_));
}

TEST_F(KeptTextureStoreTest, WhatIsNotDrawnForTheIdleFramesGoesWithinTheKeptBytes) {
    // Room for all, yet the sky, left after the first frame, goes once it has been idle for
    // longer than three frames; the sun and the boat, drawn every frame, stay the same textures.
    engine::sdl::TextureStore kept = store(std::numeric_limits<std::size_t>::max(), 3);
    static int mark = 0;
    kept.next_frame();
    for (const engine::Texture* texture : {&sun_, &boat_, &sky_}) {
        SDL_SetTextureUserData(kept.get(*texture), &mark);
    }
    for (int frame = 1; frame <= 5; ++frame) {
        kept.next_frame();
        for (const engine::Texture* texture : {&sun_, &boat_}) {
            EXPECT_EQ(SDL_GetTextureUserData(kept.get(*texture)), &mark) << texture->name;
        }
        EXPECT_EQ(kept.size(), frame <= 3 ? 3u : 2u) << "frame " << frame;
    }
    EXPECT_EQ(kept.bytes(), bytes(sun_) + bytes(boat_));
    // Wanted again, it is made again.
    ASSERT_TRUE(kept.get(sky_));
    EXPECT_EQ(kept.bytes(), bytes(sun_) + bytes(boat_) + bytes(sky_));
}

TEST_F(KeptTexturesTest, AScreenLeftLongAgoIsDrawnAgainTheSame) {
    engine::sdl::Pictures pictures(fonts_, textures_, 2, cache_dir_.path());
    engine::sdl::SdlCanvas canvas(target_->renderer(), fonts_, textures_, &pictures);
    const std::vector<std::uint8_t> first = draw(canvas, screens()[0]);
    for (std::uint64_t frame = 0; frame <= engine::sdl::SdlCanvas::kIdleFrames; ++frame) {
        (void)draw(canvas, screens()[1]);
    }
    // Only the screen in view is held now, then the first comes back as it was.
    EXPECT_EQ(canvas.picture_bytes(), bytes_of(screens()[1]));
    EXPECT_TRUE(draw(canvas, screens()[0]) == first);
}

// Pictures made ahead that no frame takes: freed after a while, and made the same when wanted.
TEST_F(KeptTexturesTest, PicturesMadeAheadAndNeverTakenAreFreedAndMadeAgainTheSame) {
    engine::sdl::Pictures pictures(fonts_, textures_, 2, cache_dir_.path());
    const engine::Texture& sky = textures_.get("sky.png");
    const engine::Texture& boat = textures_.get("boat.png");
    const engine::Texture& sun = textures_.get("sun.png");
    pictures.prepare_new();
    // The sun is taken at once, as a screen draws it: nothing of it stays made ahead.
    ASSERT_TRUE(pictures.take(sun, 120, 120));
    const std::size_t ahead = (300 * 200 + 200 * 80) * 4;
    for (int wait = 0; wait < 500 && pictures.unclaimed_bytes() < ahead; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(pictures.unclaimed_bytes(), ahead);
    for (std::uint64_t frame = 0; frame < engine::sdl::Pictures::kUnclaimedFrames; ++frame) {
        pictures.next_frame();
    }
    EXPECT_EQ(pictures.unclaimed(), 2u);
    pictures.next_frame();
    EXPECT_EQ(pictures.unclaimed(), 0u);
    EXPECT_EQ(pictures.unclaimed_bytes(), 0u);
    // Nor are they prepared again; taken, they match pictures made afresh on this thread.
    pictures.prepare_new();
    EXPECT_EQ(pictures.unclaimed(), 0u);
    engine::sdl::Pictures fresh(fonts_, textures_, 0);
    for (const auto& [texture, w, h] : {std::tuple{&sky, 300, 200}, std::tuple{&boat, 200, 80}}) {
        const engine::sdl::SurfacePtr again = pictures.take(*texture, w, h);
        const engine::sdl::SurfacePtr made = fresh.take(*texture, w, h);
        ASSERT_TRUE(again && made) << texture->name;
        ASSERT_EQ(again->pitch, made->pitch);
        EXPECT_EQ(
            std::memcmp(again->pixels, made->pixels, static_cast<std::size_t>(made->pitch) * h), 0)
            << texture->name;
    }
}

}  // namespace
}  // namespace quillora_test
