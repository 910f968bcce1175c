// The window's question box and notes, laid out in output pixels with the real fonts.
#include "desktop/host/overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/formats/catalogue.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/software_target.h"
#include "engine/texture.h"

namespace desktop {
namespace {

constexpr OutputSize kOutput{768, 1024};

#ifdef QUILLORA_FONTS_DIR
// The game's own faces, as the window draws with them.
constexpr const char* kFaces = QUILLORA_FONTS_DIR;
#else
constexpr const char* kFaces = "";
#endif

// Shared edges count as inside: a rectangle lies inside itself.
bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

class Overlay : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // The target comes first because the canvas is built on its renderer. If it cannot be
        // created, the ASSERT leaves SetUp before the null pointer is used.
        target = engine::sdl::SoftwareTarget::create(kOutput.width, kOutput.height, error);
        ASSERT_TRUE(target) << error;
        canvas = std::make_unique<engine::sdl::SdlCanvas>(target->renderer(), fonts, textures);
    }

    // The order of these members matters. The textures and fonts are built from the roots above
    // them, and members are destroyed from the last to the first, so the canvas goes before the
    // target, fonts and textures it was given.
    engine::AssetRoots roots{{QUILLORA_ASSETS_DIR}};
    engine::AssetCatalogue catalogue;
    engine::TextureCache textures{roots, catalogue};
    engine::sdl::SdlFonts fonts{roots, kFaces};
    std::unique_ptr<engine::sdl::SoftwareTarget> target;
    std::unique_ptr<engine::sdl::SdlCanvas> canvas;
};

struct Direction {
    std::string language;
    std::string ok;
    std::string cancel;
    bool right_to_left;
};

TEST_F(Overlay, TheQuestionsButtonsAndTheirSignsAreMirroredForRightToLeftWords) {
    const Direction cases[] = {
        {"ar", "موافق", "إلغاء", true},
        {"en", "OK", "Cancel", false},
        {"ja", "OK", "キャンセル", false},
        {"ru", "ОК", "Отмена", false},
    };
    for (const Direction& c : cases) {
        const QuestionBox box{{"title", "question", "answer"}, {c.ok, c.cancel}, c.language};
        // The layout takes only the window's size and the box, without a canvas, so these checks
        // depend on no font.
        const QuestionLayout layout = lay_out_question(kOutput, box);
        ASSERT_EQ(layout.buttons.size(), 2u) << c.language;
        // Button 0 is "go ahead" in every language. Mirroring changes where it is placed, not its
        // index, so code that acts on an index need not know the direction.
        const auto& go = layout.buttons[0];
        const auto& stop = layout.buttons[1];
        // "Go ahead" leads the row in reading order: on the right when read right to left.
        EXPECT_EQ(go.face.x > stop.face.x, c.right_to_left) << c.language;
        EXPECT_EQ(go.face.y, stop.face.y) << c.language;
        for (const auto& button : layout.buttons) {
            EXPECT_TRUE(inside(button.icon, button.face)) << c.language;
            EXPECT_TRUE(inside(button.words, button.face)) << c.language;
            EXPECT_TRUE(inside(button.face, layout.panel)) << c.language;
            // The sign comes before its words in reading order.
            if (c.right_to_left) {
                EXPECT_GE(button.icon.x, button.words.x + button.words.w) << c.language;
            } else {
                EXPECT_LE(button.icon.x + button.icon.w, button.words.x) << c.language;
            }
        }
        // The mirrored row is the same row turned round the panel's middle.
        const int middle2 = 2 * layout.panel.x + layout.panel.w;
        // The sum is compared with twice the middle to avoid halves. With a panel from 100 to 500
        // that is 600. Buttons at 120 to 280 and 320 to 480 give 120 + 480 left to right, and 320
        // + 280 right to left, so one formula serves both directions. The 2 leaves room for
        // rounding.
        EXPECT_NEAR(go.face.x + stop.face.x + stop.face.w, middle2, 2) << c.language;
    }
}

