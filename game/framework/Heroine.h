// The heroine as the screens that show her bring her to life: her face's expression (drawn as
// an overlay over her face's layers, named in the node dump as "expression") and her voice,
// both answering what happens to her. One table says what each happening brings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/geometry.h"
#include "game/framework/Expression.h"
#include "game/framework/HeroineVoice.h"

namespace engine {
class Node;
class Sprite;
struct Texture;
}  // namespace engine

namespace framework {

enum class Happening {
    spray,      // the shower's spray on her face (given at every move of it there)
    steam,      // the steamer's steam on her face
    towel,      // the towel rubbing her face
    pluck,      // a brow hair, a pimple or a dot taken away
    cucumbers,  // both cucumber slices on her eyes
    cheer,      // the cheer of a finished spa step
    item,       // an item put on in makeup or dress-up
};

enum class Say { nothing, giggle, eek, aah, cheer, now_and_then };

struct Reaction {
    Happening happening;
    std::optional<Expression> expression;
    float seconds;  // how long the expression shows after the happening
    Say say;
};

// A look that lasts while its happening goes on is given again at every move and ends this
// long after the last one.
inline constexpr float kWhileSeconds = 0.25f;
inline constexpr float kWinceSeconds = 0.5f;
inline constexpr float kDelightSeconds = 1.2f;

inline constexpr std::array<Reaction, 7> kReactions{{
    {Happening::spray, Expression::eyes_closed, kWhileSeconds, Say::nothing},
    {Happening::steam, Expression::eyes_closed, kWhileSeconds, Say::nothing},
    {Happening::towel, Expression::giggle, kWhileSeconds, Say::giggle},
    {Happening::pluck, Expression::wince, kWinceSeconds, Say::eek},
    {Happening::cucumbers, std::nullopt, 0, Say::aah},
    {Happening::cheer, Expression::delight, kDelightSeconds, Say::cheer},
    {Happening::item, Expression::delight, kDelightSeconds, Say::now_and_then},
}};

[[nodiscard]] const Reaction& reaction_to(Happening happening);

// Her face's layers on one screen. The eyes' looks are drawn over `eyes` in the box of
// `eyes_frame`, the mouth's over `mouth` in the box of `mouth_frame` (none: her mouth keeps
// its drawing, as where the lips are an item she wears).
struct FaceLayers {
    engine::Sprite* face = nullptr;  // carries the "expression" mark and the clock's timer
    engine::Sprite* eyes = nullptr;
    const engine::Node* eyes_frame = nullptr;
    engine::Sprite* mouth = nullptr;
    const engine::Node* mouth_frame = nullptr;
};

class Heroine {
  public:
    // Seeded from the run's seed (the engine's random source, which it does not draw from).
    Heroine();
    ~Heroine();
    Heroine(const Heroine&) = delete;
    Heroine& operator=(const Heroine&) = delete;

    // `looks` names the screen's pictures: "<looks>_eyes_<expression>.png" and
    // "<looks>_mouth_<expression>.png", where the catalogue has them. She smiles from now on.
    void attach(const FaceLayers& layers, std::string_view looks);
    // Before attach() only her voice answers.
    void react(Happening happening);

    [[nodiscard]] Expression expression() const { return shown_; }
    [[nodiscard]] const ExpressionClock& clock() const { return clock_; }

  private:
    void step(float dt);
    // Draws `expression` when it is not the one shown.
    void show(Expression expression);
    void apply(Expression expression);

    ExpressionClock clock_;
    HeroineVoice voice_;
    FaceLayers layers_;
    std::array<const engine::Texture*, kExpressionCount> eyes_{};
    std::array<const engine::Texture*, kExpressionCount> mouth_{};
    Expression shown_ = Expression::smile;
};

}  // namespace framework
