// The device language from the browser (navigator.language, as a two-letter code).
#pragma once

#include "engine/services.h"

namespace engine::web {

class BrowserDevice : public Device {
  public:
    [[nodiscard]] std::string language_code() const override;
};

}  // namespace engine::web
