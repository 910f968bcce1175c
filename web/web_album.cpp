#include "web/web_album.h"

#include <emscripten/emscripten.h>

namespace web {
namespace {

constexpr const char* kFolder = "/album";
IndexedAlbum* the_album = nullptr;

void save_to_indexed_db() {
    EM_ASM({ FS.syncfs(false, function(error){}); });
}

}  // namespace

IndexedAlbum::IndexedAlbum(engine::PhotoDrawer drawer) : folder_(kFolder, std::move(drawer)) {
    the_album = this;
    EM_ASM(
        {
            try {
                FS.mkdir(UTF8ToString($0));
                FS.mount(IDBFS, {}, UTF8ToString($0));
            } catch (error) {
            }
            FS.syncfs(
                true, function(error) { _qw_album_loaded(); });
        },
        kFolder);
}

IndexedAlbum::~IndexedAlbum() {
    the_album = nullptr;
}

std::optional<std::string> IndexedAlbum::take(std::span<const engine::Node* const> subject,
                                              engine::Rect frame) {
    auto name = folder_.take(subject, frame);
    save_to_indexed_db();
    return name;
}

std::vector<std::string> IndexedAlbum::photos() {
    auto names = folder_.photos();
    save_to_indexed_db();
    return names;
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void qw_album_loaded() {
    if (web::the_album != nullptr) {
        web::the_album->loaded();
    }
}
