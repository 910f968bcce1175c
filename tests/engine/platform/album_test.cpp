// The album kept in a folder: its cap and order, what survives a new start on the same folder,
// photos whose files went missing or broke, and a disk that cannot take a photo.
#include "engine/platform/folder_album.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../core/engine_fixture.h"
#include "engine/node.h"
#include "support/png_header.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Every album opened in one test works on the same folder, the same `asked` record and the same
// `full` switch, so a test can close one album, open another and see what the disk alone carried
// over.
class Album : public EngineFixture {
  protected:
    // Photos written as PNG headers of the album's size; none while `full`.
    FolderAlbum open() {
        // The album keeps this writer and it captures the fixture by pointer, so flipping `full`
        // later changes how an album that is already open behaves.
        return FolderAlbum(folder(), [this](std::span<const Node* const> subject, Rect frame,
                                            const fs::path& file, std::string& error) {
            // Recorded before the `full` check, so a refused photo still counts as asked for.
            asked.push_back({subject.size(), frame});
            if (full) {
                error = "no space left on the device";
                return false;
            }
            return write_png_header(file, PhotoAlbum::kPhotoWidth, PhotoAlbum::kPhotoHeight, error);
        });
    }
    [[nodiscard]] fs::path folder() const { return dir.path() / "album"; }
    std::optional<std::string> take(FolderAlbum& album) {
        const Node* subject[] = {&scene()};
        return album.take(subject, Rect{{10, 20}, {400, 500}});
    }
    // The names are sorted because a directory iterator gives them in no set order. The list file
    // is among them, so two photos make three names.
    [[nodiscard]] std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    struct Asked {
        std::size_t nodes;
        Rect frame;
    };
    TempDir dir;
    std::vector<Asked> asked;
    bool full = false;
};

// Names from `newest` down to `oldest`, both included: numbered(3, 1) gives photo-0003.png,
// photo-0002.png, photo-0001.png. The padding is a minimum of four digits, so 10000 gives
// photo-10000.png with nothing cut off.
std::vector<std::string> numbered(int newest, int oldest) {
    std::vector<std::string> names;
    for (int k = newest; k >= oldest; --k) {
        char name[32];
        std::snprintf(name, sizeof name, "photo-%04d.png", k);
        names.push_back(name);
    }
    return names;
}

TEST_F(Album, KeepsTheNewestTwentyFourNewestFirstAndDeletesTheOldest) {
    FolderAlbum album = open();
    EXPECT_TRUE(album.photos().empty());
    for (int k = 1; k <= 26; ++k) {
        EXPECT_EQ(take(album), numbered(k, k)[0]);
    }
    // After 26 photos the cap of 24 leaves numbers 3 to 26, and the two oldest must be gone from
    // the disk as well as from the list.
    EXPECT_EQ(album.photos(), numbered(26, 3));
    EXPECT_FALSE(fs::exists(folder() / "photo-0001.png"));
    EXPECT_FALSE(fs::exists(folder() / "photo-0002.png"));
    EXPECT_EQ(files().size(), 24u + 1u);  // and the list
    ASSERT_EQ(asked.size(), 26u);
    EXPECT_EQ(asked[0].nodes, 1u);
    EXPECT_EQ(asked[0].frame, (Rect{{10, 20}, {400, 500}}));
    EXPECT_EQ(album.file("photo-0026.png"), folder() / "photo-0026.png");
    // A photo the album has dropped has no path any more, rather than a path to a deleted file.
    EXPECT_EQ(album.file("photo-0001.png"), std::nullopt);
    EXPECT_TRUE(log().warnings().empty());
}

TEST_F(Album, ANewStartOnTheSameFolderFindsTheSamePhotosAndGoesOnCounting) {
    {
        // The inner block ends the first album before the next one opens, so what `again` knows
        // can come only from the folder.
        FolderAlbum album = open();
        for (int k = 0; k < 3; ++k) {
            take(album);
        }
    }
    FolderAlbum again = open();
    EXPECT_EQ(again.photos(), numbered(3, 1));
    EXPECT_EQ(take(again), "photo-0004.png");
    // An empty writer is enough here: this album only lists its photos and is never asked to take
    // one.
    EXPECT_EQ(FolderAlbum(folder(), {}).photos(), numbered(4, 1));
}

TEST_F(Album, AMissingOrBrokenPhotoIsLeftOutWithOneWarningAndForgotten) {
    {
        FolderAlbum album = open();
        for (int k = 0; k < 4; ++k) {
            take(album);
        }
    }
    fs::remove(folder() / "photo-0002.png");
    // The file still exists but no longer begins as a PNG, so this covers a broken photo where the
    // line above covers a missing one.
    std::ofstream(folder() / "photo-0003.png", std::ios::trunc) << "not a picture";
    FolderAlbum album = open();
    EXPECT_EQ(album.photos(), (std::vector<std::string>{"photo-0004.png", "photo-0001.png"}));
    EXPECT_EQ(album.photos().size(), 2u);
    // One warning for each lost photo, still two after photos() was asked twice.
    EXPECT_EQ(log().warnings().size(), 2u);
    EXPECT_EQ(album.file("photo-0003.png"), std::nullopt);
    // The mended list is what the next start reads: no warning again.
    log().clear();
    EXPECT_EQ(open().photos().size(), 2u);
    EXPECT_TRUE(log().warnings().empty());
}

