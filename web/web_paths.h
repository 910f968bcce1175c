// Where the page's files are: the game's assets are packed into the build and mounted in the
// program's file system at /assets.
#pragma once

#include "shell/session/game_session.h"

namespace web {

inline constexpr const char* kAssetsRoot = "/assets";

[[nodiscard]] inline const desktop::AssetSetup& asset_setup() {
    static const desktop::AssetSetup setup{{kAssetsRoot}, {}};
    return setup;
}

}  // namespace web
