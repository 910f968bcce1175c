// The window's questions as the window player feeds them: SDL key, text, mouse and finger
// events, with the questions drawn into a software target so that clicks find their buttons.
#include "desktop/host/window_prompts.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/formats/catalogue.h"
#include "engine/headless/headless.h"
#include "engine/sdl/software_target.h"
#include "engine/stock/stock_services.h"

namespace desktop {
namespace {

// Feeds hand-made SDL events to WindowPrompts and checks which of them it takes, whether a
// question stays open and whether quitting was asked for. The fixture draws the question into a
// software target, and button() searches that picture for a button's face colour, so a test that
// clicks must draw first. Target, window and output share one size, which lets a pixel found in
// the picture serve as a mouse position and, divided by that size, as a finger position.
constexpr int kWidth = 384;
constexpr int kHeight = 512;
constexpr OutputSize kOutput{kWidth, kHeight};

SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    return e;
}

// The text buffer inside the event has a fixed size; SDL_strlcpy cuts longer text to fit and still
// ends it with a null.
SDL_Event text(const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, typed, sizeof(e.text.text));
    return e;
}

SDL_Event mouse_down(SDL_Point at) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = at.x;
    e.button.y = at.y;
    return e;
}

SDL_Event finger_down(SDL_Point at) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // SDL gives touch positions as fractions of the window, so x = 96 becomes 96 / 384 = 0.25. The
    // cast comes before the division because whole numbers would divide to 0.
    e.tfinger.x = static_cast<float>(at.x) / kWidth;
    e.tfinger.y = static_cast<float>(at.y) / kHeight;
    return e;
}

class WindowPromptsTest : public testing::Test {
  protected:
    // The callback returns 0.0 on every call and random_ has a fixed seed, so each test starts
    // from the same inputs.
    WindowPromptsTest()
        : roots_({QUILLORA_ASSETS_DIR}),
          fonts_(roots_),
          textures_(roots_, catalogue_),
          prompts_(random_, [] { return 0.0; }) {}

    void SetUp() override {
        std::string error;
        target_ = engine::sdl::SoftwareTarget::create(kWidth, kHeight, error);
        ASSERT_TRUE(target_) << error;
        canvas_ = std::make_unique<engine::sdl::SdlCanvas>(target_->renderer(), fonts_, textures_);
        std::vector<std::string> warnings;
        words_ = HostWords::load(roots_, "en", warnings);
        ASSERT_TRUE(words_) << ::testing::PrintToString(warnings);
    }

    // One frame of the window: the questions drawn over a black game.
    void draw() {
        canvas_->begin_frame({kWidth, kHeight});
        prompts_.draw(*canvas_, target_->renderer(), kOutput, 1.0f);
    }

    // The same size is passed twice, so mouse events can carry the target's own pixel coordinates.
    bool handle(const SDL_Event& event) { return prompts_.handle(event, kOutput, kOutput); }

    // The centre of the drawn button of `face` colour: the green "go ahead" or the red "no".
    [[nodiscard]] std::optional<SDL_Point> button(SDL_Color face) const {
        // Averages the positions of the pixels whose red, green and blue match exactly; blended
        // edges and the label's other colours don't count. Columns 100 to 103 sum to 406, and 406
        // / 4 gives 101. The colour must belong to one button alone, or the average would fall
        // between the two. With no match the result is empty.
        long x_sum = 0;
        long y_sum = 0;
        long count = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const engine::Color4B p = target_->pixel(x, y);
                if (p.r == face.r && p.g == face.g && p.b == face.b) {
                    x_sum += x;
                    y_sum += y;
                    ++count;
                }
            }
        }
        if (count == 0) {
            return std::nullopt;
        }
        return SDL_Point{static_cast<int>(x_sum / count), static_cast<int>(y_sum / count)};
    }

    // A failed ASSERT in here ends this helper but not the test that called it.
    void open_exit() {
        prompts_.ask_exit(*words_);
        draw();
        ASSERT_TRUE(prompts_.question_open());
    }

    // These must equal the face colours the prompts paint, since button() allows no tolerance.
    static constexpr SDL_Color kGreen{67, 160, 71, 255};
    static constexpr SDL_Color kRed{224, 72, 72, 255};

    // The order of these members matters: fonts_ and textures_ are built from roots_, and prompts_
    // from random_, so those come first. Destruction runs backwards, so canvas_ goes before
    // target_, whose renderer it was given.
    engine::AssetRoots roots_;
    engine::AssetCatalogue catalogue_;
    engine::sdl::SdlFonts fonts_;
    engine::TextureCache textures_;
    engine::SeededRandom random_{3};
    WindowPrompts prompts_;
    std::optional<HostWords> words_;
    std::unique_ptr<engine::sdl::SoftwareTarget> target_;
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;
};