TEST_F(Album, APhotoThatCannotBeWrittenLeavesTheAlbumAsItWas) {
    FolderAlbum album = open();
    take(album);
    take(album);
    // Two photos and the list; comparing the names later shows that a failed take left no partial
    // file and deleted nothing.
    const std::vector<std::string> before = files();
    full = true;
    EXPECT_EQ(take(album), std::nullopt);
    EXPECT_EQ(log().warnings().size(), 1u);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(album.photos(), numbered(2, 1));
    EXPECT_EQ(open().photos(), numbered(2, 1));
    full = false;
    // The failed take used up no number: photos 1 and 2 exist, so the next is 3 and not 4.
    EXPECT_EQ(take(album), "photo-0003.png");
}

TEST_F(Album, AListOfStrangeNamesCannotReachOutsideTheFolder) {
    fs::create_directories(folder());
    std::string error;
    // A real PNG outside the folder makes sure that the entry is turned down for its name and not
    // because the file is absent or broken.
    ASSERT_TRUE(write_png_header(dir.path() / "outside.png", 480, 600, error));
    ASSERT_TRUE(write_png_header(folder() / "photo-0005.png", 480, 600, error));
    // Of the five entries only photo-0005.png is a plain numbered name, and its repeat must not
    // list the photo twice. The saved count of 2 lies below 5 on purpose, so the album has to move
    // it on to 6.
    std::ofstream(folder() / FolderAlbum::kListFile)
        << "quillora-album 1\nnext 2\n../outside.png\nphoto-0005.png\nphoto-0005.png\n"
           "photo-x.png\n/etc/passwd\n";
    FolderAlbum album = open();
    EXPECT_EQ(album.photos(), (std::vector<std::string>{"photo-0005.png"}));
    EXPECT_EQ(album.file("../outside.png"), std::nullopt);
    // The count goes past every number already used.
    EXPECT_EQ(take(album), "photo-0006.png");
}

// The list read line by line as it was written, however its last line ends: each case gives the
// photos found and the name the next photo gets.
TEST_F(Album, TheListIsReadLineByLineWhateverItsLastLineEndsWith) {
    struct Case {
        std::string list;
        std::vector<std::string> photos;
        std::string next;
        bool warned;
    };
    // The next number is the larger of the saved count and the highest listed photo plus one:
    // "next 41" with photo 5 gives 41, while "next 2" with photo 5 gives 6. A carriage return
    // counts as part of its line, so it spoils the header with a warning but drops a single photo
    // line silently.
    const std::vector<Case> cases = {
        {"quillora-album 1\nnext 41\nphoto-0005.png\nphoto-0003.png\n",
         {"photo-0005.png", "photo-0003.png"},
         "photo-0041.png",
         false},
        {"quillora-album 1\nphoto-0003.png\nnext 9", {"photo-0003.png"}, "photo-0009.png", false},
        {"quillora-album 1\nnext 2\nphoto-0005.png", {"photo-0005.png"}, "photo-0006.png", false},
        {"quillora-album 1\n\n\nphoto-0003.png\n\n", {"photo-0003.png"}, "photo-0004.png", false},
        {"quillora-album 1\r\nphoto-0003.png\r\n", {}, "photo-0001.png", true},
        {"quillora-album 1\nphoto-0003.png\r\nphoto-0005.png\n",
         {"photo-0005.png"},
         "photo-0006.png",
         false},
        {"quillora-album 1", {}, "photo-0001.png", false},
        {"", {}, "photo-0001.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // The take at the end of each case adds a photo and rewrites the list, so the folder is
        // built afresh for the next one.
        fs::remove_all(folder());
        fs::create_directories(folder());
        std::string error;
        for (const char* name : {"photo-0003.png", "photo-0005.png"}) {
            ASSERT_TRUE(write_png_header(folder() / name, 480, 600, error));
        }
        // Binary mode keeps the line ends exactly as the case spells them, and the temporary
        // stream is closed at the end of the statement, before the album reads the file.
        std::ofstream(folder() / FolderAlbum::kListFile, std::ios::binary) << c.list;
        log().clear();
        FolderAlbum album = open();
        EXPECT_EQ(album.photos(), c.photos);
        EXPECT_EQ(log().warnings().empty(), !c.warned);
        EXPECT_EQ(take(album), c.next);
    }
}

// What the album writes, a new start reads back: the photos in their order and the count, at
// every width of number.
TEST_F(Album, ANumberOfAnyWidthWrittenInTheListReadsBackTheSame) {
    // The values sit on both sides of the four-digit padding: 9999 is followed by photo-10000.png,
    // where a reader expecting a fixed width would fail.
    for (const int next : {1, 9, 10, 999, 9999, 10000, 123456}) {
        SCOPED_TRACE(next);
        fs::remove_all(folder());
        fs::create_directories(folder());
        std::ofstream(folder() / FolderAlbum::kListFile)
            << "quillora-album 1\nnext " << next << "\n";
        FolderAlbum first = open();
        EXPECT_EQ(take(first), numbered(next, next)[0]);
        FolderAlbum second = open();
        EXPECT_EQ(take(second), numbered(next + 1, next + 1)[0]);
        // A third reading sees both photos, so the list written by `second` kept the one taken by
        // `first`.
        EXPECT_EQ(open().photos(), numbered(next + 1, next));
    }
}

}  // namespace
}  // namespace engine
