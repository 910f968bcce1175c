// Frame times of the window player per screen, for --verbose.
#pragma once

#include <string>
#include <vector>

namespace desktop {

class FrameStats {
  public:
    void add(double milliseconds) { samples_.push_back(milliseconds); }
    [[nodiscard]] bool empty() const { return samples_.empty(); }
    // "N frames: mean X ms, 95% under Y ms, worst Z ms".
    [[nodiscard]] std::string summary() const;
    void clear() { samples_.clear(); }

  private:
    std::vector<double> samples_;
};

}  // namespace desktop
