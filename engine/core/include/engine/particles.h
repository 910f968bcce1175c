// Particle effects from property-list definition files.
//
// A definition is looked up by its name in the asset roots, then under particles/ in them. An
// effect is created running. A missing or malformed definition gives the default effect and
// one warning per file. When an effect has stopped emitting (its duration is over, or stop() was
// called on an endless one) and all particles are gone, it stays in the tree but leaves the
// per-frame update and frees its particle buffer; start() runs it again from the beginning.
// Particles use the effect's own random generator, so they never draw from the game's random
// source.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.h"
#include "engine/formats/plist.h"
#include "engine/node.h"

namespace engine {

// Where live particles are kept when the emitter moves: `free` particles stay where they were
// born on the screen, `relative` ones stay in the emitter's parent (they follow the parent but
// not the emitter), `grouped` ones move with the emitter.
enum class ParticlePositions { free, relative, grouped };

struct ParticleDefinition {
    int max_particles = 60;
    double duration = 0.8;    // seconds; < 0 emits until stopped
    float emission_rate = 0;  // particles a second; 0: max_particles / lifespan
    ParticlePositions positions = ParticlePositions::free;
    float angle = 90, angle_variance = 360;
    float speed = 180, speed_variance = 60;
    Vec2 gravity{0, -120};
    Vec2 position_variance{10, 10};
    float lifespan = 0.9f, lifespan_variance = 0.3f;
    float start_size = 28, start_size_variance = 8;
    float finish_size = 6, finish_size_variance = 2;
    float start_spin = 0, start_spin_variance = 0;
    float finish_spin = 0, finish_spin_variance = 0;
    bool spin_along_path = false;  // each particle turned to its direction of travel
    Color4B start_color{255, 220, 120, 255};
    Color4B start_color_variance{0, 35, 100, 0};
    Color4B finish_color{255, 120, 200, 0};
    Color4B finish_color_variance{0, 0, 0, 0};
    float radial_accel = 0, radial_accel_variance = 0;
    float tangential_accel = 0, tangential_accel_variance = 0;
    // Radius mode: particles circle the emitter instead of flying, their distance going from
    // the start radius to the end radius over their life; speed, gravity and accelerations
    // are then unused.
    bool radius_mode = false;
    float start_radius = 0, start_radius_variance = 0;
    float end_radius = 0, end_radius_variance = 0;
    float turn_speed = 0, turn_speed_variance = 0;  // degrees a second, anticlockwise
    std::string texture_file;                       // empty: soft round dots
    bool additive = true;
    // Our own keys beside the designer's. `colorPalette` ("#rrggbb #rrggbb ..."): each particle
    // takes one of these colours for its whole life, in place of the start and finish colours'
    // red, green and blue (their alphas still fade it), so that a many-coloured effect keeps
    // clear colours instead of mixing channels at random. `emitterOffsetx/y`: where particles
    // are born, in the emitter's own units from its position (the confetti above the figure,
    // the steam at the spout); accelerations still point from the emitter itself.
    std::vector<Color4B> palette;
    Vec2 emitter_offset{0, 0};
};

// Reads the fields of a particle definition from a parsed property list; absent fields keep
// their defaults. Returns false with `error` set when a field has the wrong type or range.
bool read_particle_definition(const PlistDict& dict, ParticleDefinition& out, std::string& error);

class ParticleEffect : public Node {
  public:
    [[nodiscard]] static std::unique_ptr<ParticleEffect> create(std::string_view plist_file);
    ParticleEffect(std::string file, ParticleDefinition definition);
    ~ParticleEffect() override;

    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] const ParticleDefinition& definition() const { return def_; }
    [[nodiscard]] bool finished() const { return finished_; }
    [[nodiscard]] bool emitting() const;
    // Runs the effect again from its beginning; live particles stay.
    void start();
    // Ends the emission; live particles run out, then the effect is finished.
    void stop();
    [[nodiscard]] std::size_t particle_count() const { return particles_.size(); }
    [[nodiscard]] std::size_t buffer_capacity() const { return particles_.capacity(); }
    [[nodiscard]] std::string_view kind() const override { return "particles"; }

    // One simulation step; called by the engine for effects on the stage that are not finished.
    void update(double dt);

  protected:
    void draw(Canvas& canvas, const Transform& world) const override;
    void on_enter() override;
    void on_exit() override;

  private:
    struct Particle {
        Vec2 pos, dir;
        Vec2 origin;  // the emitter at birth: on the screen (free) or in its parent (relative)
        float radial_accel, tangential_accel;
        // Radius mode: the particle sits on a circle round `centre` (radians, points).
        Vec2 centre;
        float turn, turn_speed, radius, radius_delta;
        float size, size_delta;
        float rotation, rotation_delta;
        float color[4], color_delta[4];
        float life;
    };
    void emit_one(Vec2 origin);
    [[nodiscard]] Vec2 emitter_origin() const;

    std::string file_;
    ParticleDefinition def_;
    std::vector<Particle> particles_;
    std::minstd_rand rng_;
    const Texture* texture_ = nullptr;  // resolved once; null draws soft round dots
    double elapsed_ = 0;
    double owed_ = 0;  // particles due to be emitted
    bool stopped_ = false;
    bool finished_ = false;
};

}  // namespace engine
