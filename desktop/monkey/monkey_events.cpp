/*
 * Turns one seeded random source into a stream of events, each a short list of replay commands.
 * next() draws a kind by its share, may overrule it with the back key after too many events
 * without an answer, collects targets from the scene if the kind needs points, and then draws the
 * details. All draws advance the same source, so their number and order are part of what a seed
 * means: one draw more or less changes the events after it.
 */
#include "desktop/monkey/monkey_events.h"

#include <algorithm>

#include "desktop/monkey/child_strokes.h"
#include "engine/engine.h"

namespace desktop {
namespace {

using Kind = ReplayCommand::Kind;

constexpr int kMaxMonkeyDragSteps = 20;
constexpr int kMinAcrossSteps = 10;
constexpr int kMaxAcrossSteps = 40;
constexpr int kMinWorkSteps = 20;
constexpr int kMaxWorkSteps = 60;
constexpr float kNearReach = 250;
constexpr int kMaxBackgroundFrames = 30;
constexpr int kMaxBurstEvents = 3;
constexpr int kBurstBackKeyOneIn = 5;

ReplayCommand command(Kind kind) {
    ReplayCommand c;
    c.kind = kind;
    return c;
}

ReplayCommand frames(int count) {
    ReplayCommand c = command(Kind::frames);
    c.frames = count;
    return c;
}

}  // namespace

std::string_view event_kind_name(MonkeyEventKind kind) {
    switch (kind) {
        case MonkeyEventKind::tap:
            return "tap";
        case MonkeyEventKind::drag:
            return "drag";
        case MonkeyEventKind::back:
            return "back";
        case MonkeyEventKind::lifecycle:
            return "lifecycle";
        case MonkeyEventKind::burst:
            return "burst";
        case MonkeyEventKind::rub:
            return "rub";
        case MonkeyEventKind::wait:
            return "wait";
    }
    return {};
}

MonkeyEventKind MonkeyEvents::draw_kind() {
    // Each share that is passed is taken off `at`. With tap 40 and drag 30, a draw of 55 is not
    // below 40, becomes 15, and is below 30: a drag. What the shares leave of 100 falls to wait.
    int at = uniform(rng_, 0, 99);
    const std::array<std::pair<int, MonkeyEventKind>, 6> shares = {{
        {shares_.tap, MonkeyEventKind::tap},
        {shares_.drag, MonkeyEventKind::drag},
        {shares_.back, MonkeyEventKind::back},
        {shares_.lifecycle, MonkeyEventKind::lifecycle},
        {shares_.burst, MonkeyEventKind::burst},
        {shares_.rub, MonkeyEventKind::rub},
    }};
    for (const auto& [share, kind] : shares) {
        if (at < share) {
            return kind;
        }
        at -= share;
    }
    return MonkeyEventKind::wait;
}

// Mostly a few frames, sometimes up to a second, now and then a few seconds.
int MonkeyEvents::draw_wait_frames() {
    // Six waits in ten last 1 to 10 frames, three last 10 to 60, and one lasts 60 to 240.
    const int band = uniform(rng_, 0, 9);
    if (band < 6) {
        return uniform(rng_, 1, 10);
    }
    if (band < 9) {
        return uniform(rng_, 10, 60);
    }
    return uniform(rng_, 60, 240);
}

// A point a short way from `from`, for rubbing and swiping.
engine::Vec2 MonkeyEvents::near(engine::Vec2 from) {
    std::uniform_real_distribution<float> reach(-kNearReach, kNearReach);
    // Rounded to a whole point, then held inside the design area: from x 100, a reach of -180
    // gives -80, which becomes 0.
    return {std::clamp(std::round(from.x + reach(rng_)), 0.0f, engine::kDesignSize.width - 1),
            std::clamp(std::round(from.y + reach(rng_)), 0.0f, engine::kDesignSize.height - 1)};
}

// Drawn anew after each forced back key, so that these do not come at a fixed interval.
void MonkeyEvents::draw_patience() {
    patience_ = uniform(rng_, kMinPatience, kMaxPatience);
}

void MonkeyEvents::rub(MonkeyEvent& event) {
    const auto start = targets_.pick_child_start(rng_);
    const auto figure = targets_.largest_figure();
    if (!start || !figure) {
        // Without both a start and a figure the rub becomes a single tap. The event keeps its kind
        // and is still counted as a rub.
        ReplayCommand tap = command(Kind::tap);
        tap.from = targets_.pick(rng_);
        event.commands.push_back(tap);
        return;
    }
    event.commands = child_rub(rng_, *start, *figure);
}

MonkeyEvent MonkeyEvents::next(const engine::Node* scene) {
    MonkeyEvent event;
    event.kind = draw_kind();
    // Events are counted only when bored_back_ is set. From a count of 0 and with a patience of 5,
    // the sixth unanswered event becomes the back key. The kind drawn above is then discarded, but
    // its draw has been spent.
    if (bored_back_ && ++unanswered_ > patience_) {
        event.kind = MonkeyEventKind::back;
        unanswered_ = 0;
        draw_patience();
    }
    // Stands after the boredom check, since a kind changed to back needs no point and so no walk
    // over the scene.
    if (event.kind == MonkeyEventKind::tap || event.kind == MonkeyEventKind::drag ||
        event.kind == MonkeyEventKind::burst || event.kind == MonkeyEventKind::rub) {
        if (scene != nullptr) {
            targets_.collect(*scene);
        }
    }
    switch (event.kind) {
        case MonkeyEventKind::tap: {
            ReplayCommand tap = command(Kind::tap);
            tap.from = targets_.pick(rng_);
            event.commands.push_back(tap);
            break;
        }
        case MonkeyEventKind::drag: {
            ReplayCommand drag = command(Kind::drag);
            if (const auto path = targets_.pick_drag(rng_)) {
                drag.from = path->from;
                drag.to = path->to;
                // Across a node, the path is long and slow enough to work a tool over it; from
                // a tool, slower still.
                drag.steps = path->from_tool ? uniform(rng_, kMinWorkSteps, kMaxWorkSteps)
                             : path->across  ? uniform(rng_, kMinAcrossSteps, kMaxAcrossSteps)
                                             : uniform(rng_, 1, kMaxMonkeyDragSteps);
            } else {
                // With no path to follow, the drag is a swipe of at most about 250 points along
                // each axis.
                drag.from = targets_.pick(rng_);
                drag.to = near(drag.from);
                drag.steps = uniform(rng_, 1, kMaxMonkeyDragSteps);
            }
            event.commands.push_back(drag);
            break;
        }
        case MonkeyEventKind::back:
            event.commands.push_back(command(Kind::key_back));
            break;
        case MonkeyEventKind::burst: {
            event.commands.push_back(command(Kind::together));
            // Two or three inputs, each with one chance in five of being the back key and
            // otherwise a tap, wrapped so that they share a frame.
            const int count = uniform(rng_, 2, kMaxBurstEvents);
            for (int i = 0; i < count; ++i) {
                if (uniform(rng_, 1, kBurstBackKeyOneIn) == 1) {
                    event.commands.push_back(command(Kind::key_back));
                    continue;
                }
                ReplayCommand tap = command(Kind::tap);
                tap.from = targets_.pick(rng_);
                event.commands.push_back(tap);
            }
            event.commands.push_back(command(Kind::end));
            break;
        }
        case MonkeyEventKind::rub:
            rub(event);
            break;
        case MonkeyEventKind::lifecycle:
            event.commands.push_back(command(Kind::background));
            // The count may be 0, which sends the game to the background and straight back.
            event.commands.push_back(frames(uniform(rng_, 0, kMaxBackgroundFrames)));
            event.commands.push_back(command(Kind::foreground));
            break;
        case MonkeyEventKind::wait:
            event.commands.push_back(frames(draw_wait_frames()));
            break;
    }
    return event;
}

}  // namespace desktop
