/*
 * Turns what happens to her into a look on her face and a voice. react() finds the happening in
 * the table, starts its expression on the clock and passes the sound to the voice with the
 * engine's time. A timer on the face node steps the same clock, and both paths end in show(),
 * which redraws only when the look has changed. Nothing is drawn until attach() has supplied the
 * layers.
 */
#include "game/framework/Heroine.h"

#include "engine/engine.h"
#include "engine/sprite.h"

namespace framework {

namespace {

const engine::TimerKey& timer_key() {
    static const engine::TimerKey key = engine::TimerKey::named("heroine expression");
    return key;
}

// Seeds of her two generators, apart from each other and from the run's own stream.
constexpr std::uint32_t kBlinkSeedMix = 0x9e3779b9u;
constexpr std::uint32_t kVoiceSeedMix = 0x85ebca6bu;

std::uint32_t run_seed() {
    return engine::Engine::get().random().seed();
}

// Null when the catalogue lacks the picture, which callers accept. Looks "a", part "eyes" and
// blink ask for "a_eyes_blink.png".
const engine::Texture* look_picture(std::string_view looks, std::string_view part,
                                    Expression expression) {
    const std::string name = std::string(looks) + "_" + std::string(part) + "_" +
                             std::string(expression_name(expression)) + ".png";
    engine::Engine& engine = engine::Engine::get();
    return engine.catalogue().find(name) ? &engine.textures().get(name) : nullptr;
}

// The frame's box in the points of `host`.
engine::Rect box_in(const engine::Sprite& host, const engine::Node& frame) {
    const engine::Rect world = frame.world_bounding_box();
    const engine::Vec2 low = host.convert_to_node_space(world.origin);
    const engine::Vec2 high = host.convert_to_node_space({world.max_x(), world.max_y()});
    return {low, {high.x - low.x, high.y - low.y}};
}

// The box is measured when a look is put on, not at every frame. A null picture or frame gives an
// empty box.
void overlay(engine::Sprite* host, const engine::Node* frame, const engine::Texture* picture) {
    if (host) {
        host->set_overlay(picture, picture && frame ? box_in(*host, *frame) : engine::Rect{});
    }
}

}  // namespace

const Reaction& reaction_to(Happening happening) {
    for (const Reaction& reaction : kReactions) {
        if (reaction.happening == happening) {
            return reaction;
        }
    }
    return kReactions.front();
}

Heroine::Heroine() : clock_(run_seed() ^ kBlinkSeedMix), voice_(run_seed() ^ kVoiceSeedMix) {}

// The timer's callback holds this object, so it is taken off the face here; the face node must
// still exist at that moment.
Heroine::~Heroine() {
    if (layers_.face) {
        layers_.face->unschedule_timer(timer_key());
    }
}

// layers.face must not be null. The eyes and mouth may be, and their pictures then stay null.
void Heroine::attach(const FaceLayers& layers, std::string_view looks) {
    layers_ = layers;
    for (int k = 0; k < kExpressionCount; ++k) {
        const auto expression = static_cast<Expression>(k);
        const auto at = static_cast<std::size_t>(k);
        eyes_[at] = layers.eyes ? look_picture(looks, "eyes", expression) : nullptr;
        mouth_[at] = layers.mouth ? look_picture(looks, "mouth", expression) : nullptr;
    }
    layers_.face->schedule_timer(
        timer_key(), [this](float dt) { step(dt); }, 0, true);
    // Not show(): shown_ starts as smile, so show() would see no change and leave the overlays and
    // the mark unset.
    apply(Expression::smile);
}

void Heroine::react(Happening happening) {
    const Reaction& reaction = reaction_to(happening);
    if (reaction.expression) {
        clock_.show(*reaction.expression, reaction.seconds);
        // Drawn at once instead of at the next step. The clock decides by rank, so a cheer while
        // the spray still keeps her eyes shut leaves eyes_closed on show.
        show(clock_.current());
    }
    const double now = engine::Engine::get().time();
    switch (reaction.say) {
        case Say::nothing:
            break;
        case Say::giggle:
            voice_.say(Voice::giggle, now);
            break;
        case Say::eek:
            voice_.say(Voice::eek, now);
            break;
        case Say::aah:
            voice_.say(Voice::aah, now);
            break;
        case Say::cheer:
            voice_.cheer(now);
            break;
        case Say::now_and_then:
            voice_.now_and_then(now);
            break;
    }
}

void Heroine::step(float dt) {
    clock_.step(dt);
    show(clock_.current());
}

void Heroine::show(Expression expression) {
    if (layers_.face && expression != shown_) {
        apply(expression);
    }
}

void Heroine::apply(Expression expression) {
    shown_ = expression;
    const auto at = static_cast<std::size_t>(expression);
    overlay(layers_.eyes, layers_.eyes_frame, eyes_[at]);
    overlay(layers_.mouth, layers_.mouth_frame, mouth_[at]);
    layers_.face->set_mark("expression", expression_name(expression));
}

}  // namespace framework
