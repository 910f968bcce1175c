// The page's pointer, key and visibility events turned into engine touches, keys and lifecycle
// calls; built natively, since the page input needs nothing of the browser.
#include "engine/web/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/node.h"
#include "support/headless_services.h"

namespace engine::web {
namespace {

class PageInputTest : public testing::Test {
  protected:
    PageInputTest() {
        EngineConfig config;
        config.services = services_.all();
        engine_ = std::make_unique<Engine>(std::move(config));
        engine_->create_view("page test");
        auto scene = Scene::create();
        Node* node = scene->add_child(Node::create());
        engine_->run_with_scene(std::move(scene));
        TouchListener listener;
        listener.on_began = [this](const Touch&) {
            seen_.push_back("began");
            return true;
        };
        listener.on_moved = [this](const Touch&) { seen_.push_back("moved"); };
        listener.on_ended = [this](const Touch& t) {
            seen_.push_back("ended " + std::to_string(static_cast<int>(t.view_location.x)) + " " +
                            std::to_string(static_cast<int>(t.view_location.y)));
        };
        node->add_touch_listener(std::move(listener));
        input_ = std::make_unique<PointerInput>(*engine_, Lifecycle{[this] {
                                                                        seen_.push_back("hidden");
                                                                        engine_->stop_animation();
                                                                    },
                                                                    [this] {
                                                                        seen_.push_back("shown");
                                                                        engine_->start_animation();
                                                                    }});
    }

    HeadlessServices services_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PointerInput> input_;
    std::vector<std::string> seen_;
};

// No frame runs while the page is hidden: a touch's end left in the queue would reach the game
// only when the page is shown again, and the loop the touch started would play on till then.
TEST_F(PageInputTest, HidingThePageEndsAHeldTouchAtOnceBeforeTheGameGoesAway) {
    input_->pointer(PointerPhase::down, 4, {10, 20});
    engine_->step();
    input_->pointer(PointerPhase::move, 4, {30, 40});
    input_->set_hidden(true);
    EXPECT_EQ(seen_, (std::vector<std::string>{"began", "moved", "ended 30 40", "hidden"}));
    EXPECT_FALSE(input_->touch_held());
    EXPECT_FALSE(engine_->finger_down());

    // Pointers while hidden are not touches; back again, nothing of the old touch arrives.
    EXPECT_FALSE(input_->pointer(PointerPhase::up, 4, {50, 60}));
    input_->set_hidden(false);
    engine_->step();
    EXPECT_EQ(seen_.back(), "shown");
    EXPECT_EQ(seen_.size(), 5u);
}

TEST_F(PageInputTest, HidingWithNoTouchHeldOnlyTellsTheGame) {
    input_->pointer(PointerPhase::down, 4, {10, 20});
    input_->pointer(PointerPhase::up, 4, {10, 20});
    engine_->step();
    input_->set_hidden(true);
    input_->set_hidden(true);
    EXPECT_EQ(seen_, (std::vector<std::string>{"began", "ended 10 20", "hidden"}));
}

}  // namespace
}  // namespace engine::web
