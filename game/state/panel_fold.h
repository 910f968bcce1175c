// Which way a settings panel folds out its row of buttons: kFoldRight to the right, kFoldLeft
// to the left; kNoFold (or any other value) leaves the row where it is. Both panels read it, and
// the activities choose the in-play panel's way (globals::setting_panel_open_mode).
#pragma once

namespace panel_fold {
inline constexpr int kNoFold = 0;
inline constexpr int kFoldRight = 3;
inline constexpr int kFoldLeft = 4;
}  // namespace panel_fold