struct KeyCase {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
};

class ExitQuestionKeys : public WindowPromptsTest, public testing::WithParamInterface<KeyCase> {};

// A child banging on the keyboard: Enter used to say yes, and `y` too.
TEST_P(ExitQuestionKeys, OtherThanTheBackKeyDoNothing) {
    open_exit();
    const KeyCase& c = GetParam();
    for (int press = 0; press < 3; ++press) {
        // True means the prompts took the event, even though the key changes nothing.
        EXPECT_TRUE(handle(key(SDL_KEYDOWN, c.sym, c.scancode)));
        EXPECT_TRUE(handle(key(SDL_KEYUP, c.sym, c.scancode)));
        draw();
    }
    EXPECT_TRUE(prompts_.question_open());
    EXPECT_FALSE(prompts_.quit_requested());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExitQuestionKeys,
    testing::Values(KeyCase{"Return", SDLK_RETURN, SDL_SCANCODE_RETURN},
                    KeyCase{"KeypadEnter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER},
                    KeyCase{"Y", SDLK_y, SDL_SCANCODE_Y}, KeyCase{"N", SDLK_n, SDL_SCANCODE_N},
                    KeyCase{"Space", SDLK_SPACE, SDL_SCANCODE_SPACE},
                    KeyCase{"Tab", SDLK_TAB, SDL_SCANCODE_TAB},
                    KeyCase{"Digit", SDLK_1, SDL_SCANCODE_1}),
    [](const auto& info) { return std::string(info.param.name); });

class ExitQuestionBackKeys : public WindowPromptsTest,
                             public testing::WithParamInterface<KeyCase> {};

TEST_P(ExitQuestionBackKeys, CloseItAsNoAndAreKeptFromTheGame) {
    open_exit();
    const KeyCase& c = GetParam();
    // The press alone closes the question, so the release below arrives with none open and must
    // still be taken.
    EXPECT_TRUE(handle(key(SDL_KEYDOWN, c.sym, c.scancode)));
    EXPECT_FALSE(prompts_.question_open());
    EXPECT_FALSE(prompts_.quit_requested());
    // Its release would reach the main menu as a back key and ask again.
    EXPECT_TRUE(handle(key(SDL_KEYUP, c.sym, c.scancode)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExitQuestionBackKeys,
    testing::Values(KeyCase{"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
                    KeyCase{"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
                    KeyCase{"AndroidBack", SDLK_AC_BACK, SDL_SCANCODE_AC_BACK}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowPromptsTest, ExitQuestionIsAnsweredByItsButtons) {
    open_exit();
    // Both centres are found before the first click closes the question. The point for yes is used
    // again after the second open_exit(), which relies on the question being laid out the same way
    // each time.
    const auto yes = button(kGreen);
    const auto no = button(kRed);
    ASSERT_TRUE(yes && no);
    EXPECT_TRUE(handle(mouse_down(*no)));
    EXPECT_FALSE(prompts_.question_open());
    EXPECT_FALSE(prompts_.quit_requested());

    open_exit();
    EXPECT_TRUE(handle(finger_down(*yes)));
    EXPECT_TRUE(prompts_.quit_requested());
}

// The gate is the one question that is typed into: digits, Backspace to erase, Enter to answer.
TEST_F(WindowPromptsTest, GateStillTakesTypedAnswers) {
    bool passed = false;
    prompts_.ask_parental_gate(
        "Share", [&passed] { passed = true; }, *words_);
    draw();
    // The sum comes from the random source, so the right answer is read from the gate, not written
    // here.
    const std::string answer = std::to_string(prompts_.gate().question().answer);
    // A wrong digit goes in first and is erased; were Backspace ignored, typed() would still hold
    // the 9 and differ from the answer below.
    EXPECT_TRUE(handle(text("9")));
    EXPECT_TRUE(handle(key(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)));
    EXPECT_TRUE(handle(text(answer.c_str())));
    EXPECT_EQ(prompts_.gate().typed(), answer);
    EXPECT_TRUE(handle(key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN)));
    EXPECT_TRUE(passed);
    EXPECT_FALSE(prompts_.question_open());

    // Cleared so that the last check sees just the second gate, where Escape must close the
    // question without running the callback.
    passed = false;
    prompts_.ask_parental_gate(
        "Share", [&passed] { passed = true; }, *words_);
    EXPECT_TRUE(handle(key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)));
    EXPECT_FALSE(prompts_.question_open());
    EXPECT_FALSE(passed);
}

}  // namespace
}  // namespace desktop
