#include "picture_budget.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::sdl {

void PictureBudget::share(std::vector<std::size_t> pictures) {
    needed_ = std::accumulate(pictures.begin(), pictures.end(), std::size_t{0});
    share_ = std::numeric_limits<std::size_t>::max();
    if (needed_ <= pixels_) {
        return;
    }
    // Smallest first: each whole picture leaves the rest for the larger ones, until the next
    // one is larger than an equal share of what is left.
    std::sort(pictures.begin(), pictures.end());
    std::size_t left = pixels_;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::size_t equal = left / (pictures.size() - i);
        if (pictures[i] > equal) {
            share_ = equal;
            return;
        }
        left -= pictures[i];
    }
}

PixelSize PictureBudget::fit(PixelSize size) const {
    const auto whole = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
    if (whole <= share_) {
        return size;
    }
    const double scale = std::sqrt(static_cast<double>(share_) / static_cast<double>(whole));
    const double width = size.width * scale;
    const double height = size.height * scale;
    // A picture too thin to keep its shape keeps one pixel across and as much as fits along.
    const auto along = [this](int side) {
        return std::max(1, static_cast<int>(std::min(share_, static_cast<std::size_t>(side))));
    };
    if (width < 1) {
        return {1, along(size.height)};
    }
    if (height < 1) {
        return {along(size.width), 1};
    }
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = std::min(static_cast<std::size_t>(height), share_ / columns);
    return {static_cast<int>(columns), std::max(1, static_cast<int>(rows))};
}

}  // namespace engine::sdl
