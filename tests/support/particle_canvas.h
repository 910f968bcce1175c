// A canvas that keeps the particle batches drawn on it, in order, and ignores everything else:
// what an effect hands to the players, in design points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/canvas.h"

class ParticleCanvas : public engine::Canvas {
  public:
    struct Batch {
        const engine::Texture* texture;  // null: soft round dots
        std::vector<engine::ParticleQuad> quads;
        bool additive;
    };

    void draw_image(const engine::Texture&, const engine::Transform&, engine::Size,
                    std::uint8_t) override {}
    void draw_rect(const engine::Transform&, engine::Size, engine::Color4B) override {}
    void draw_text(std::string_view, const engine::TextStyle&, const engine::Transform&,
                   engine::Size, std::uint8_t) override {}
    void draw_particles(const engine::Texture* texture, const engine::ParticleQuad* quads,
                        std::size_t count, bool additive) override {
        batches.push_back({texture, {quads, quads + count}, additive});
    }

    // Every quad of every batch.
    [[nodiscard]] std::vector<engine::ParticleQuad> quads() const {
        std::vector<engine::ParticleQuad> all;
        for (const Batch& batch : batches) {
            all.insert(all.end(), batch.quads.begin(), batch.quads.end());
        }
        return all;
    }

    std::vector<Batch> batches;
};
