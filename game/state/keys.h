// The keys of the persisted store and the values the game gives them.
#pragma once

namespace keys {
inline constexpr const char* temp2 = "temp2";
inline constexpr const char* temp = "temp";
inline constexpr const char* set_language = "set_language";
inline constexpr const char* chack_lock_level = "chack_lock_level";
// chack_lock_level's value once the game is rated: the dress-up tile stays unlocked.
inline constexpr int kLevelUnlocked = 2;
}  // namespace keys
