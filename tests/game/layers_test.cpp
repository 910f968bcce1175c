// game/ is a stack: a file includes game headers of its own layer and of the layers below it
// only, so that nothing low knows what is built on it. From the bottom: state, bridge,
// framework, panels, then the screens and each activity side by side (none includes another),
// and app/ on top, which only the players' entry points and the tests include. The engine
// includes nothing of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string_view folder;  // under game/
    int height;
};

constexpr std::array<Layer, 9> kLayers{{
    {"state", 0},
    {"bridge", 1},
    {"framework", 2},
    {"panels", 3},
    {"screens", 4},
    {"activities/spa", 4},
    {"activities/makeup", 4},
    {"activities/dressup", 4},
    {"app", 5},
}};

// The top-level folders whose files may include game/app/.
constexpr std::array<std::string_view, 4> kAppIncluders{"desktop", "web", "shell", "tests"};

// The layer of a path relative to the root ("game/screens/HelloWorld.h"); none outside game/.
std::optional<Layer> layer_of(std::string_view path) {
    for (const Layer& layer : kLayers) {
        const std::string prefix = "game/" + std::string(layer.folder) + "/";
        if (path.starts_with(prefix)) {
            return layer;
        }
    }
    return std::nullopt;
}

std::vector<std::string> game_includes(const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s*"(game/[^"]+)")re");
    std::vector<std::string> found;
    std::ifstream in(file);
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, match, include)) {
            found.push_back(match[1]);
        }
    }
    return found;
}

// Every include of the tree at `root` that breaks the stack, as "FILE includes HEADER", and
// every game source outside the layers, as "FILE is in no layer".
std::vector<std::string> arrows_up(const fs::path& root) {
    std::vector<std::string> wrong;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (it->is_directory() &&
            (name == "build" || name == "node_modules" || name.starts_with("."))) {
            it.disable_recursion_pending();
            continue;
        }
        if (path.extension() != ".cpp" && path.extension() != ".h") {
            continue;
        }
        const std::string file = path.lexically_relative(root).generic_string();
        const std::string top = file.substr(0, file.find('/'));
        const std::optional<Layer> own = layer_of(file);
        if (top == "game" && !own) {
            wrong.push_back(file + " is in no layer");
            continue;
        }
        for (const std::string& header : game_includes(path)) {
            const std::optional<Layer> to = layer_of(header);
            bool fits;
            if (own) {
                fits = to && (to->folder == own->folder || to->height < own->height);
            } else if (top == "engine") {
                fits = false;
            } else {
                fits = !header.starts_with("game/app/") ||
                       std::find(kAppIncluders.begin(), kAppIncluders.end(), top) !=
                           kAppIncluders.end();
            }
            if (!fits) {
                wrong.push_back(file + " includes " + header);
            }
        }
    }
    std::sort(wrong.begin(), wrong.end());
    return wrong;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(Layers, AnIncludeUpOrAcrossIsFoundAndOneDownOrWithinIsNot) {
    struct Case {
        const char* file;
        const char* header;
        bool fits;
    };
    const Case cases[] = {
        {"game/screens/level_screen.cpp", "game/screens/HelloWorld.h", true},
        {"game/screens/level_screen.cpp", "game/framework/Places.h", true},
        {"game/activities/spa/spa_tool_rules.cpp", "game/panels/Setting_Playarea.h", true},
        {"game/app/Application.cpp", "game/activities/spa/spa_screen_playarea.h", true},
        {"game/state/globals.cpp", "game/panels/SettingPanelBase.h", false},
        {"game/state/globals.cpp", "game/bridge/AdmobHelper.h", false},
        {"game/bridge/AdmobHelper.cpp", "game/framework/Screen.h", false},
        {"game/panels/Setting_Playarea.cpp", "game/screens/level_screen.h", false},
        {"game/screens/level_screen.cpp", "game/activities/spa/spa_screen_playarea.h", false},
        {"game/activities/makeup/Makeup.h", "game/screens/ScreenVariants.h", false},
        {"game/activities/makeup/Makeup.h", "game/activities/dressup/Dressup_playarea.h", false},
        {"game/framework/Screen.cpp", "game/app/globals.h", false},
        {"game/screens/HelloWorld.cpp", "game/unknown/Thing.h", false},
        {"desktop/shared/game_session.h", "game/app/Application.h", true},
        {"tests/game/app/app_test.cpp", "game/app/Application.h", true},
        {"bench/spa_bench.cpp", "game/app/Application.h", false},
        {"bench/spa_bench.cpp", "game/activities/spa/spa_screen_playarea.h", true},
        {"engine/core/src/engine.cpp", "game/state/globals.h", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.header);
        TempDir root;
        write(root.path() / c.file, std::string("#include \"") + c.header + "\"\n");
        const std::vector<std::string> expected =
            c.fits ? std::vector<std::string>{}
                   : std::vector<std::string>{std::string(c.file) + " includes " + c.header};
        EXPECT_EQ(arrows_up(root.path()), expected);
    }
}

TEST(Layers, AGameSourceOutsideEveryLayerIsFound) {
    TempDir root;
    write(root.path() / "game/helpers/Thing.cpp", "");
    write(root.path() / "game/activities/Shared.h", "");
    EXPECT_EQ(arrows_up(root.path()),
              (std::vector<std::string>{"game/activities/Shared.h is in no layer",
                                        "game/helpers/Thing.cpp is in no layer"}));
}

TEST(Layers, TheRepositoryHasNoArrowUp) {
    EXPECT_EQ(arrows_up(QUILLORA_SOURCE_DIR), std::vector<std::string>{});
}

}  // namespace