TEST_F(Overlay, BothButtonsWordsAreWrittenAtOneSizeThatFitsTheLonger) {
    const std::pair<std::string, std::pair<std::string, std::string>> cases[] = {
        {"ja", {"OK", "キャンセル"}},
        {"ru", {"ОК", "Отмена"}},
        {"fr", {"OK", "Annuler"}},
        {"de", {"OK", "Abbrechen"}},
    };
    engine::sdl::OverlayStyle style;
    // A narrow window, where the longer word must shrink to fit its button.
    constexpr OutputSize kNarrow{480, 1024};
    style.font_size = 36;
    for (const auto& [language, words] : cases) {
        style.language = language;
        const QuestionBox box{{"title"}, {words.first, words.second}, language};
        const QuestionLayout layout = lay_out_question(kNarrow, box);
        const int shared = shared_button_words_size(*canvas, layout, box, style);
        // Each word is measured alone in its own button, which gives the size it would have if the
        // other button did not matter. The shared size must be the smaller of the two.
        const int ok_alone = canvas->overlay_text_size(words.first, layout.buttons[0].words, style);
        const int cancel_alone =
            canvas->overlay_text_size(words.second, layout.buttons[1].words, style);
        EXPECT_EQ(shared, std::min(ok_alone, cancel_alone)) << language;
        // Guards the test itself: if both words fitted at the same size, the minimum above would
        // prove nothing about sharing.
        EXPECT_LT(cancel_alone, ok_alone) << language << ": the longer word needs less room";
        engine::sdl::OverlayStyle at_shared = style;
        at_shared.font_size = shared;
        for (std::size_t i = 0; i < 2; ++i) {
            // Starting from the shared size, neither word may shrink any further, so both are
            // really written at that one size.
            EXPECT_EQ(canvas->overlay_text_size(box.buttons[i], layout.buttons[i].words, at_shared),
                      shared)
                << language << ": " << box.buttons[i];
        }
    }
}

TEST_F(Overlay, ANoteBreaksIntoTwoLinesBeforeItShrinksBelowAReadableSize) {
    engine::sdl::OverlayStyle style;
    style.font_size = 25;
    const SDL_Rect line{205, 15, 410, 51};
    const std::string russian = "Неверный ответ: «Другие игры» не откроется";
    style.language = "ru";
    const std::vector<std::string> lines = note_lines(*canvas, russian, line, style);
    ASSERT_EQ(lines.size(), 2u);
    // The break replaces one space, so joining the lines with a space must give back the whole
    // note, with no word lost or repeated.
    EXPECT_EQ(lines[0] + " " + lines[1], russian);
    for (const std::string& part : lines) {
        // The floor is four fifths of the wanted size, here 25 * 4 / 5 = 20, and each line has to
        // reach it by itself.
        EXPECT_GE(canvas->overlay_text_size(part, line, style), style.font_size * 4 / 5) << part;
    }
    // Japanese, written without spaces, breaks between the two characters at its middle.
    style.language = "ja";
    const std::string japanese = "答えが違います：「その他のゲーム」は開きません";
    const std::vector<std::string> halves = note_lines(*canvas, japanese, line, style);
    ASSERT_EQ(halves.size(), 2u);
    // The note has 23 characters, so the first half takes 23 / 2 = 11. Each is three bytes in
    // UTF-8, so the cut falls at byte 33 of 69. Halving the bytes instead would give 34, in the
    // middle of a character.
    EXPECT_EQ(halves[0], "答えが違います：「その");
    EXPECT_EQ(halves[0] + halves[1], japanese);
    // A note that fits stays on one line; one long Latin word is never cut.
    style.language = "en";
    EXPECT_EQ(note_lines(*canvas, "Share", line, style), std::vector<std::string>{"Share"});
    // The parentheses matter: with braces this would be a string of two characters, not sixty
    // letters. Like the Japanese note it has no spaces, so the lack of a space cannot be what
    // allows a cut in the middle.
    const std::string word(60, 'w');
    EXPECT_EQ(note_lines(*canvas, word, line, style), std::vector<std::string>{word});
}

}  // namespace
}  // namespace desktop
