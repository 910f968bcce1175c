// Where the desktop keeps and finds things: the data folder (XDG), the pictures folder for
// screenshots, the repository's assets folder, and the device language from the locale.
// Environment lookups go through Env so that tests can hand in their own.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

using Env = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment; unset and empty variables read as nullopt.
[[nodiscard]] Env process_env();

// $HOME, else the password database's home folder.
[[nodiscard]] std::optional<std::filesystem::path> home_dir(const Env& env);
// $XDG_DATA_HOME/quillora (when absolute), else ~/.local/share/quillora.
[[nodiscard]] std::optional<std::filesystem::path> default_data_dir(const Env& env);
// XDG_PICTURES_DIR from user-dirs.dirs ($XDG_CONFIG_HOME or ~/.config), else ~/Pictures.
[[nodiscard]] std::optional<std::filesystem::path> pictures_dir(const Env& env);
// The value of `key` in the text of a user-dirs.dirs file ("$HOME/..." or an absolute path);
// nullopt when absent, relative, or the home folder itself (which means "not set").
[[nodiscard]] std::optional<std::filesystem::path> read_user_dir(std::string_view text,
                                                                 std::string_view key,
                                                                 const std::filesystem::path& home);
// Two lowercase letters from LC_ALL, LC_MESSAGES or LANG (the first set), else "en".
[[nodiscard]] std::string locale_language(const Env& env);

// The assets folder (one holding catalogue/): next to the executable or above it, in
// ../share/quillora/assets, else `compiled_in` when it exists.
[[nodiscard]] std::optional<std::filesystem::path> find_assets_dir(
    const std::filesystem::path& executable, const std::filesystem::path& compiled_in);
// The folder of the cut fonts (one holding rounded.ttf): ../share/quillora/fonts beside the
// executable, else `compiled_in` (the build's fonts/) when it has them; empty when neither has:
// the labels are then drawn in DejaVu Sans.
[[nodiscard]] std::filesystem::path find_fonts_dir(const std::filesystem::path& executable,
                                                   const std::filesystem::path& compiled_in);
// This process's executable file.
[[nodiscard]] std::filesystem::path executable_path();

}  // namespace desktop
