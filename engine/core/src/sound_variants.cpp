/*
 * Picks a pseudo-random take of a sound, avoiding the one picked last for the same file.
 */
#include "engine/sound_variants.h"

namespace engine {

std::size_t TakePicker::pick(std::string_view file, std::size_t count) {
    if (count <= 1) {
        return 0;
    }
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    auto found = last_.find(file);
    if (found == last_.end()) {
        const std::size_t take = state_ % count;
        last_.emplace(std::string(file), take);
        return take;
    }
    // One of the other takes, each as likely.
    std::size_t take = state_ % (count - 1);
    // With 4 takes and take 1 picked last, the draws 0, 1, 2 become 0, 2, 3.
    if (take >= found->second) {
        ++take;
    }
    found->second = take;
    return take;
}

}  // namespace engine
