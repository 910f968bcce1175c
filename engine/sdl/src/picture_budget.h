// A total for the decoded pictures a canvas keeps, in bytes. While all the pictures named so far
// fit in it, each is made whole; past it, the largest are cut down to one equal share of what
// the smaller ones leave, so that the total still fits, and each of those is drawn from a copy
// scaled down to its share (its shape kept).
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace engine::sdl {

struct PixelSize {
    int width = 1;
    int height = 1;
};

class PictureBudget {
  public:
    // Every picture is 32 bits a pixel.
    static constexpr std::size_t kBytesPerPixel = 4;

    explicit PictureBudget(std::size_t bytes) : pixels_(bytes / kBytesPerPixel) {}

    // Shares the budget among pictures of these pixel counts, each whole.
    void share(std::vector<std::size_t> pictures);
    // The size to make a picture of `size` at: itself within the share, else scaled down.
    [[nodiscard]] PixelSize fit(PixelSize size) const;
    // The most pixels one picture may keep.
    [[nodiscard]] std::size_t share() const { return share_; }
    // What the pictures shared last need in all, whole, and the budget, in bytes.
    [[nodiscard]] std::size_t needed_bytes() const { return needed_ * kBytesPerPixel; }
    [[nodiscard]] std::size_t bytes() const { return pixels_ * kBytesPerPixel; }

  private:
    std::size_t pixels_;
    std::size_t share_ = std::numeric_limits<std::size_t>::max();
    std::size_t needed_ = 0;
};

}  // namespace engine::sdl
