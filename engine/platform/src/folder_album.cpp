/*
 * Keeps photos as numbered PNG files in a folder, with a text list that decides which of them
 * belong to the album. read_list() fills names_ and next_ from that list at the start and on
 * reload(). take() draws a new file, writes a new list and changes the two fields last, so memory
 * and disk move together. photos() checks the listed files and drops those it cannot read, while
 * file() and share() accept only names still in names_.
 */
#include "engine/platform/folder_album.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "quillora-album 1";
constexpr std::string_view kNext = "next ";
constexpr std::size_t kMaxListBytes = 64 * 1024;

// The 4 is a least width, not a limit: 7 gives "photo-0007.png" and 12345 gives "photo-12345.png".
// photo_number() therefore takes digits of any length that fits an int.
std::string photo_name(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "photo-%04d.png", number);
    return name;
}

// The number of a name of the album's own form, "photo-NNNN.png"; nullopt for any other.
std::optional<int> photo_number(std::string_view name) {
    constexpr std::string_view kStart = "photo-";
    constexpr std::string_view kEnd = ".png";
    if (!name.starts_with(kStart) || !name.ends_with(kEnd) ||
        name.size() <= kStart.size() + kEnd.size()) {
        return std::nullopt;
    }
    const std::string_view digits =
        name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars must use up the whole middle part, so a name with a slash or other text in it
    // fails. It would read "-5" as a number, which the last test drops; "0007" gives 7.
    if (ec != std::errc{} || end != digits.data() + digits.size() || number <= 0) {
        return std::nullopt;
    }
    return number;
}

// The line at the start of `rest`, without its '\n', and `rest` moved past it; false when
// nothing is left. (A string stream would bring the whole locale into the browser's program.)
bool next_line(std::string_view& rest, std::string_view& line) {
    if (rest.empty()) {
        return false;
    }
    const std::size_t end = rest.find('\n');
    // With no '\n' left, `end` is npos and substr takes all that remains, so a last line without a
    // line end still counts.
    line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return true;
}

// Writes `text` as the whole of `file`; false when any of it could not be written.
bool write_whole(const fs::path& file, std::string_view text) {
    const OpenFile out = open_file(file, "wb");
    // Output is buffered, so a full disk may show only at the flush; a failure at the later close
    // would go unnoticed here.
    return out && std::fwrite(text.data(), 1, text.size(), out.get()) == text.size() &&
           std::fflush(out.get()) == 0;
}

}  // namespace

FolderAlbum::FolderAlbum(fs::path folder, PhotoDrawer drawer, PhotoSharer sharer)
    : folder_(std::move(folder)), drawer_(std::move(drawer)), sharer_(std::move(sharer)) {
    read_list();
}

void FolderAlbum::reload() {
    // read_list() only adds names and may return early, so both fields have to go back to their
    // starting values first.
    names_.clear();
    next_ = 1;
    read_list();
}

void FolderAlbum::read_list() {
    const auto text = read_file(folder_ / kListFile, kMaxListBytes);
    if (!text) {
        return;
    }
    std::string_view rest = *text;
    std::string_view line;
    if (!next_line(rest, line) || line != kHeader) {
        warn("photo album '%s' has an unknown list; starting an empty album",
             (folder_ / kListFile).string().c_str());
        return;
    }
    while (next_line(rest, line)) {
        if (line.starts_with(kNext)) {
            const std::string_view digits = line.substr(kNext.size());
            // A number that cannot be parsed leaves next_ as it was. The photo lines then raise it
            // where needed: "next 3" followed by "photo-0007.png" ends at 8, so a listed photo's
            // name is not given out again.
            std::from_chars(digits.data(), digits.data() + digits.size(), next_);
            continue;
        }
        const auto number = photo_number(line);
        // The list is newest first, so the names left out past the cap are the oldest.
        if (!number || std::find(names_.begin(), names_.end(), line) != names_.end() ||
            names_.size() == kMostPhotos) {
            continue;
        }
        names_.emplace_back(line);
        next_ = std::max(next_, *number + 1);
    }
}

bool FolderAlbum::write_list(const std::vector<std::string>& names, int next) const {
    const fs::path list = folder_ / kListFile;
    const fs::path temporary = folder_ / (std::string(kListFile) + ".tmp");
    std::string text =
        std::string(kHeader) + '\n' + std::string(kNext) + std::to_string(next) + '\n';
    for (const std::string& name : names) {
        text += name;
        text += '\n';
    }
    if (!write_whole(temporary, text)) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    std::error_code code;
    fs::rename(temporary, list, code);
    if (code) {
        fs::remove(temporary, code);
        return false;
    }
    return true;
}

std::optional<std::string> FolderAlbum::take(std::span<const Node* const> subject, Rect frame) {
    std::error_code code;
    fs::create_directories(folder_, code);
    const std::string name = photo_name(next_);
    const fs::path part = folder_ / (name + ".part");
    std::string error;
    // Success from the drawer is not enough: the PNG size must also be readable from the file, the
    // same test photos() applies later.
    const bool drawn = drawer_(subject, frame, part, error) && read_png_size(part, error);
    if (!drawn) {
        warn("photo '%s' cannot be kept (%s); the album stays as it was",
             (folder_ / name).string().c_str(), error.c_str());
        fs::remove(part, code);
        return std::nullopt;
    }
    fs::rename(part, folder_ / name, code);
    // The new list is built beside names_, so a failure below returns with names_ and next_
    // unchanged, and the next try uses the same number.
    std::vector<std::string> names{name};
    names.insert(names.end(), names_.begin(), names_.end());
    const std::vector<std::string> gone(
        names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), kMostPhotos)),
        names.end());
    names.resize(std::min(names.size(), kMostPhotos));
    if (code || !write_list(names, next_ + 1)) {
        warn("photo album '%s' cannot be written; the album stays as it was",
             folder_.string().c_str());
        fs::remove(part, code);
        fs::remove(folder_ / name, code);
        return std::nullopt;
    }
    // Deleting waits until the new list is in place: a stop in between leaves unlisted files, not
    // a list that names deleted ones.
    for (const std::string& old : gone) {
        fs::remove(folder_ / old, code);
    }
    names_ = std::move(names);
    ++next_;
    return name;
}

std::vector<std::string> FolderAlbum::photos() {
    std::vector<std::string> kept;
    for (const std::string& name : names_) {
        std::string why;
        if (read_png_size(folder_ / name, why)) {
            kept.push_back(name);
        } else {
            warn_once("album:" + (folder_ / name).string(),
                      "photo '%s' %s; it is left out of the album",
                      (folder_ / name).string().c_str(), why.c_str());
        }
    }
    // `kept` is names_ with entries dropped, so equal sizes mean equal lists. next_ is written
    // unchanged, so a dropped photo's number is not used again.
    if (kept.size() != names_.size()) {
        // The list is mended for the next start too; if it cannot be, the photo is only left
        // out again then.
        if (!write_list(kept, next_)) {
            warn("photo album '%s' cannot be written", folder_.string().c_str());
        }
        names_ = kept;
    }
    return names_;
}

// Only held names become paths, and these came from photo_name() or passed photo_number(), so the
// result stays inside the folder. The file itself may have gone since.
std::optional<fs::path> FolderAlbum::file(const std::string& name) {
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) {
        return std::nullopt;
    }
    return folder_ / name;
}

void FolderAlbum::share(const std::string& name) {
    if (const auto path = file(name); path && sharer_) {
        sharer_(name, *path);
    }
}

}  // namespace engine
