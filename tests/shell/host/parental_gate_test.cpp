/*
 * Drives the parental gate and the tables of words it speaks from. A question is asked together
 * with an action, digits are typed, and submitting decides whether the action runs. Seeded random
 * sources make the questions repeatable, and the tests read the expected answer from the gate or
 * work it out from the text. Words for the gate come from the asset tables, loaded once per
 * language and shared, while the tests of damaged or overlong tables write their own into a
 * temporary folder.
 */
#include "shell/host/parental_gate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>

#include "engine/formats/catalogue.h"
#include "engine/headless/headless.h"
#include "engine/stock/stock_services.h"
#include "game/state/languages.h"
#include "support/temp_dir.h"

namespace desktop {
namespace {

const engine::AssetRoots kRoots({QUILLORA_ASSETS_DIR});

const HostWords& words_in(std::string_view language) {
    // References handed out stay valid as more languages are loaded, because a map does not move
    // its entries. The transparent comparison lets a string view be looked up without building a
    // string.
    static std::map<std::string, HostWords, std::less<>> loaded;
    auto it = loaded.find(language);
    if (it == loaded.end()) {
        std::vector<std::string> warnings;
        auto words = HostWords::load(kRoots, language, warnings);
        EXPECT_TRUE(words) << language;
        EXPECT_EQ(warnings, std::vector<std::string>{}) << language;
        // A language that fails to load is kept as empty words, so the failure is reported once
        // and callers still get a valid reference.
        it = loaded.emplace(std::string(language), words ? std::move(*words) : HostWords()).first;
    }
    return it->second;
}

const HostWords& english() {
    return words_in("en");
}

// Types the digits from the left, as a person would. The number must not be negative, since the
// gate ignores a minus sign, and must have at most four digits, since it drops the rest.
void type_number(ParentalGate& gate, int number) {
    for (const char c : std::to_string(number)) {
        gate.type(c);
    }
}

TEST(ParentalGate, RightAnswerLetsTheActionThroughOnce) {
    engine::SeededRandom random(3);
    ParentalGate gate(random);
    int runs = 0;
    gate.ask(
        "Share", [&runs] { ++runs; }, english());
    ASSERT_TRUE(gate.is_open());
    type_number(gate, gate.question().answer);
    EXPECT_EQ(gate.submit(), ParentalGate::Outcome::passed);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(gate.is_open());
    // A second Enter finds the gate closed and reports incomplete, so a double press cannot run
    // the action twice.
    EXPECT_EQ(gate.submit(), ParentalGate::Outcome::incomplete);
    EXPECT_EQ(runs, 1);
}

TEST(ParentalGate, WrongAnswerBlocksTheActionAndCloses) {
    engine::SeededRandom random(3);
    ParentalGate gate(random);
    int runs = 0;
    gate.ask(
        "Rate this game", [&runs] { ++runs; }, english());
    type_number(gate, gate.question().answer + 1);
    EXPECT_EQ(gate.submit(), ParentalGate::Outcome::failed);
    EXPECT_EQ(runs, 0);
    // One wrong answer closes the gate; there is no second try at the same question.
    EXPECT_FALSE(gate.is_open());
}

TEST(ParentalGate, OnlyDigitsAreTypedAndEnterNeedsOne) {
    engine::SeededRandom random(5);
    ParentalGate gate(random);
    int runs = 0;
    gate.ask(
        "Game link 1", [&runs] { ++runs; }, english());
    // Enter with nothing typed is not a wrong answer: the question stays open.
    EXPECT_EQ(gate.submit(), ParentalGate::Outcome::incomplete);
    EXPECT_TRUE(gate.is_open());
    for (const char c : std::string("a -x.")) {
        gate.type(c);
    }
    EXPECT_EQ(gate.typed(), "");
    for (const char c : std::string("123456")) {
        gate.type(c);
    }
    // The fifth and sixth digits are dropped; they do not push out the first ones.
    EXPECT_EQ(gate.typed(), "1234");
    gate.erase();
    EXPECT_EQ(gate.typed(), "123");
    gate.cancel();
    EXPECT_FALSE(gate.is_open());
    // Neither the empty Enter nor the cancel ran the action.
    EXPECT_EQ(runs, 0);
}

TEST(ParentalGate, AskingAgainReplacesTheOpenQuestionWithoutRunningIt) {
    engine::SeededRandom random(9);
    ParentalGate gate(random);
    int first = 0;
    int second = 0;
    gate.ask(
        "Share", [&first] { ++first; }, english());
    gate.ask(
        "Game link 2", [&second] { ++second; }, english());
    // The label, the question and the action all belong to the second request now. Passing it must
    // not run the first action as well.
    EXPECT_EQ(gate.action_label(), "Game link 2");
    type_number(gate, gate.question().answer);
    EXPECT_EQ(gate.submit(), ParentalGate::Outcome::passed);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(ParentalGate, ConsecutiveQuestionsDifferAndTheSeedRepeatsThem) {
    for (const std::uint32_t seed : {1u, 2u, 42u}) {
        engine::SeededRandom random(seed);
        engine::SeededRandom again(seed);
        ParentalGate gate(random);
        // The twin draws from its own source with the same seed, so the two stay in step only if
        // each ask consumes the same random numbers.
        ParentalGate twin(again);
        std::string previous;
        for (int i = 0; i < 200; ++i) {
            // The action may be empty, as the question is never answered here. Each ask replaces
            // the one still open.
            gate.ask("Share", {}, english());
            twin.ask("Share", {}, english());
            EXPECT_NE(gate.question().text, previous) << "seed " << seed << ", ask " << i;
            EXPECT_EQ(gate.question(), twin.question());
            previous = gate.question().text;
        }
    }
}

// Adds the two halves of a number in words: "forty-seven" gives 40 + 7 = 47. The dash is required,
// because without one both halves would be the whole word. An unknown word throws.
int words_to_number(const std::string& words) {
    static const std::map<std::string, int> value = {
        {"one", 1},     {"two", 2},    {"three", 3},  {"four", 4},   {"five", 5},
        {"six", 6},     {"seven", 7},  {"eight", 8},  {"nine", 9},   {"twenty", 20},
        {"thirty", 30}, {"forty", 40}, {"fifty", 50}, {"sixty", 60}, {"seventy", 70},
        {"eighty", 80}, {"ninety", 90}};
    const auto dash = words.find('-');
    return value.at(words.substr(0, dash)) + value.at(words.substr(dash + 1));
}

// Every question a child might see must have the answer the gate checks, and be beyond a young
// child: two-digit answers or multiplication past the small tables.
TEST(ParentalGate, EveryQuestionMeansItsAnswer) {
    engine::SeededRandom random(11);
    // The hex escapes are read by the regular expression, byte by byte: the first pattern matches
    // the UTF-8 multiplication sign, the second the UTF-8 minus sign, which is not the ASCII
    // hyphen.
    const std::regex multiply(R"(Type the answer: (\d+) \xC3\x97 (\d+) = \?)");
    const std::regex subtract(R"(Type the answer: (\d+) \xE2\x88\x92 (\d+) = \?)");
    const std::regex words(R"(Type as digits: ([a-z]+-[a-z]+))");
    std::map<char, int> kinds;
    for (int i = 0; i < 500; ++i) {
        const GateQuestion q = draw_gate_question(random, english());
        std::smatch m;
        if (std::regex_match(q.text, m, multiply)) {
            EXPECT_EQ(q.answer, std::stoi(m[1]) * std::stoi(m[2])) << q.text;
            // The first factor is never below 6, which keeps the easy tables out.
            EXPECT_GE(std::stoi(m[1]), 6);
            ++kinds['x'];
        } else if (std::regex_match(q.text, m, subtract)) {
            EXPECT_EQ(q.answer, std::stoi(m[1]) - std::stoi(m[2])) << q.text;
            ++kinds['-'];
        } else if (std::regex_match(q.text, m, words)) {
            EXPECT_EQ(q.answer, words_to_number(m[1])) << q.text;
            EXPECT_GT(q.answer, 20);
            ++kinds['w'];
        } else {
            ADD_FAILURE() << "unexpected question: " << q.text;
        }
    }
    // All three kinds must have come up in the 500 draws, or one of the branches above would have
    // checked nothing.
    EXPECT_EQ(kinds.size(), 3u);
}

// In every language a right answer opens and a wrong one keeps the link closed, and each
// question (sum, difference or number in words) is written in that language's table.
TEST(ParentalGate, KeepsLinksClosedOnAWrongAnswerInEveryLanguage) {
    for (const languages::Language& row : languages::all()) {
        const std::string_view language = row.code;
        const HostWords& words = words_in(language);
        // Eight numbers in words are expected of each table. The assertion ends the whole test,
        // not just this language.
        ASSERT_EQ(words.numbers().size(), 8u) << language;
        engine::SeededRandom random(7);
        ParentalGate gate(random);
        std::map<QuestionKind, int> kinds;
        for (int i = 0; i < 60; ++i) {
            int runs = 0;
            gate.ask(
                "x", [&runs] { ++runs; }, words);
            const GateQuestion& q = gate.question();
            ++kinds[q.kind];
            // A brace left in the text means that a mark in the table's sentence was not filled.
            EXPECT_EQ(q.text.find('{'), std::string::npos) << language << ": " << q.text;
            // The wrong answers are off by 1, 2 and 3 in turn, so being close never counts as
            // right.
            type_number(gate, q.answer + 1 + i % 3);
            EXPECT_EQ(gate.submit(), ParentalGate::Outcome::failed) << language << ": " << q.text;
            gate.ask(
                "x", [&runs] { ++runs; }, words);
            type_number(gate, gate.question().answer);
            EXPECT_EQ(gate.submit(), ParentalGate::Outcome::passed) << language;
            // The counter covers both asks of this round, so 1 also proves that the wrong answer
            // ran nothing.
            EXPECT_EQ(runs, 1) << language;
        }
        EXPECT_EQ(kinds.size(), 3u) << language;
    }
}

TEST(HostWordsTables, EveryTableHasEveryKeyAndNoOther) {
    // Returns the keys in sorted order, because they pass through a map, so two tables compare
    // equal whatever the order of their lines. A missing file gives an empty list and a failure.
    const auto keys_of = [](std::string_view language) {
        std::map<std::string, std::string, std::less<>> texts;
        const auto path = kRoots.find("lang/" + std::string(language) + ".txt");
        EXPECT_TRUE(path) << language;
        engine::BadLines bad;
        if (path) {
            engine::parse_words(*engine::read_file(*path), texts, bad);
        }
        EXPECT_TRUE(bad.empty()) << language;
        std::vector<std::string> keys;
        for (const auto& [key, text] : texts) {
            EXPECT_FALSE(text.empty()) << language << ": " << key;
            keys.push_back(key);
        }
        return keys;
    };
    const std::vector<std::string> english_keys = keys_of("en");
    // Guards the comparison below: if the English table were read as empty, other empty tables
    // would match it.
    ASSERT_GT(english_keys.size(), 10u);
    for (const languages::Language& row : languages::all()) {
        EXPECT_EQ(keys_of(row.code), english_keys) << row.code;
    }
}

// A catalogue label @KEY names a key of the tables (and so, by the test above, of every table).
TEST(HostWordsTables, HoldEveryKeyTheCatalogueNames) {
    std::vector<std::string> warnings;
    const auto english = HostWords::load(kRoots, "en", warnings);
    ASSERT_TRUE(english);
    engine::AssetCatalogue catalogue;
    std::vector<std::string> errors;
    engine::load_catalogue_dir(QUILLORA_ASSETS_DIR "/catalogue", catalogue, errors);
    EXPECT_TRUE(errors.empty());
    int named = 0;
    for (const auto& [name, entry] : catalogue.entries()) {
        if (!entry.look.words_key.empty()) {
            ++named;
            // Looking up an unknown key returns the key itself, so a different text shows that the
            // table has an entry.
            EXPECT_NE(english->get(entry.look.words_key), entry.look.words_key) << name;
        }
    }
    // Without a single label that names a key, the loop would pass while checking nothing.
    EXPECT_GT(named, 0);
}

TEST(HostWordsTables, FillMarksFallBackToEnglish) {
    // A language without a table of its own is written in English.
    std::vector<std::string> warnings;
    const auto words = HostWords::load(kRoots, "xx", warnings);
    ASSERT_TRUE(words);
    EXPECT_EQ(words->get("gate_title", {{"action", "Share"}}), "For grown-ups: Share");
    EXPECT_EQ(words->get("game_link", {{"n", "3"}}), "Game 3");
    EXPECT_EQ(words->get("no such key"), "no such key");
    // Falling back to English is normal and gives no warning. With no English table to fall back
    // on, loading fails and leaves one.
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(HostWords::load(engine::AssetRoots(), "en", warnings));
    EXPECT_EQ(warnings.size(), 1u);
}

// A translator's editor may add a byte-order mark and CRLF line ends, and a slip on one line
// (a lost '=', numbers without their digits) leaves out that line alone, named in a warning.
TEST(HostWordsTables, LeaveOutOnlyTheBadLinesOfATable) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "lang");
    const auto write = [&](const char* name, const std::string& text) {
        // Binary mode keeps the line ends exactly as written on every platform. The temporary
        // stream closes at the end of the statement, so the file is complete before it is loaded.
        std::ofstream(dir.path() / "lang" / name, std::ios::binary) << text;
    };
    write("en.txt", "ok = OK\nyes = Yes\nno = No\nnumbers = 23 twenty-three|37 thirty-seven\n");
    // The literal is split after the last byte of the c with cedilla because the a of "ais" is a
    // hex digit and would be taken into the escape.
    write("fr.txt",
          "\xEF\xBB\xBF# en fran\xC3\xA7"
          "ais\r\n"
          "ok = D'accord\r\n"
          "oui sans signe\r\n"
          "  yes = Oui  \r\n"
          " = sans cl\xC3\xA9\r\n"
          "numbers = vingt-trois|37 trente-sept\r\n"
          "no = Non");
    std::vector<std::string> warnings;
    const auto words = HostWords::load(engine::AssetRoots({dir.path()}), "fr", warnings);
    ASSERT_TRUE(words);
    EXPECT_EQ(words->get("ok"), "D'accord");
    EXPECT_EQ(words->get("yes"), "Oui");
    EXPECT_EQ(words->get("no"), "Non");
    // The first entry lacks its digits, so the French line is refused as a whole, the good 37
    // included, and the English numbers stand in.
    EXPECT_EQ(words->numbers(), (std::vector<std::pair<int, std::string>>{{23, "twenty-three"},
                                                                          {37, "thirty-seven"}}));
    // Lines are counted from 1 with the comment included. The spaces around "yes = Oui" do no
    // harm, but the line with nothing before its sign is refused.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "lang/fr.txt:3: not KEY = TEXT; left out",
                            "lang/fr.txt:5: not KEY = TEXT; left out",
                            "lang/fr.txt: numbers needs NUMBER WORDS|...; left out",
                        }));

    engine::WordTable texts;
    engine::BadLines bad;
    // The parser on its own: comments are skipped without a report, and a last line with no line
    // end still counts.
    engine::parse_words("# note\nok = OK\nnot a line\n = text\nlast = Last", texts, bad);
    EXPECT_EQ(texts, (engine::WordTable{{"ok", "OK"}, {"last", "Last"}}));
    EXPECT_EQ(bad.messages("t.txt"),
              (std::vector<std::string>{"t.txt:3: not KEY = TEXT", "t.txt:4: not KEY = TEXT"}));
}

// The host's notes and questions are cut as the game's own words are, each by its own table.
TEST(HostWordsTables, CutTextsLongerThanAScreenHolds) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "lang");
    // Must be longer than the limit for the cut to show. Each letter is one byte, so characters
    // and bytes count the same.
    const std::string line(20000, 'a');
    std::ofstream(dir.path() / "lang" / "en.txt") << "share = " << line << "\nok = OK\n";
    std::ofstream(dir.path() / "lang" / "fr.txt") << "ok = " << line << "\n";
    std::vector<std::string> warnings;
    const auto words = HostWords::load(engine::AssetRoots({dir.path()}), "fr", warnings);
    ASSERT_TRUE(words);
    // The French table has no share, so this text comes from the English one; ok comes from the
    // French. Both must be cut.
    EXPECT_EQ(words->get("share"), line.substr(0, engine::kMaxTextChars));
    EXPECT_EQ(words->get("ok"), line.substr(0, engine::kMaxTextChars));
}

}  // namespace
}  // namespace desktop
