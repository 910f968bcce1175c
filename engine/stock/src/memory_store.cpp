/*
 * Keeps the values in a map; a key never set, or refused by set_int(), reads 0.
 */
#include "engine/log.h"
#include "engine/platform/file_store.h"
#include "engine/stock/stock_services.h"

namespace engine {

int MemoryStore::get_int(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemoryStore::set_int(std::string_view key, int value) {
    if (!FileStore::valid_key(key)) {
        // The key's length is passed because a string_view need not end in a null.
        warn("store: refusing the invalid key \"%.*s\"", static_cast<int>(key.size()), key.data());
        return;
    }
    values_[std::string(key)] = value;
}

}  // namespace engine
