// Particle effects from property-list definition files.
//
// An effect is created running. A missing or malformed definition gives the default effect and
// one warning per file. When an effect with a finite duration has emitted its last particle and
// all particles are gone, it stays in the tree but leaves the per-frame update and frees its
// particle buffer. Particles use the effect's own random generator, so they never draw from the
// game's random source.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.h"
#include "engine/node.h"
#include "engine/plist.h"

namespace engine {

struct ParticleDefinition {
    int max_particles = 60;
    double duration = 0.8;  // seconds; < 0 emits forever
    float angle = 90, angle_variance = 360;
    float speed = 180, speed_variance = 60;
    Vec2 gravity{0, -120};
    Vec2 position_variance{10, 10};
    float lifespan = 0.9f, lifespan_variance = 0.3f;
    float start_size = 28, start_size_variance = 8;
    float finish_size = 6, finish_size_variance = 2;
    float start_spin = 0, start_spin_variance = 0;
    float finish_spin = 0, finish_spin_variance = 0;
    Color4B start_color{255, 220, 120, 255};
    Color4B start_color_variance{0, 35, 100, 0};
    Color4B finish_color{255, 120, 200, 0};
    Color4B finish_color_variance{0, 0, 0, 0};
    float radial_accel = 0, radial_accel_variance = 0;
    float tangential_accel = 0, tangential_accel_variance = 0;
    std::string texture_file;  // empty: soft round dots
    bool additive = true;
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
        float radial_accel, tangential_accel;
        float size, size_delta;
        float rotation, rotation_delta;
        float color[4], color_delta[4];
        float life;
    };
    void emit_one();

    std::string file_;
    ParticleDefinition def_;
    std::vector<Particle> particles_;
    std::minstd_rand rng_;
    const Texture* texture_ = nullptr;  // resolved once; null draws soft round dots
    double elapsed_ = 0;
    double emit_counter_ = 0;
    bool finished_ = false;
};

}  // namespace engine
