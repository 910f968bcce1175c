/*
 * Keeps integers in values_ in front of the browser's storage. set_int changes only the memory
 * copy, and flush writes the keys noted in dirty_.
 */
#include "engine/web/local_store.h"

#include "browser.h"
#include "engine/log.h"
#include "engine/platform/file_store.h"

namespace engine::web {

int LocalStore::get_int(std::string_view key) const {
    if (auto it = values_.find(key); it != values_.end()) {
        return it->second;
    }
    if (!FileStore::valid_key(key)) {
        return 0;
    }
    const std::string name(key);
    int value = 0;
    // A key the browser does not have is cached as 0, so it is asked for only once.
    if (!qw_store_get(name.c_str(), &value)) {
        value = 0;
    }
    values_.emplace(name, value);
    return value;
}

void LocalStore::set_int(std::string_view key, int value) {
    if (!FileStore::valid_key(key)) {
        warn("store: refused the key \"%.*s\"", static_cast<int>(key.size()), key.data());
        return;
    }
    values_.insert_or_assign(std::string(key), value);
    dirty_.emplace(key);
}

void LocalStore::flush() {
    bool refused = false;
    for (auto it = dirty_.begin(); it != dirty_.end();) {
        // at finds each dirty key, as set_int stores the value first. A refused key stays dirty
        // for the next flush.
        if (qw_store_set(it->c_str(), values_.at(*it))) {
            it = dirty_.erase(it);
        } else {
            refused = true;
            ++it;
        }
    }
    if (refused) {
        warn("store: the browser refused to keep the saved game (storage full or switched off)");
    }
}

}  // namespace engine::web
