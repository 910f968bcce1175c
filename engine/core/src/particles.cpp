/*
 * Reads particle effects from plist files and simulates and draws them as nodes. A file is found
 * in the asset roots, parsed and checked key by key into a definition; a failure gives a warning
 * and the default definition. On stage, the effect registers itself with the engine, and update
 * emits new particles, ages and moves the live ones, and takes the effect off the engine's list
 * once it no longer emits and the last particle is gone. Particles keep an origin and an offset
 * from it, and draw combines the two on the screen according to the position type.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

namespace {

// Limits both the value read from a file and, in the constructor, a definition built in code.
constexpr int kMaxParticles = 10000;
constexpr std::string_view kParticlesFolder = "particles/";
// Far beyond any sensible effect, and small enough that float arithmetic never overflows.
constexpr double kMaxMagnitude = 1e6;
// The designer's "finish size equals start size".
constexpr float kSameAsStartSize = -1.0f;

// Six significant digits at most, so the text fits the buffer whatever the value.
std::string shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Typed access to the keys of one plist. The readers return true for an absent key, so optional
// keys need no special handling, and false after writing a message to the error string. Only
// references are kept, so the dictionary and the string must outlive the reader.
class DefinitionReader {
  public:
    DefinitionReader(const PlistDict& dict, std::string& error) : dict_(dict), error_(error) {}

    // Calls set(value) when `key` is present and a finite number in [lo, hi].
    template <class Set>
    bool number_with(std::string_view key, Set set, double lo = -kMaxMagnitude,
                     double hi = kMaxMagnitude) {
        auto it = dict_.find(key);
        if (it == dict_.end()) {
            return true;
        }
        const double* value = std::get_if<double>(&it->second);
        if (value == nullptr) {
            return fail(key, "should be a number");
        }
        // Needed apart from the range test: NaN compares false with both bounds and would pass it.
        if (!std::isfinite(*value)) {
            return fail(key, "is not a finite number");
        }
        if (*value < lo || *value > hi) {
            return fail(key, "is " + shown(*value) + ", outside " + shown(lo) + ".." + shown(hi));
        }
        set(*value);
        return true;
    }

    // Only the lower bound can be chosen; the upper one stays at kMaxMagnitude.
    bool number(std::string_view key, float& field, double lo = -kMaxMagnitude) {
        return number_with(
            key, [&](double v) { field = static_cast<float>(v); }, lo);
    }

    // Four keys prefix + Red/Green/Blue/Alpha holding 0..1 (slight overshoots are clamped).
    bool colour(std::string_view prefix, Color4B& out) {
        static constexpr std::string_view kChannels[] = {"Red", "Green", "Blue", "Alpha"};
        // In the same order as kChannels, since one index serves both.
        std::uint8_t* channels[] = {&out.r, &out.g, &out.b, &out.a};
        for (int i = 0; i < 4; ++i) {
            const std::string key = std::string(prefix) + std::string(kChannels[i]);
            // Rounds to the nearest byte: 0.5 becomes 127.5 and then 128, while 1.02 is clamped to
            // 1 and gives 255.
            auto set = [&](double v) {
                *channels[i] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            if (!number_with(key, set)) {
                return false;
            }
        }
        return true;
    }

    // <true/>, <false/> or a number (non-zero is true): designers write either.
    bool flag(std::string_view key, bool& out) {
        auto it = dict_.find(key);
        if (it == dict_.end()) {
            return true;
        }
        // A real boolean is tried first; whatever else is there goes to number_with, which reports
        // a string as a wrong type.
        if (const bool* value = std::get_if<bool>(&it->second)) {
            out = *value;
            return true;
        }
        return number_with(key, [&](double v) { out = v != 0; });
    }

    bool string(std::string_view key, std::string& out) {
        auto it = dict_.find(key);
        if (it == dict_.end()) {
            return true;
        }
        const std::string* value = std::get_if<std::string>(&it->second);
        if (value == nullptr) {
            return fail(key, "should be a string");
        }
        out = *value;
        return true;
    }

    // A palette: "#rrggbb" entries apart by spaces; an empty string is no palette.
    bool palette(std::string_view key, std::vector<Color4B>& out) {
        // Stays empty if the key is absent, so the result is then an empty palette.
        std::string text;
        if (!string(key, text)) {
            return false;
        }
        std::vector<Color4B> colours;
        std::size_t at = 0;
        while ((at = text.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
            // The last entry has no space after it; the minimum turns npos into the length of the
            // text.
            const std::size_t end = std::min(text.find_first_of(" \t\r\n", at), text.size());
            const std::string entry = text.substr(at, end - at);
            unsigned value = 0;
            int used = 0;
            // The count in used shows how far the hex digits went: for "#12zz56" the scan succeeds
            // but stops after two, so the entry is refused.
            if (entry.size() != 7 || entry[0] != '#' ||
                std::sscanf(entry.c_str() + 1, "%6x%n", &value, &used) != 1 || used != 6) {
                return fail(key, "has '" + entry + "', not a #rrggbb colour");
            }
            // The casts keep the low eight bits: 0xff8000 gives 255, 128, 0. Palette colours are
            // opaque.
            colours.push_back(Color4B{static_cast<std::uint8_t>(value >> 16),
                                      static_cast<std::uint8_t>(value >> 8),
                                      static_cast<std::uint8_t>(value), 255});
            at = end;
        }
        // Assigned only once the whole text has been read, so a bad entry leaves the caller's
        // palette alone.
        out = std::move(colours);
        return true;
    }

  private:
    // Returns false so that a reader can report and give up in one statement.
    bool fail(std::string_view key, const std::string& what) {
        error_ = "key '" + std::string(key) + "' " + what;
        return false;
    }

    const PlistDict& dict_;
    std::string& error_;
};

// Uniform in [-1, 1], computed the same way on every platform.
float spread(std::minstd_rand& rng) {
    // Takes the raw generator output, whose sequence the standard fixes; the library's
    // distributions may differ between implementations. The lowest output gives -1 and the highest
    // 1.
    const double unit = static_cast<double>(rng() - std::minstd_rand::min()) /
                        static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
    return static_cast<float>(unit * 2.0 - 1.0);
}

// The negated test also sends NaN to 0, which a plain comparison with zero would let through to
// the cast. In between, adding a half rounds to nearest: 0.5 gives 128.
std::uint8_t to_byte(float unit) {
    if (!(unit > 0.0f)) {
        return 0;
    }
    if (unit >= 1.0f) {
        return 255;
    }
    return static_cast<std::uint8_t>(unit * 255.0f + 0.5f);
}

// Falls back to a default definition whenever a step fails. The failures share one warning key per
// file, so an effect created many times warns once.
ParticleDefinition load_definition(std::string_view file) {
    const std::string file_name(file);
    const char* name = file_name.c_str();
    const std::string warning_key = "particles:" + file_name;
    // A file of the game's name anywhere in the roots wins over the repository's own under
    // particles/, as a real picture wins over drawn art.
    const AssetRoots& roots = Engine::get().asset_roots();
    auto path = roots.find(file);
    if (!path) {
        path = roots.find(std::string(kParticlesFolder) + file_name);
    }
    if (!path) {
        warn_once(warning_key, "particle file '%s' not found; using the default effect", name);
        return {};
    }
    const auto text = read_file(*path, kMaxPlistBytes);
    if (!text) {
        warn_once(warning_key, "particle file '%s' cannot be read; using the default effect", name);
        return {};
    }
    std::string error;
    const auto dict = parse_plist(*text, error);
    ParticleDefinition definition;
    // The order matters: the dictionary is only read if parsing gave one. Either step leaves its
    // reason in error for the warning.
    if (!dict || !read_particle_definition(*dict, definition, error)) {
        warn_once(warning_key, "particle file '%s': %s; using the default effect", name,
                  error.c_str());
        return {};
    }
    return definition;
}

// positionType: 0 free, 1 relative, 2 grouped.
bool read_positions(DefinitionReader& r, ParticleDefinition& d) {
    static constexpr ParticlePositions kTypes[] = {
        ParticlePositions::free, ParticlePositions::relative, ParticlePositions::grouped};
    // The range 0 to 2 keeps the index inside kTypes. A fraction is cut off, so 1.7 counts as 1.
    return r.number_with(
        "positionType", [&](double v) { d.positions = kTypes[static_cast<int>(v)]; }, 0, 2);
}

}  // namespace

// Fills out from the keys present and leaves other numbers, flags and colours at the values it
// came with. On failure it returns false, with the first bad key named in error and out unchanged.
bool read_particle_definition(const PlistDict& dict, ParticleDefinition& out, std::string& error) {
    using D = ParticleDefinition;
    // Pairs a key with a pointer to the member it fills, so that one loop reads the plain float
    // fields.
    struct FloatKey {
        std::string_view key;
        float D::*field;
    };
    // Both spellings of the acceleration variances occur in the files designers write.
    static constexpr FloatKey kFloats[] = {
        {"angle", &D::angle},
        {"angleVariance", &D::angle_variance},
        {"speed", &D::speed},
        {"speedVariance", &D::speed_variance},
        {"particleLifespanVariance", &D::lifespan_variance},
        {"startParticleSize", &D::start_size},
        {"startParticleSizeVariance", &D::start_size_variance},
        {"finishParticleSize", &D::finish_size},
        {"finishParticleSizeVariance", &D::finish_size_variance},
        {"rotationStart", &D::start_spin},
        {"rotationStartVariance", &D::start_spin_variance},
        {"rotationEnd", &D::finish_spin},
        {"rotationEndVariance", &D::finish_spin_variance},
        {"radialAcceleration", &D::radial_accel},
        {"radialAccelVariance", &D::radial_accel_variance},
        {"radialAccelerationVariance", &D::radial_accel_variance},
        {"tangentialAcceleration", &D::tangential_accel},
        {"tangentialAccelVariance", &D::tangential_accel_variance},
        {"tangentialAccelerationVariance", &D::tangential_accel_variance},
        {"maxRadius", &D::start_radius},
        {"maxRadiusVariance", &D::start_radius_variance},
        {"minRadius", &D::end_radius},
        {"minRadiusVariance", &D::end_radius_variance},
        {"rotatePerSecond", &D::turn_speed},
        {"rotatePerSecondVariance", &D::turn_speed_variance},
    };

    // Work goes on in a copy, because a failure may come after many fields have been set.
    D d = out;
    DefinitionReader r(dict, error);
    // Table order decides when both spellings of a variance are present: the later row overwrites
    // the earlier.
    for (const FloatKey& f : kFloats) {
        if (!r.number(f.key, d.*f.field)) {
            return false;
        }
    }
    // The chain stops at the first failure, so the message in error is not overwritten by a later
    // key. Lifespan and emission rate may not be negative, but duration may: emitting() takes that
    // as endless.
    const bool ok =
        r.number_with(
            "maxParticles", [&](double v) { d.max_particles = static_cast<int>(v); }, 0,
            kMaxParticles) &&
        r.number_with("duration", [&](double v) { d.duration = v; }) &&
        r.number("particleLifespan", d.lifespan, 0) &&
        r.number("emissionRate", d.emission_rate, 0) && read_positions(r, d) &&
        r.flag("rotationIsDir", d.spin_along_path) &&
        r.number_with(
            "emitterType", [&](double v) { d.radius_mode = v == 1; }, 0, 1) &&
        r.number("gravityx", d.gravity.x) && r.number("gravityy", d.gravity.y) &&
        r.number("sourcePositionVariancex", d.position_variance.x) &&
        r.number("sourcePositionVariancey", d.position_variance.y) &&
        r.number("emitterOffsetx", d.emitter_offset.x) &&
        r.number("emitterOffsety", d.emitter_offset.y) && r.colour("startColor", d.start_color) &&
        r.colour("startColorVariance", d.start_color_variance) &&
        r.colour("finishColor", d.finish_color) &&
        r.colour("finishColorVariance", d.finish_color_variance) &&
        r.string("textureFileName", d.texture_file) && r.palette("colorPalette", d.palette) &&
        r.number_with("blendFuncSource", [](double) {}) &&
        r.number_with("blendFuncDestination", [&](double v) { d.additive = v == 1; });
    if (ok) {
        out = std::move(d);
    }
    return ok;
}

std::unique_ptr<ParticleEffect> ParticleEffect::create(std::string_view plist_file) {
    return std::make_unique<ParticleEffect>(std::string(plist_file), load_definition(plist_file));
}

ParticleEffect::ParticleEffect(std::string file, ParticleDefinition definition)
    : file_(std::move(file)), def_(std::move(definition)) {
    // The constructor can be given a definition that did not come through the reader, so the limit
    // is applied again. It also keeps the later conversion to size_t from seeing a negative
    // number.
    def_.max_particles = std::clamp(def_.max_particles, 0, kMaxParticles);
    // Without an engine the generator keeps its default seed and no texture is looked up.
    if (Engine* engine = Engine::current()) {
        rng_.seed(engine->next_particle_seed());
        // Only a real file or a catalogue entry: an unknown texture draws as dots, not as the
        // default picture.
        const std::string& name = def_.texture_file;
        if (!name.empty() && (engine->asset_roots().find(name) || engine->catalogue().find(name))) {
            texture_ = &engine->textures().get(name);
        }
    }
}

// The engine is given a bare pointer on registration, so it has to be withdrawn before the object
// goes.
ParticleEffect::~ParticleEffect() {
    if (Engine* engine = Engine::current()) {
        engine->remove_particle_effect(this);
    }
}

void ParticleEffect::on_enter() {
    Node::on_enter();
    Engine* engine = Engine::current();
    // A finished effect has nothing to update and stays off the list until start() is called.
    if (engine != nullptr && !finished_) {
        engine->add_particle_effect(this);
    }
}

// Mirrors on_enter: the effect leaves the engine's list before the base class hook runs.
void ParticleEffect::on_exit() {
    if (Engine* engine = Engine::current()) {
        engine->remove_particle_effect(this);
    }
    Node::on_exit();
}

// A negative duration never runs out. With a duration of 2, emission goes on while elapsed_ is
// below 2; with 0 it does not begin.
bool ParticleEffect::emitting() const {
    return !stopped_ && (def_.duration < 0 || elapsed_ < def_.duration);
}

// Restarts the clock and the emission debt but keeps particles that are still alive. Only a
// finished effect needs registering again, since update() took it off the list; off stage,
// on_enter does that later.
void ParticleEffect::start() {
    stopped_ = false;
    elapsed_ = 0;
    owed_ = 0;
    if (finished_) {
        finished_ = false;
        Engine* engine = Engine::current();
        if (engine != nullptr && running()) {
            engine->add_particle_effect(this);
        }
    }
}

// Only ends emission. Live particles play out, and update() then marks the effect as finished.
void ParticleEffect::stop() {
    stopped_ = true;
}

// Gives the origin in the space that draw() expects: world coordinates for free particles, the
// parent's space for relative ones, and zero for grouped ones, where draw() uses the emitter's
// current place instead.
Vec2 ParticleEffect::emitter_origin() const {
    switch (def_.positions) {
        case ParticlePositions::free:
            return node_to_world_transform().apply(Vec2{});
        case ParticlePositions::relative:
            return position();
        case ParticlePositions::grouped:
            break;
    }
    return {};
}

// The random draws are taken in a fixed order, so a given seed gives the same effect again.
// Adding, removing or moving a call to spread changes the values that follow it.
void ParticleEffect::emit_one(Vec2 origin) {
    Particle p{};
    p.origin = origin;
    p.pos = {def_.position_variance.x * spread(rng_), def_.position_variance.y * spread(rng_)};
    p.pos += def_.emitter_offset;
    p.life = std::max(0.0f, def_.lifespan + def_.lifespan_variance * spread(rng_));
    // Turns a change over the whole life into a rate: with a life of 2 s this is 0.5, so a channel
    // going from 1 to 0 changes by -0.5 per second. The test avoids dividing by zero for a
    // particle with no life.
    const float per_second = p.life > 0 ? 1.0f / p.life : 0.0f;

    const Color4B* start[] = {&def_.start_color, &def_.start_color_variance};
    const Color4B* finish[] = {&def_.finish_color, &def_.finish_color_variance};
    auto channel = [](const Color4B& c, int i) {
        const std::uint8_t values[] = {c.r, c.g, c.b, c.a};
        return values[i] / 255.0f;
    };
    for (int i = 0; i < 4; ++i) {
        const float from =
            std::clamp(channel(*start[0], i) + channel(*start[1], i) * spread(rng_), 0.0f, 1.0f);
        const float to =
            std::clamp(channel(*finish[0], i) + channel(*finish[1], i) * spread(rng_), 0.0f, 1.0f);
        p.color[i] = from;
        p.color_delta[i] = (to - from) * per_second;
    }
    // A palette replaces red, green and blue and holds them constant; alpha keeps the fade worked
    // out above.
    if (!def_.palette.empty()) {
        const double unit = (spread(rng_) + 1.0) / 2.0;
        // With four colours, 0.6 gives 2.4 and so index 2. A unit of exactly 1 would give 4, one
        // past the end, hence the minimum.
        const auto pick =
            std::min(def_.palette.size() - 1, static_cast<std::size_t>(unit * def_.palette.size()));
        const Color4B& colour = def_.palette[pick];
        const std::uint8_t rgb[] = {colour.r, colour.g, colour.b};
        for (int i = 0; i < 3; ++i) {
            p.color[i] = rgb[i] / 255.0f;
            p.color_delta[i] = 0;
        }
    }

    p.size = std::max(0.0f, def_.start_size + def_.start_size_variance * spread(rng_));
    // The marker is compared before any variance is added; for it no size change is set up.
    if (def_.finish_size != kSameAsStartSize) {
        const float end =
            std::max(0.0f, def_.finish_size + def_.finish_size_variance * spread(rng_));
        p.size_delta = (end - p.size) * per_second;
    }
    p.rotation = def_.start_spin + def_.start_spin_variance * spread(rng_);
    const float end_rotation = def_.finish_spin + def_.finish_spin_variance * spread(rng_);
    p.rotation_delta = (end_rotation - p.rotation) * per_second;

    const float radians =
        (def_.angle + def_.angle_variance * spread(rng_)) * std::numbers::pi_v<float> / 180.0f;
    const float speed = def_.speed + def_.speed_variance * spread(rng_);
    // From here on dir is a velocity, not a unit vector: angle 0 and speed 100 give (100, 0).
    p.dir = Vec2{std::cos(radians), std::sin(radians)} * speed;
    p.radial_accel = def_.radial_accel + def_.radial_accel_variance * spread(rng_);
    p.tangential_accel = def_.tangential_accel + def_.tangential_accel_variance * spread(rng_);
    // Radius mode moves the particle around a centre in polar form. The spawn point becomes the
    // centre before pos is overwritten with a point on the circle: centre (0, 0), turn 0 and
    // radius 50 give (50, 0). The velocity is cleared, as update() does not use it here.
    if (def_.radius_mode) {
        constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
        p.turn = radians;
        p.turn_speed =
            (def_.turn_speed + def_.turn_speed_variance * spread(rng_)) * kRadiansPerDegree;
        p.radius = std::max(0.0f, def_.start_radius + def_.start_radius_variance * spread(rng_));
        const float end = std::max(0.0f, def_.end_radius + def_.end_radius_variance * spread(rng_));
        p.radius_delta = (end - p.radius) * per_second;
        p.dir = {};
        p.centre = p.pos;
        p.pos = p.centre + Vec2{std::cos(p.turn), std::sin(p.turn)} * p.radius;
    }
    particles_.push_back(p);
}

// Emits first and then ages the whole buffer, so new particles also take this frame's step.
void ParticleEffect::update(double dt) {
    if (finished_) {
        return;
    }
    const auto max = static_cast<std::size_t>(def_.max_particles);
    if (emitting() && max > 0) {
        // Room for the maximum at once, so that emission does not reallocate as the buffer grows.
        particles_.reserve(max);
        // Without an explicit rate, one is derived that keeps the buffer about full: 100 particles
        // living 2 s give 50 per second.
        const double rate = def_.emission_rate > 0 ? def_.emission_rate
                            : def_.lifespan > 0    ? def_.max_particles / def_.lifespan
                                                   : 0.0;
        // Particles owed since the last emission; no rate at all fills the buffer at once. A
        // full buffer saves nothing for later: a burst after a gap would look wrong.
        if (particles_.size() >= max) {
            owed_ = 0;
        } else {
            // The fraction carries over between frames. At 50 per second and 1/60 s, about 0.83 is
            // owed after the first frame and 1.67 after the second, which emits one and keeps
            // 0.67.
            owed_ = rate > 0 ? owed_ + dt * rate : static_cast<double>(max);
        }
        const Vec2 origin = emitter_origin();
        // The tolerance keeps the rounding of dt · rate from holding a particle back a frame.
        while (particles_.size() < max && owed_ >= 1 - 1e-9) {
            emit_one(origin);
            owed_ -= 1;
        }
    }
    // Advanced after emission, so the duration is tested against the time at which the frame
    // began.
    elapsed_ += dt;

    const auto step = static_cast<float>(dt);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= step;
        // The last particle fills the gap, which is quick but does not keep the order. The index
        // stays put, because the particle moved here has not had its step yet.
        if (p.life <= 0) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (def_.radius_mode) {
            p.turn += p.turn_speed * step;
            p.radius = std::max(0.0f, p.radius + p.radius_delta * step);
            p.pos = p.centre + Vec2{std::cos(p.turn), std::sin(p.turn)} * p.radius;
        } else {
            // The radial direction points from the particle's origin to the particle. Exactly at
            // the origin there is none, so zero is used and only gravity acts.
            const float length = std::hypot(p.pos.x, p.pos.y);
            const Vec2 radial = length > 0 ? p.pos * (1.0f / length) : Vec2{};
            // The radial direction turned by a quarter: (1, 0) gives (0, 1).
            const Vec2 tangential{-radial.y, radial.x};
            const Vec2 accel =
                radial * p.radial_accel + tangential * p.tangential_accel + def_.gravity;
            // Velocity is updated before position, so the new velocity already counts in this
            // step.
            p.dir += accel * step;
            p.pos += p.dir * step;
        }
        // Rounding may carry a channel slightly outside 0 to 1; to_byte limits it when drawing.
        for (int c = 0; c < 4; ++c) {
            p.color[c] += p.color_delta[c] * step;
        }
        p.size = std::max(0.0f, p.size + p.size_delta * step);
        p.rotation += p.rotation_delta * step;
        ++i;
    }

    // Needs both conditions: an effect between two emissions may have no particles yet still be
    // emitting. The memory is given back, as the effect may stay in the tree long after.
    if (!emitting() && particles_.empty()) {
        finished_ = true;
        particles_.clear();
        particles_.shrink_to_fit();
        if (Engine* engine = Engine::current()) {
            engine->remove_particle_effect(this);
        }
    }
}

void ParticleEffect::draw(Canvas& canvas, const Transform& world) const {
    if (particles_.empty()) {
        return;
    }
    // A quad has a single size, so unequal scales are averaged: 2 and 4 give 3.
    const auto scale =
        static_cast<float>((std::hypot(world.a, world.b) + std::hypot(world.c, world.d)) / 2);
    // The emitter's own turn on the screen, clockwise like the particles'.
    const auto turn = static_cast<float>(std::atan2(-world.b, world.a) * 180 / std::numbers::pi);
    const float fade = opacity() / 255.0f;
    // Where a particle's origin lands on the screen: free origins are already there, relative
    // ones are in the parent, grouped ones at the emitter.
    const Vec2 here = world.apply(Vec2{});
    // Only the emitter's world transform is passed in. Multiplying by the inverse of its own
    // transform leaves the parent's.
    const Transform parent_world = def_.positions == ParticlePositions::relative
                                       ? world * node_to_parent_transform().inverse()
                                       : world;
    const auto origin_on_screen = [&](Vec2 origin) {
        switch (def_.positions) {
            case ParticlePositions::free:
                return origin;
            case ParticlePositions::relative:
                return parent_world.apply(origin);
            case ParticlePositions::grouped:
                break;
        }
        return here;
    };
    std::vector<ParticleQuad> quads;
    quads.reserve(particles_.size());
    for (const Particle& p : particles_) {
        ParticleQuad q;
        // Subtracting here removes the shift from the transformed offset but keeps scale and
        // rotation: at (100, 0) with scale 2, offset (5, 0) maps to (110, 0) and leaves (10, 0).
        // Free particles thus stay behind when the emitter moves, yet follow its scale and turn.
        q.position = origin_on_screen(p.origin) + (world.apply(p.pos) - here);
        q.size = p.size * scale;
        // The angle of travel is negated because atan2 counts counterclockwise. In radius mode dir
        // is zero, so following the path adds nothing to the emitter's turn.
        q.rotation =
            turn + (def_.spin_along_path
                        ? static_cast<float>(-std::atan2(p.dir.y, p.dir.x) * 180 / std::numbers::pi)
                        : p.rotation);
        // The node's opacity goes into alpha only; the colour itself is not darkened.
        q.color = Color4B{to_byte(p.color[0]), to_byte(p.color[1]), to_byte(p.color[2]),
                          to_byte(p.color[3] * fade)};
        quads.push_back(q);
    }
    canvas.draw_particles(texture_, quads.data(), quads.size(), def_.additive);
}

}  // namespace engine
