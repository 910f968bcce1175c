// Faults planted in the real game for the monkey's newer parts to find: a spa that stops
// answering after step 10, which only the child's way of playing gets to, and a picture made
// anew on every visit and never freed, which only the monkey in a window sees.
#include <gtest/gtest.h>

#include <sstream>

#include "desktop/monkey/monkey.h"
#include "desktop/monkey/monkey_options.h"
#include "engine/sprite.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "shell/session/temp_dir.h"

namespace desktop {
namespace {

const spa_screen_playarea* running_spa(engine::Engine& engine) {
    const engine::Scene* scene = engine.running_scene();
    if (scene == nullptr || scene->children().empty()) {
        return nullptr;
    }
    return dynamic_cast<const spa_screen_playarea*>(scene->children().front().get());
}

class PlantedFault : public testing::Test {
  protected:
    // Runs the monkey with `args` and the fault; returns its exit status.
    int run(std::vector<std::string_view> args, std::function<void(engine::Engine&)> fault) {
        std::string error;
        auto dir = TempDir::create("quillora-planted-fault", error);
        EXPECT_TRUE(dir) << error;
        const std::string data = "--data-dir=" + (dir->path() / "data").string();
        args.push_back(data);
        args.push_back("--lang=en");
        ParsedMonkeyOptions parsed = parse_monkey_options(args);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        parsed.options.planted_fault = std::move(fault);
        out_.str("");
        err_.str("");
        return run_monkey(parsed.options, out_, err_);
    }

    std::ostringstream out_;
    std::ostringstream err_;
};

// Past step 10 the spa takes no more touches, for good.
void spa_stops_answering_after_step_ten(engine::Engine& engine) {
    const spa_screen_playarea* spa = running_spa(engine);
    if (spa != nullptr && spa->tool_needto_use > 10) {
        engine.dispatcher().set_enabled(false);
    }
}

TEST_F(PlantedFault, TheChildFindsASpaThatStopsAnsweringAfterStepTen) {
    EXPECT_EQ(
        run({"--seed=1", "--events=8000", "--profile=child"}, spa_stops_answering_after_step_ten),
        1);
    EXPECT_NE(err_.str().find("FOUND at event"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("freeze: the event dispatcher has been off"), std::string::npos)
        << err_.str();
    EXPECT_NE(out_.str().find("spa furthest step 11 of 17"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("final screen spa_screen_playarea"), std::string::npos) << out_.str();

    // The random monkey, given as many events, never gets that far.
    EXPECT_EQ(run({"--seed=1", "--events=8000"}, spa_stops_answering_after_step_ten), 0)
        << err_.str();
}

// Every visit to a screen shows one of its pictures under a name never used before, which has no
// art: the window's canvas makes one more default picture a visit and keeps it.
class NewPictureEveryVisit {
  public:
    void operator()(engine::Engine& engine) {
        engine::Scene* scene = engine.running_scene();
        if (scene == nullptr || scene == last_ || scene->children().empty()) {
            return;
        }
        last_ = scene;
        for (const auto& child : scene->children().front()->children()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get())) {
                sprite->set_image("planted-" + std::to_string(++visits_) + ".png");
                return;
            }
        }
    }

  private:
    const engine::Scene* last_ = nullptr;
    int visits_ = 0;
};

TEST_F(PlantedFault, TheWindowMonkeyFindsATextureNeverFreed) {
    const std::vector<std::string_view> args = {"--seed=5", "--events=3000", "--window=192x256"};
    EXPECT_EQ(run(args, NewPictureEveryVisit()), 1);
    EXPECT_NE(err_.str().find("unbounded growth: the textures beyond the art held at the start"),
              std::string::npos)
        << err_.str();

    // The same run without the fault is clean, and counts the window's textures.
    EXPECT_EQ(run(args, nullptr), 0) << err_.str();
    EXPECT_NE(out_.str().find("screen HelloWorld: peak "), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find(" textures"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("in a window: worst drawing "), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace desktop
