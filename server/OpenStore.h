#pragma once
// The store the settings name: SQLite in --data DIR, or Redis at --redis HOST:PORT[,...].

#include <memory>

#include "Settings.h"
#include "Store.h"

namespace server {

// Opens the store; throws StoreError when it cannot (a Redis that is away is no error: the
// server answers 503 until it is back).
std::unique_ptr<Store> OpenStore(const Settings& settings);

}  // namespace server
