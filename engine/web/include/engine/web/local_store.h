// The store in the browser's local storage, one entry per key under the key's own name, so that
// it survives a reload. Writes are kept in memory until flush(), which writes every changed key
// (each local-storage write is whole, so a key holds its old or its new value). A key that is
// absent or holds anything but a whole number reads 0. Keys a file store would refuse are
// refused here too, with a warning; a browser that refuses to store reports it once per flush.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/services.h"

namespace engine::web {

class LocalStore : public Store {
  public:
    [[nodiscard]] int get_int(std::string_view key) const override;
    void set_int(std::string_view key, int value) override;
    void flush() override;

  private:
    mutable std::map<std::string, int, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
};

}  // namespace engine::web
