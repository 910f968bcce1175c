/*
 * Checks a store of named integers kept in a text file: first how a text is read, then what a
 * flush puts on disk, and then what happens when the file or its folder is bad. Most tests write a
 * file by hand, open a FileStore on it, and compare its values, its warnings and the names left in
 * the folder. A store reads its file when it is made, changes stay in memory until flush(), and
 * persistent() turns false once saving is given up. The last tests fork real processes, to flush
 * at the same time or to be killed in the middle of a flush.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "engine/headless/headless.h"
#include "engine/platform/file_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::FileStore;
using Values = std::map<std::string, int, std::less<>>;

// The temporary stream closes at the end of the statement, so the text is on file before the next
// line opens a store. Binary mode keeps "\r\n" as given.
void write_text(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as empty text, so a missing file shows up as a failed
// comparison.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Appends to the file name itself: store.txt becomes store.txt.corrupt, where the / operator would
// make a path below store.txt.
fs::path with_suffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

// A set, so that comparisons do not hang on the order in which the folder lists its entries.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Counts warnings and not occurrences: a text that appears twice in one warning counts once.
int warnings_containing(const engine::headless::LogCapture& log, std::string_view text) {
    int n = 0;
    for (const std::string& warning : log.warnings()) {
        n += warning.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

class FileStoreTest : public ::testing::Test {
  protected:
    [[nodiscard]] fs::path file() const { return dir_.path() / "store.txt"; }
    [[nodiscard]] const fs::path& dir() const { return dir_.path(); }

    TempDir dir_;
    engine::headless::LogCapture log_;
};

TEST_F(FileStoreTest, FlushedValuesSurviveAReload) {
    {
        FileStore store(file(), &log_);
        EXPECT_TRUE(store.values().empty());
        EXPECT_EQ(store.get_int("temp2"), 0);
        store.set_int("temp2", 1);
        store.set_int("set_language", 7);
        // Set twice before the flush: the later value, 11, is the one saved.
        store.set_int("set_language", 11);
        // The ends of the int range show that neither the sign nor the last digit is lost on the
        // way through the text.
        store.set_int("low", INT_MIN);
        store.set_int("high", INT_MAX);
        store.flush();
    }
    FileStore reloaded(file(), &log_);
    EXPECT_EQ(reloaded.values(),
              (Values{{"temp2", 1}, {"set_language", 11}, {"low", INT_MIN}, {"high", INT_MAX}}));
    EXPECT_EQ(reloaded.get_int("chack_lock_level"), 0);
    EXPECT_TRUE(reloaded.persistent());
    EXPECT_TRUE(log_.warnings().empty());
    // The lock file stays behind after a flush, and no temporary file does.
    EXPECT_EQ(names_in(dir()), (std::set<std::string>{"store.txt", "store.txt.lock"}));
}

TEST_F(FileStoreTest, UnflushedWritesStayInMemoryAndTheFolderIsMadeOnFirstFlush) {
    const fs::path nested = dir() / "a" / "b" / "store.txt";
    FileStore store(nested, &log_);
    store.set_int("temp", 1);
    EXPECT_EQ(store.get_int("temp"), 1);
    // Neither opening the store nor setting a value touches the disk; the two missing folders
    // appear with the flush.
    EXPECT_FALSE(fs::exists(dir() / "a"));
    store.flush();
    EXPECT_EQ(read_text(nested), "quillora-store 1\ntemp 1\n");
}

// The file as editors and slips leave it: what is read, the lines left out ("line N: what") and
// why a text is no store at all.
struct StoreText {
    const char* name;
    std::string text;
    Values values;
    std::vector<std::string> bad = {};
    std::string refused = {};
};

class StoreReading : public ::testing::TestWithParam<StoreText> {};

TEST_P(StoreReading, KeepsEveryGoodLine) {
    const StoreText& c = GetParam();
    // The lenient reading, the one that keeps the good lines, works on the text alone, so these
    // cases need no file.
    const FileStore::Reading reading = FileStore::read(c.text);
    EXPECT_EQ(reading.values, c.values);
    std::vector<std::string> bad;
    for (const auto& line : reading.bad.named()) {
        bad.push_back("line " + std::to_string(line.number) + ": " + line.what);
    }
    EXPECT_EQ(bad, c.bad);
    EXPECT_EQ(reading.refused, c.refused);

    // The strict reading takes a text only when nothing is wrong with it, else names the first.
    std::string error;
    // parse() is all or nothing: one bad line costs the whole result, where read() above loses
    // that line only.
    const auto strict = FileStore::parse(c.text, error);
    if (c.bad.empty() && c.refused.empty()) {
        ASSERT_TRUE(strict) << error;
        EXPECT_EQ(*strict, c.values);
    } else {
        EXPECT_FALSE(strict);
        // A refused text has no bad lines to name, so its refusal is the error; otherwise it is
        // the first bad line in file order.
        EXPECT_EQ(error, c.refused.empty() ? c.bad.front() : c.refused);
    }
}

const std::string kHeaderError = "line 1: expected the header \"quillora-store 1\"";

// The expected errors show the order of the checks. A line without a blank between two parts is no
// "KEY VALUE", then the key is checked, then everything after the blanks is taken as one value: in
// "a 1 2" the value is "1 2", which is no integer. For a repeated key the first value stands and
// the later line is the bad one. Blank lines are skipped but still counted, so the line numbers
// match an editor's.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoreReading,
    ::testing::Values(
        StoreText{"HeaderOnly", "quillora-store 1", {}},
        StoreText{"HeaderWithNewline", "quillora-store 1\n", {}},
        StoreText{
            "NoTrailingNewline", "quillora-store 1\na 1\nb.c-d_E -2", {{"a", 1}, {"b.c-d_E", -2}}},
        StoreText{"Limits",
                  "quillora-store 1\nx 2147483647\ny -2147483648\n",
                  {{"x", INT_MAX}, {"y", INT_MIN}}},
        StoreText{"TrailingSpaces",
                  "quillora-store 1 \ntemp 1 \nset_language 4\t\n",
                  {{"temp", 1}, {"set_language", 4}}},
        StoreText{"LeadingSpaces", "  quillora-store 1\n\ttemp 1\n", {{"temp", 1}}},
        StoreText{"CrlfLineEnds",
                  "quillora-store 1\r\ntemp 1\r\ntemp2 1\r\n",
                  {{"temp", 1}, {"temp2", 1}}},
        StoreText{"ByteOrderMark", "\xEF\xBB\xBFquillora-store 1\ntemp 1\n", {{"temp", 1}}},
        StoreText{
            "BlankLines", "\n\r\nquillora-store 1\n\na 1\n  \n\nb 2\n\n", {{"a", 1}, {"b", 2}}},
        StoreText{"SpacesAndTabsBetweenKeyAndValue",
                  "quillora-store 1\na  1\nb\t2\nc \t -3\n",
                  {{"a", 1}, {"b", 2}, {"c", -3}}},
        StoreText{"BadLineAmongGoodOnes",
                  "quillora-store 1\ntemp 1\nb/c 2\nset_language 4\n",
                  {{"temp", 1}, {"set_language", 4}},
                  {"line 3: invalid key"}},
        StoreText{"NoValue",
                  "quillora-store 1\na\nb 2\n",
                  {{"b", 2}},
                  {"line 2: expected \"KEY VALUE\""}},
        StoreText{"EmptyValue", "quillora-store 1\na \n", {}, {"line 2: expected \"KEY VALUE\""}},
        StoreText{
            "PlusSign", "quillora-store 1\na +1\n", {}, {"line 2: value is not a decimal integer"}},
        StoreText{"TrailingText",
                  "quillora-store 1\na 12x\n",
                  {},
                  {"line 2: value is not a decimal integer"}},
        StoreText{"TwoValues",
                  "quillora-store 1\na 1 2\n",
                  {},
                  {"line 2: value is not a decimal integer"}},
        StoreText{"Overflow",
                  "quillora-store 1\na 1\nb 2147483648\n",
                  {{"a", 1}},
                  {"line 3: value out of the 32-bit range"}},
        StoreText{"Underflow",
                  "quillora-store 1\nb -2147483649\n",
                  {},
                  {"line 2: value out of the 32-bit range"}},
        StoreText{"Duplicate",
                  "quillora-store 1\na 1\nb 2\na 3\n",
                  {{"a", 1}, {"b", 2}},
                  {"line 4: duplicate key \"a\""}},
        StoreText{"Garbage",
                  "quillora-store 1\n\x01\xff\xfe junk\nc 3\n\x1b[2J\n",
                  {{"c", 3}},
                  {"line 2: invalid key", "line 4: expected \"KEY VALUE\""}},
        StoreText{"Empty", "", {}, {}, kHeaderError},
        StoreText{"BlanksOnly", "\n \r\n", {}, {}, kHeaderError},
        StoreText{"OtherVersion", "quillora-store 2\na 1\n", {}, {}, kHeaderError},
        StoreText{"NoHeader", "temp 1\nset_language 3\n", {}, {}, kHeaderError},
        StoreText{"HeaderAfterBlankLines",
                  "\n\nquillora-store 0\na 1\n",
                  {},
                  {},
                  "line 3: expected the header \"quillora-store 1\""},
        StoreText{"Oversized",
                  "quillora-store 1\n" + std::string(FileStore::kMaxFileBytes, '#'),
                  {},
                  {},
                  "larger than 1048576 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileStoreKeys, AcceptsOnlyPortableNamesOfBoundedLength) {
    // Exactly the limit is accepted, and one character more is refused below.
    const std::string longest(FileStore::kMaxKeyLength, 'k');
    for (const std::string& key : std::vector<std::string>{
             "temp2", "set_language", "chack_lock_level", "a.b-C_9", longest}) {
        EXPECT_TRUE(FileStore::valid_key(key)) << key;
    }
    // Blanks and line breaks would be read back as separators, so such a key could not survive its
    // own file. The accented letter is two bytes outside ASCII.
    for (const std::string& key :
         std::vector<std::string>{"", "a b", "a\nb", "caf\xc3\xa9", "a/b", longest + "k"}) {
        EXPECT_FALSE(FileStore::valid_key(key)) << key;
    }
}

TEST_F(FileStoreTest, InvalidKeysAreRefusedWithAWarning) {
    FileStore store(file(), &log_);
    store.set_int("a b", 1);
    store.set_int("", 2);
    store.set_int("ok", 3);
    EXPECT_EQ(store.values(), (Values{{"ok", 3}}));
    EXPECT_EQ(warnings_containing(log_, "invalid key"), 2);
    store.flush();
    // The refused keys did not stop the valid one from being saved.
    EXPECT_EQ(FileStore(file()).values(), (Values{{"ok", 3}}));
}

// Without the limit a store could grow past what a reload accepts and lose every key.
TEST_F(FileStoreTest, NewKeysThatWouldOutgrowTheFileAreRefused) {
    FileStore store(file(), &log_);
    int added = 0;
    // Each key has the full allowed length, since the counter always adds eight digits, and the
    // value takes 11 characters, as many as any int can need. The loop ends at the first warning,
    // so the last key counted in `added` is the refused one.
    while (log_.warnings().empty()) {
        std::string key(FileStore::kMaxKeyLength - 8, 'k');
        key += std::to_string(10000000 + added);
        store.set_int(key, -1000000000);
        ++added;
    }
    EXPECT_EQ(warnings_containing(log_, "would exceed"), 1);
    store.set_int(store.values().begin()->first, 5);  // existing keys can still change
    store.flush();
    EXPECT_LE(fs::file_size(file()), FileStore::kMaxFileBytes);
    const FileStore reloaded(file(), &log_);
    EXPECT_EQ(reloaded.values(), store.values());
    // One less than `added`, because the refused key was counted too.
    EXPECT_EQ(static_cast<int>(reloaded.values().size()), added - 1);
}

TEST_F(FileStoreTest, ATextThatIsNoStoreIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string garbage = "quillora-store 9\ntemp 1\n";
    write_text(file(), garbage);
    // The first copy name is taken beforehand, so the store has to go on to .corrupt.2 instead of
    // writing over the older copy.
    write_text(with_suffix(file(), ".corrupt"), "an older corrupt file");

    FileStore store(file(), &log_);
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(store.get_int("temp"), 0);
    // The unreadable text is moved away and not copied, so the store's name is free until the next
    // flush.
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(read_text(with_suffix(file(), ".corrupt")), "an older corrupt file");
    EXPECT_EQ(read_text(with_suffix(file(), ".corrupt.2")), garbage);
    EXPECT_EQ(log_.warnings(),
              std::vector<std::string>{
                  "the store " + file().string() +
                  " cannot be read (line 1: expected the header \"quillora-store "
                  "1\"); kept it as " +
                  with_suffix(file(), ".corrupt.2").string() + " and started with no settings"});

    // Once the bad file is out of the way the store saves as usual, and the flush leaves the copy
    // alone.
    store.set_int("temp", 1);
    store.flush();
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(FileStore(file()).values(), (Values{{"temp", 1}}));
    EXPECT_EQ(read_text(with_suffix(file(), ".corrupt.2")), garbage);
}

// A bad line costs that line alone: the rest is read and written back at once, so that it stays
// saved even if nothing is flushed, and the file as it was is kept beside older copies.
TEST_F(FileStoreTest, ABadLineIsLeftOutAndTheFileKeptBesideOlderCopies) {
    // The third line repeats `temp`, so the value 1 from the second line stays and the 2 is
    // dropped.
    const std::string damaged = "quillora-store 1\r\ntemp 1\r\ntemp 2\r\nset_language 4\r\n";
    write_text(file(), damaged);
    write_text(with_suffix(file(), ".corrupt"), "an older corrupt file");
    {
        // The store is const and is never flushed, so the mended file checked below must have been
        // written by the constructor.
        const FileStore store(file(), &log_);
        EXPECT_EQ(store.values(), (Values{{"temp", 1}, {"set_language", 4}}));
        EXPECT_TRUE(store.persistent());
    }
    // The file is rewritten with keys in sorted order and plain line feeds, whatever order and
    // line ends it had.
    EXPECT_EQ(read_text(file()), "quillora-store 1\nset_language 4\ntemp 1\n");
    EXPECT_EQ(read_text(with_suffix(file(), ".corrupt")), "an older corrupt file");
    EXPECT_EQ(read_text(with_suffix(file(), ".corrupt.2")), damaged);
    EXPECT_EQ(log_.warnings(),
              std::vector<std::string>{file().string() + ":3: duplicate key \"temp\"; left out, " +
                                       "the file is kept as " +
                                       with_suffix(file(), ".corrupt.2").string()});
    EXPECT_EQ(FileStore(file(), &log_).values(), (Values{{"temp", 1}, {"set_language", 4}}));
    // Still one warning after the second store: the mended file has nothing left to complain
    // about.
    EXPECT_EQ(log_.warnings().size(), 1u);
}

// Each corruption has a copy of its own; once every copy name is taken the file stays as it is
// and the store works in memory, rather than write over anything saved.
TEST_F(FileStoreTest, EveryCorruptionKeepsItsOwnCopyUpToTheLimit) {
    // The third line reads as the key `broken` with the value "line N", which is no integer. The
    // number in it makes each damaged text different, so a copy can be matched to its round.
    const auto damaged = [](int n) {
        return "quillora-store 1\ntemp " + std::to_string(n) + "\nbroken line " +
               std::to_string(n) + "\n";
    };
    for (int n = 1; n <= FileStore::kMaxCorruptCopies; ++n) {
        // Replaces the file mended in the round before, so each round is a new corruption that
        // needs a new copy name.
        write_text(file(), damaged(n));
        FileStore store(file(), &log_);
        EXPECT_EQ(store.get_int("temp"), n);
        EXPECT_TRUE(store.persistent());
    }
    // The first copy carries no number and the second is .corrupt.2, so the numbered names start
    // at 2.
    EXPECT_EQ(read_text(with_suffix(file(), ".corrupt")), damaged(1));
    for (int n = 2; n <= FileStore::kMaxCorruptCopies; ++n) {
        EXPECT_EQ(read_text(with_suffix(file(), (".corrupt." + std::to_string(n)).c_str())),
                  damaged(n));
    }
    EXPECT_EQ(log_.warnings().size(), static_cast<std::size_t>(FileStore::kMaxCorruptCopies));

    const int last = FileStore::kMaxCorruptCopies + 1;
    write_text(file(), damaged(last));
    FileStore store(file(), &log_);
    // The good line is still read and usable, although the store can no longer save.
    EXPECT_EQ(store.get_int("temp"), last);
    EXPECT_FALSE(store.persistent());
    store.set_int("temp", 0);
    store.flush();
    // The flush must not write: the damaged file is now the sole copy of its text.
    EXPECT_EQ(read_text(file()), damaged(last));
    // With a limit of five copies, this is the first name past it.
    EXPECT_FALSE(fs::exists(with_suffix(file(), ".corrupt.6")));
    ASSERT_EQ(log_.warnings().size(), static_cast<std::size_t>(last));
    EXPECT_EQ(log_.warnings().back(),
              file().string() +
                  ":3: value is not a decimal integer; left out, and the file "
                  "cannot be " +
                  "kept aside (" + with_suffix(file(), ".corrupt").string() + " to " +
                  with_suffix(file(), ".corrupt.5").string() +
                  " are all taken), so settings are kept in memory");
}

// A file of garbage gives a handful of warnings, not one a line.
TEST_F(FileStoreTest, ManyBadLinesAreNamedAFewAtATime) {
    std::string text = "quillora-store 1\ntemp 1\n";
    // Each line is a single word with no value, so every one of the 40 is bad.
    for (int line = 0; line < 40; ++line) {
        text += "??\n";
    }
    write_text(file(), text);
    const FileStore store(file(), &log_);
    EXPECT_EQ(store.values(), (Values{{"temp", 1}}));
    // The first kNamed lines get a warning each, and one last warning sums up the remaining 40 -
    // kNamed.
    ASSERT_EQ(log_.warnings().size(), engine::BadLines::kNamed + 1);
    // rfind from position 0 gives 0 only when the warning begins with this text, so the rest of
    // its wording is left open.
    EXPECT_EQ(log_.warnings().back().rfind(file().string() + ": " +
                                               std::to_string(40 - engine::BadLines::kNamed) +
                                               " more bad lines; left out",
                                           0),
              0u)
        << log_.warnings().back();
}

TEST_F(FileStoreTest, OversizedFileIsTreatedAsCorrupt) {
    // The header line comes on top of a full limit of filler, which puts the file 17 bytes over.
    write_text(file(), "quillora-store 1\n" + std::string(FileStore::kMaxFileBytes, 'a'));
    const FileStore store(file(), &log_);
    EXPECT_TRUE(store.values().empty());
    EXPECT_TRUE(fs::exists(with_suffix(file(), ".corrupt")));
    EXPECT_EQ(warnings_containing(log_, "larger than"), 1);
}

// A file that is there but unreadable may hold good settings; it must not be written over.
TEST_F(FileStoreTest, UnreadableFileIsReportedAndLeftAlone) {
    // A directory under the store's name cannot be read as a file by any user, so the test also
    // works as root, where permission bits would not stop a read.
    fs::create_directory(file());
    FileStore store(file(), &log_);
    store.set_int("temp", 1);
    store.flush();
    EXPECT_FALSE(store.persistent());
    // The value is still served from memory after a flush that saved nothing.
    EXPECT_EQ(store.get_int("temp"), 1);
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(warnings_containing(log_, "cannot read the store"), 1);
}

// Layouts that refuse writes even to root, which the CI runs as.
struct Unwritable {
    const char* name;
    void (*prepare)(const fs::path& dir);
    const char* store;  // relative to the temporary directory
    // The folder the warning must name, also relative to the temporary directory; it may be one
    // that could not be made.
    const char* reported_dir;
};

// Takes the temporary folder and the log from FileStoreTest and adds the layout as a parameter.
class UnwritableStore : public FileStoreTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableStore, IsReportedOnceAndKeepsValuesInMemory) {
    GetParam().prepare(dir());
    FileStore store(dir() / GetParam().store, &log_);
    store.set_int("temp", 1);
    store.flush();
    store.set_int("temp", 2);
    // Flushes after the first failure, with a new value and with none, must not repeat the
    // warning.
    store.flush();
    store.flush();
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.get_int("temp"), 2);
    ASSERT_EQ(log_.warnings().size(), 1u);
    const std::string warning = log_.warnings()[0];
    EXPECT_EQ(
        warning.rfind(
            "cannot write the store in " + (dir() / GetParam().reported_dir).string() + ": ", 0),
        0u)
        << warning;
    EXPECT_NE(warning.find("; keeping settings in memory"), std::string::npos) << warning;
    // For both layouts nothing may appear under the store's own name.
    EXPECT_FALSE(fs::exists(dir() / GetParam().store));
}

// In the first layout `data` is a file, so the folder data/sub cannot be made below it. In the
// second the folder is fine, but the lock's name belongs to a directory.
INSTANTIATE_TEST_SUITE_P(
    Layouts, UnwritableStore,
    ::testing::Values(Unwritable{"ParentIsAFile",
                                 [](const fs::path& dir) { write_text(dir / "data", "x"); },
                                 "data/sub/store.txt", "data/sub"},
                      Unwritable{"LockNameTaken",
                                 [](const fs::path& dir) {
                                     // The inner `x` keeps the directory from being empty, so a
                                     // plain remove cannot clear it out of the way either.
                                     fs::create_directories(dir / "data/store.txt.lock/x");
                                 },
                                 "data/store.txt", "data"}),
    [](const auto& info) { return std::string(info.param.name); });

// The names a flush writes through are its own: what another writer left under a temporary name
// neither stops it nor is written through, and the leftovers of a killed writer are cleared.
TEST_F(FileStoreTest, AFlushWritesThroughATemporaryFileOfItsOwn) {
    // A directory that is not empty holds the plain temporary name, so a flush that used this name
    // would fail.
    fs::create_directories(dir() / "store.txt.tmp" / "x");
    write_text(dir() / "store.txt.tmp.1.0", "left by a writer that was killed");
    write_text(dir() / "store.txt.tmp.notes", "another writer's");
    FileStore store(file(), &log_);
    store.set_int("temp", 1);
    store.flush();
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(log_.warnings().empty());
    EXPECT_EQ(FileStore(file()).values(), (Values{{"temp", 1}}));
    // Both files beginning with "store.txt.tmp." are gone, the one with notes included: the
    // clearing goes by that prefix. The directory lacks the final dot and stays.
    EXPECT_EQ(names_in(dir()),
              (std::set<std::string>{"store.txt", "store.txt.lock", "store.txt.tmp"}));
}

// A FIFO in place of the store is no file to read: opening it must not wait for a writer. The
// store is opened in a child process, so that a hang fails the test instead of stopping it.
TEST_F(FileStoreTest, AFifoInPlaceOfTheStoreIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child has its own copy of the log and of the test's state, so an expectation failing
    // here would not reach the parent. It sums up its findings in the exit status instead, and
    // leaves by _exit so that no destructor or exit handler copied by the fork runs twice.
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        engine::headless::LogCapture log;
        FileStore store(file(), &log);
        store.set_int("temp", 1);
        store.flush();
        const bool reported =
            log.warnings() == std::vector<std::string>{"cannot read the store " + file().string() +
                                                       ": not a regular file; keeping settings "
                                                       "in memory"};
        ::_exit(!store.persistent() && store.get_int("temp") == 1 && reported ? 0 : 1);
    }
    int status = 0;
    pid_t done = 0;
    // waitpid with WNOHANG gives 0 while the child is still running, so the loop looks every 5 ms,
    // at most 2000 times, and ends early once the child is done.
    for (int waited_ms = 0; waited_ms < 10000 && done == 0; waited_ms += 5) {
        done = ::waitpid(child, &status, WNOHANG);
        if (done == 0) {
            ::usleep(5000);
        }
    }
    // The hung child is killed and then waited for, so that it is not left behind as a zombie when
    // the test fails.
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "opening a FIFO as the store did not return within 10 s";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the FIFO was read, written over or not reported";
    EXPECT_TRUE(fs::is_fifo(file()));
    // No lock file either: a store that gave up while reading does not try to write.
    EXPECT_EQ(names_in(dir()), std::set<std::string>{"store.txt"});
}

// Two players on one data folder: each flush saves what that player changed over what the
// other has saved meanwhile, rather than its own stale copy of everything.
TEST_F(FileStoreTest, TwoStoresOnOneFileKeepEachOthersChanges) {
    // Both stores are opened before the file exists, so neither starts with any knowledge of the
    // other's key.
    FileStore first(file(), &log_);
    FileStore second(file(), &log_);
    first.set_int("set_language", 4);
    second.set_int("chack_lock_level", 2);
    first.flush();
    // `second` has never seen set_language, and writing out just its own values would lose it. The
    // flush has to read the file again first.
    second.flush();
    EXPECT_EQ(FileStore(file()).values(), (Values{{"set_language", 4}, {"chack_lock_level", 2}}));
    EXPECT_EQ(second.get_int("set_language"), 4);  // a flush brings in what is saved

    first.set_int("set_language", 7);
    first.flush();
    second.set_int("temp", 1);  // its set_language 4 is stale now, and not written back
    second.flush();
    EXPECT_EQ(FileStore(file()).values(),
              (Values{{"set_language", 7}, {"chack_lock_level", 2}, {"temp", 1}}));
    // The flush also replaced the stale 4 in memory with the saved 7.
    EXPECT_EQ(second.values(), FileStore(file()).values());
    EXPECT_TRUE(first.persistent() && second.persistent());
    EXPECT_TRUE(log_.warnings().empty());
}

// The same with two processes flushing at once: no save is lost and no rename fails.
TEST_F(FileStoreTest, TwoProcessesFlushingAtOnceLoseNothing) {
    constexpr int kFlushes = 300;
    pid_t children[2];
    // Both children are started before either is waited for; waiting inside this loop would run
    // them one after the other and test nothing.
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            FileStore store(file());
            // Each process changes a key of its own, so a flush that wrote back a stale copy would
            // set the other's count back or drop it.
            const std::string key = c == 0 ? "first" : "second";
            for (int n = 1; n <= kFlushes; ++n) {
                store.set_int(key, n);
                store.flush();
            }
            ::_exit(store.persistent() ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a flush failed";
    }
    // Both keys must stand at the last count.
    EXPECT_EQ(FileStore(file(), &log_).values(),
              (Values{{"first", kFlushes}, {"second", kFlushes}}));
    EXPECT_EQ(names_in(dir()), (std::set<std::string>{"store.txt", "store.txt.lock"}));
}

int kills_from_environment() {
    const char* text = std::getenv("QUILLORA_STORE_KILLS");
    // Text that is no number, zero or a negative count falls back to 50 rounds.
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 50;
}

// Runs in the forked child until killed: flush ever larger values and report each completed one.
[[noreturn]] void flush_forever(const fs::path& file, int report_fd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    FileStore store(file);
    // Goes on from the value on file, so the numbers keep rising from one killed child to the next
    // and an old value can be told from a new one.
    for (int value = store.get_int("n") + 1;; ++value) {
        store.set_int("n", value);
        // Always the negative of `n`, so a file that mixes two flushes gives itself away.
        store.set_int("pad", -value);
        store.flush();
        // Reported only after the flush has returned: a value in the pipe was completed for
        // certain, while the latest saved one may be missing if the kill fell between the two
        // steps.
        if (!store.persistent() || ::write(report_fd, &value, sizeof value) != sizeof value) {
            ::_exit(2);
        }
    }
}

TEST_F(FileStoreTest, KillDuringFlushLeavesTheLastCompletedOrTheNextValue) {
    const int kills = kills_from_environment();
    // A fixed seed gives the same series of delays in each run, though the point a flush has
    // reached by then still varies with the machine.
    std::mt19937 rng(20240611);
    // Starts at 0, so some kills can come before the child has opened the store at all.
    std::uniform_int_distribution<int> delay_us(0, 3000);
    int stored = 0;
    for (int round = 0; round < kills; ++round) {
        // A new pipe for each round, so that reports of an earlier child cannot be taken for this
        // one's.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // Does not return, so the child never reaches the parent's code below.
            flush_forever(file(), fds[1]);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delay_us(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must have died by the signal; an exit of its own means that a flush or a
        // report failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself in round " << round;

        // A child killed before its first report leaves this at the value from the round before,
        // which is then the last completed one.
        int completed = stored;
        int value = 0;
        // Reads what the dead child left in the pipe and keeps the last value. The parent closed
        // its own writing end, so the read ends instead of waiting once the pipe is empty.
        while (::read(fds[0], &value, sizeof value) == sizeof value) {
            completed = value;
        }
        ::close(fds[0]);

        // No file is acceptable only as long as no flush has ever completed; after that the store
        // must be there after each kill.
        if (!fs::exists(file())) {
            ASSERT_EQ(completed, 0) << "round " << round;
            continue;
        }
        std::string error;
        // The strict reading, since the lenient one would drop a torn line and hide the damage.
        const auto values = FileStore::parse(read_text(file()), error);
        ASSERT_TRUE(values) << "round " << round << ": " << error;
        stored = values->at("n");
        // If 41 was the last value reported, the file may hold 41, or 42 when the kill came after
        // the save and before the report. Anything lower is a lost save.
        ASSERT_TRUE(stored == completed || stored == completed + 1)
            << "round " << round << ": stored " << stored << ", completed " << completed;
        ASSERT_EQ(values->at("pad"), -stored);
        // The child's own store, on opening the file left by the last kill, must not have found it
        // damaged.
        ASSERT_FALSE(fs::exists(with_suffix(file(), ".corrupt")));
        // Only the last killed writer's temporary file may be left; the next flush clears it.
        const std::set<std::string> names = names_in(dir());
        ASSERT_LE(std::count_if(
                      names.begin(), names.end(),
                      [](const std::string& name) { return name.starts_with("store.txt.tmp."); }),
                  1)
            << "round " << round;
    }
    // Without this the test would pass even if every child were killed too early to save anything.
    EXPECT_GT(stored, 0) << "no flush completed before any kill";
}

}  // namespace
