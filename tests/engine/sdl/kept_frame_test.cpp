// The kept picture: a frame drawn by its changed areas alone looks as the whole frame drawn
// afresh, and the window events that must draw again are told apart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/action.h"
#include "engine/frame_recorder.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/sdl/window.h"
#include "engine/sprite.h"
#include "sdl_fixture.h"

namespace quillora_test {
namespace {

// The scene drawn by changes into the fixture's target, and whole into a second one.
class KeptFrame : public SdlSceneTest {
  protected:
    KeptFrame() {
        std::string error;
        whole_target_ = engine::sdl::SoftwareTarget::create(error);
        EXPECT_TRUE(whole_target_) << error;
        whole_ = std::make_unique<engine::sdl::SdlCanvas>(whole_target_->renderer(), fonts_,
                                                          engine_->textures());
    }
    ~KeptFrame() override { whole_.reset(); }

    // Steps one frame and draws it both ways; returns whether it changed.
    bool frame() {
        engine_->step();
        const engine::FrameChange change = recorder_.record(*engine_);
        if (change.changed) {
            canvas_->draw_kept_frame({768, 1024}, recorder_.frame(), change);
            recorder_.drawn();
        }
        whole_->begin_frame({768, 1024});
        engine_->draw(*whole_);
        return change.changed;
    }

    // The first pixel where the two pictures differ, or "" when none does.
    [[nodiscard]] std::string first_difference() const {
        for (int y = 0; y < 1024; ++y) {
            for (int x = 0; x < 768; ++x) {
                const engine::Color4B a = target_->pixel(x, y);
                const engine::Color4B b = whole_target_->pixel(x, y);
                if (a != b) {
                    return std::to_string(x) + "," + std::to_string(y) + ": " +
                           std::to_string(a.r) + " " + std::to_string(a.g) + " " +
                           std::to_string(a.b) + " " + std::to_string(a.a) + " against " +
                           std::to_string(b.r) + " " + std::to_string(b.g) + " " +
                           std::to_string(b.b) + " " + std::to_string(b.a);
                }
            }
        }
        return "";
    }

    std::unique_ptr<engine::sdl::SoftwareTarget> whole_target_;
    std::unique_ptr<engine::sdl::SdlCanvas> whole_;
    engine::FrameRecorder recorder_;
};

// Pictures at their own size: SDL's software renderer stretches a picture cut by a clip from a
// source box it rounds afresh, a level or two apart from the whole one (GL's scissor does not).
TEST_F(KeptFrame, ChangedAreasAloneGiveTheWholeFramesPixels) {
    auto* backdrop =
        scene_->add_child(engine::ColorLayer::create({30, 60, 90, 255}, {768, 1024}), -2);
    scene_->add_child(engine::Sprite::create("named.png"), -1)->set_position(384, 512);
    auto* turning = scene_->add_child(engine::Sprite::create("red.png"));
    turning->set_position(200, 800);
    turning->run_action(engine::rotate_by(1, 90));
    auto* moving = scene_->add_child(engine::Sprite::create("disc.png"));
    moving->set_position(100, 100);
    moving->run_action(engine::move_by(1, {500, 37}));
    auto* fading = scene_->add_child(engine::Sprite::create("blue.png"));
    fading->set_position(600, 600);
    fading->run_action(engine::fade_out(0.5));
    auto* label = scene_->add_child(engine::Label::create_with_ttf("Hello", "", 40));
    label->set_position(384, 300);
    engine::ParticleDefinition sparks;
    sparks.duration = 0.5;
    scene_->add_child(std::make_unique<engine::ParticleEffect>("sparks", sparks))
        ->set_position(500, 200);
    for (int i = 0; i < 120; ++i) {
        if (i == 20) {
            label->set_string("Goodbye, everyone");
        }
        if (i == 40) {
            turning->remove_from_parent();
        }
        // Drawn whole onto the output, then by parts into the picture left behind.
        if (i == 50) {
            backdrop->set_color({30, 60, 91, 255});
        }
        frame();
        ASSERT_EQ(first_difference(), "") << "frame " << i;
    }
    // At rest nothing is drawn, and the kept picture still holds the frame.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(frame());
    }
    EXPECT_EQ(first_difference(), "");
}

TEST_F(KeptFrame, ALostPictureIsDrawnWhole) {
    auto* sprite = scene_->add_child(engine::Sprite::create("red.png"));
    sprite->set_position(384, 512);
    frame();
    canvas_->forget_kept_frame();
    SDL_SetRenderDrawColor(target_->renderer(), 9, 9, 9, 255);
    SDL_RenderClear(target_->renderer());
    // Only the sprite changed, but the picture it would be drawn into is gone.
    sprite->set_position(380, 512);
    frame();
    EXPECT_EQ(first_difference(), "");
}

// With no texture kept past the frame that drew it, a picture that shows outside the parts
// redrawn is still on screen: it is not freed and made again at every frame.
TEST_F(KeptFrame, APictureShownOutsideThePartsRedrawnIsKept) {
    engine::sdl::SdlCanvas canvas(target_->renderer(), fonts_, engine_->textures(), nullptr,
                                  engine::sdl::SdlCanvas::kPictureBudget, 0);
    scene_->add_child(engine::Sprite::create("named.png"))->set_position(384, 800);
    auto* moving = scene_->add_child(engine::Sprite::create("disc.png"));
    moving->set_position(100, 100);
    moving->run_action(engine::move_by(1, {200, 0}));
    for (int i = 0; i < 30; ++i) {
        engine_->step();
        const engine::FrameChange change = recorder_.record(*engine_);
        ASSERT_TRUE(change.changed);
        canvas.draw_kept_frame({768, 1024}, recorder_.frame(), change);
        recorder_.drawn();
        ASSERT_EQ(canvas.texture_count(), 2u) << "frame " << i;
    }
}

TEST(WindowDamage, TellsTheEventsThatMustDrawAgain) {
    using engine::sdl::WindowDamage;
    struct Case {
        Uint32 type;
        Uint8 window_event;
        WindowDamage expected;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, WindowDamage::redraw},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESIZED, WindowDamage::redraw},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, WindowDamage::redraw},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, WindowDamage::redraw},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, WindowDamage::redraw},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED, WindowDamage::redraw},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED, WindowDamage::none},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, WindowDamage::none},
        {SDL_RENDER_TARGETS_RESET, 0, WindowDamage::targets_lost},
        {SDL_RENDER_DEVICE_RESET, 0, WindowDamage::textures_lost},
        {SDL_MOUSEMOTION, 0, WindowDamage::none},
    };
    for (const Case& c : cases) {
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        event.type = c.type;
        event.window.event = c.window_event;
        EXPECT_EQ(engine::sdl::damage_of(event), c.expected)
            << "event " << c.type << "/" << static_cast<int>(c.window_event);
    }
}

}  // namespace
}  // namespace quillora_test
