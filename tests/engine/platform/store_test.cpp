#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

void write_text(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path with_suffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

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
        store.set_int("set_language", 11);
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
    EXPECT_FALSE(fs::exists(with_suffix(file(), ".tmp")));
}

TEST_F(FileStoreTest, UnflushedWritesStayInMemoryAndTheFolderIsMadeOnFirstFlush) {
    const fs::path nested = dir() / "a" / "b" / "store.txt";
    FileStore store(nested, &log_);
    store.set_int("temp", 1);
    EXPECT_EQ(store.get_int("temp"), 1);
    EXPECT_FALSE(fs::exists(dir() / "a"));
    store.flush();
    EXPECT_EQ(read_text(nested), "quillora-store 1\ntemp 1\n");
}

struct GoodText {
    const char* name;
    std::string text;
    Values values;
};

class ParseGood : public ::testing::TestWithParam<GoodText> {};

TEST_P(ParseGood, Reads) {
    std::string error;
    const auto values = FileStore::parse(GetParam().text, error);
    ASSERT_TRUE(values) << error;
    EXPECT_EQ(*values, GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseGood,
                         ::testing::Values(GoodText{"HeaderOnly", "quillora-store 1", {}},
                                           GoodText{"HeaderWithNewline", "quillora-store 1\n", {}},
                                           GoodText{"NoTrailingNewline",
                                                    "quillora-store 1\na 1\nb.c-d_E -2",
                                                    {{"a", 1}, {"b.c-d_E", -2}}},
                                           GoodText{
                                               "Limits",
                                               "quillora-store 1\nx 2147483647\ny -2147483648\n",
                                               {{"x", INT_MAX}, {"y", INT_MIN}}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadText {
    const char* name;
    std::string text;
    std::string error;
};

class ParseBad : public ::testing::TestWithParam<BadText> {};

TEST_P(ParseBad, ReportsTheLine) {
    std::string error;
    EXPECT_FALSE(FileStore::parse(GetParam().text, error));
    EXPECT_EQ(error, GetParam().error);
}

const std::string kHeaderError = "line 1: expected the header \"quillora-store 1\"";

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseBad,
    ::testing::Values(
        BadText{"Empty", "", kHeaderError},
        BadText{"OtherVersion", "quillora-store 2\na 1\n", kHeaderError},
        BadText{"CarriageReturns", "quillora-store 1\r\na 1\r\n", kHeaderError},
        BadText{"KeyWithSlash", "quillora-store 1\na 1\nb/c 2\n", "line 3: invalid key"},
        BadText{"NoValue", "quillora-store 1\na\n", "line 2: expected \"KEY VALUE\""},
        BadText{"BlankLine", "quillora-store 1\n\na 1\n", "line 2: expected \"KEY VALUE\""},
        BadText{"EmptyValue", "quillora-store 1\na \n", "line 2: value is not a decimal integer"},
        BadText{"PlusSign", "quillora-store 1\na +1\n", "line 2: value is not a decimal integer"},
        BadText{"TwoSpaces", "quillora-store 1\na  1\n", "line 2: value is not a decimal integer"},
        BadText{"TrailingText", "quillora-store 1\na 12x\n",
                "line 2: value is not a decimal integer"},
        BadText{"Overflow", "quillora-store 1\na 1\nb 2147483648\n",
                "line 3: value out of the 32-bit range"},
        BadText{"Underflow", "quillora-store 1\nb -2147483649\n",
                "line 2: value out of the 32-bit range"},
        BadText{"Duplicate", "quillora-store 1\na 1\nb 2\na 3\n", "line 4: duplicate key \"a\""},
        BadText{"Garbage", "quillora-store 1\n\x01\xff\xfe junk\n", "line 2: invalid key"},
        BadText{"Oversized", "quillora-store 1\n" + std::string(FileStore::kMaxFileBytes, '#'),
                "larger than 1048576 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileStoreKeys, AcceptsOnlyPortableNamesOfBoundedLength) {
    const std::string longest(FileStore::kMaxKeyLength, 'k');
    for (const std::string& key : std::vector<std::string>{
             "temp2", "set_language", "chack_lock_level", "a.b-C_9", longest}) {
        EXPECT_TRUE(FileStore::valid_key(key)) << key;
    }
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
    EXPECT_EQ(FileStore(file()).values(), (Values{{"ok", 3}}));
}

// Without the limit a store could grow past what a reload accepts and lose every key.
TEST_F(FileStoreTest, NewKeysThatWouldOutgrowTheFileAreRefused) {
    FileStore store(file(), &log_);
    int added = 0;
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
    EXPECT_EQ(static_cast<int>(reloaded.values().size()), added - 1);
}

TEST_F(FileStoreTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string garbage = "quillora-store 1\ntemp 1\ntemp 2\n";
    write_text(file(), garbage);
    write_text(with_suffix(file(), ".corrupt"), "an older corrupt file");

    FileStore store(file(), &log_);
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(store.get_int("temp"), 0);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(read_text(with_suffix(file(), ".corrupt")), garbage);
    ASSERT_EQ(log_.warnings().size(), 1u);
    EXPECT_NE(log_.warnings()[0].find("line 3: duplicate key"), std::string::npos);
    EXPECT_NE(log_.warnings()[0].find(".corrupt"), std::string::npos);

    store.set_int("temp", 1);
    store.flush();
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(FileStore(file()).values(), (Values{{"temp", 1}}));
    EXPECT_EQ(read_text(with_suffix(file(), ".corrupt")), garbage);
}

TEST_F(FileStoreTest, OversizedFileIsTreatedAsCorrupt) {
    write_text(file(), "quillora-store 1\n" + std::string(FileStore::kMaxFileBytes, 'a'));
    const FileStore store(file(), &log_);
    EXPECT_TRUE(store.values().empty());
    EXPECT_TRUE(fs::exists(with_suffix(file(), ".corrupt")));
    EXPECT_EQ(warnings_containing(log_, "larger than"), 1);
}

// A file that is there but unreadable may hold good settings; it must not be written over.
TEST_F(FileStoreTest, UnreadableFileIsReportedAndLeftAlone) {
    fs::create_directory(file());
    FileStore store(file(), &log_);
    store.set_int("temp", 1);
    store.flush();
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.get_int("temp"), 1);
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(warnings_containing(log_, "cannot read the store"), 1);
}

// Layouts that refuse writes even to root, which the CI runs as.
struct Unwritable {
    const char* name;
    void (*prepare)(const fs::path& dir);
    const char* store;  // relative to the temporary directory
    const char* reported_dir;
};

class UnwritableStore : public FileStoreTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableStore, IsReportedOnceAndKeepsValuesInMemory) {
    GetParam().prepare(dir());
    FileStore store(dir() / GetParam().store, &log_);
    store.set_int("temp", 1);
    store.flush();
    store.set_int("temp", 2);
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
    EXPECT_FALSE(fs::exists(dir() / GetParam().store));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, UnwritableStore,
    ::testing::Values(Unwritable{"ParentIsAFile",
                                 [](const fs::path& dir) { write_text(dir / "data", "x"); },
                                 "data/sub/store.txt", "data/sub"},
                      Unwritable{"TemporaryNameTaken",
                                 [](const fs::path& dir) {
                                     fs::create_directories(dir / "data/store.txt.tmp/x");
                                 },
                                 "data/store.txt", "data"}),
    [](const auto& info) { return std::string(info.param.name); });

// A FIFO in place of the store is no file to read: opening it must not wait for a writer. The
// store is opened in a child process, so that a hang fails the test instead of stopping it.
TEST_F(FileStoreTest, AFifoInPlaceOfTheStoreIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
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
    for (int waited_ms = 0; waited_ms < 10000 && done == 0; waited_ms += 5) {
        done = ::waitpid(child, &status, WNOHANG);
        if (done == 0) {
            ::usleep(5000);
        }
    }
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "opening a FIFO as the store did not return within 10 s";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the FIFO was read, written over or not reported";
    EXPECT_TRUE(fs::is_fifo(file()));
    EXPECT_EQ(names_in(dir()), std::set<std::string>{"store.txt"});
}

int kills_from_environment() {
    const char* text = std::getenv("QUILLORA_STORE_KILLS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 50;
}

// Runs in the forked child until killed: flush ever larger values and report each completed one.
[[noreturn]] void flush_forever(const fs::path& file, int report_fd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    FileStore store(file);
    for (int value = store.get_int("n") + 1;; ++value) {
        store.set_int("n", value);
        store.set_int("pad", -value);
        store.flush();
        if (!store.persistent() || ::write(report_fd, &value, sizeof value) != sizeof value) {
            ::_exit(2);
        }
    }
}

TEST_F(FileStoreTest, KillDuringFlushLeavesTheLastCompletedOrTheNextValue) {
    const int kills = kills_from_environment();
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    int stored = 0;
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            flush_forever(file(), fds[1]);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delay_us(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself in round " << round;

        int completed = stored;
        int value = 0;
        while (::read(fds[0], &value, sizeof value) == sizeof value) {
            completed = value;
        }
        ::close(fds[0]);

        if (!fs::exists(file())) {
            ASSERT_EQ(completed, 0) << "round " << round;
            continue;
        }
        std::string error;
        const auto values = FileStore::parse(read_text(file()), error);
        ASSERT_TRUE(values) << "round " << round << ": " << error;
        stored = values->at("n");
        ASSERT_TRUE(stored == completed || stored == completed + 1)
            << "round " << round << ": stored " << stored << ", completed " << completed;
        ASSERT_EQ(values->at("pad"), -stored);
        ASSERT_FALSE(fs::exists(with_suffix(file(), ".corrupt")));
    }
    EXPECT_GT(stored, 0) << "no flush completed before any kill";
}

}  // namespace
