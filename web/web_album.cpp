/*
 * Keeps a folder album in step with IndexedDB through Emscripten's syncfs. The constructor mounts
 * the folder and starts an asynchronous load, whose callback reaches the living album through
 * qw_album_loaded() and the_album. take() and photos() each start a write back afterwards, without
 * waiting for it to finish.
 */
#include "web/web_album.h"

#include <emscripten/emscripten.h>

namespace web {
namespace {

constexpr const char* kFolder = "/album";
IndexedAlbum* the_album = nullptr;

// With false, syncfs copies from memory to IndexedDB; the constructor's true copies the other way.
void save_to_indexed_db() {
    EM_ASM({ FS.syncfs(false, function(error){}); });
}

}  // namespace

IndexedAlbum::IndexedAlbum(engine::PhotoDrawer drawer, engine::PhotoSharer sharer)
    : folder_(kFolder, std::move(drawer), std::move(sharer)) {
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

void IndexedAlbum::offer(const std::string& name, const std::filesystem::path& file) {
    EM_ASM(
        {
            var name = UTF8ToString($0);
            var file;
            try {
                // A photo that cannot be read ends the offer here, with neither share nor
                // download.
                file = new File([FS.readFile(UTF8ToString($1))], name, {
                    type:
                        'image/png'
                });
            } catch (error) {
                return;
            }
            if (navigator.canShare && navigator.canShare({files : [file]})) {
                // Dismissing the share sheet rejects the promise; the empty catch absorbs that,
                // and no download follows.
                navigator.share({files : [file]}).catch(function(error){});
                return;
            }
            var link = document.createElement('a');
            link.href = URL.createObjectURL(file);
            link.download = name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(
                function() { URL.revokeObjectURL(link.href); }, 10000);
        },
        name.c_str(), file.c_str());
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
    // The load may finish after the album is gone; its destructor has cleared the pointer by then.
    if (web::the_album != nullptr) {
        web::the_album->loaded();
    }
}
