#pragma once
// A scope whose profile writes are committed together or not at all. Scopes nest: an inner
// scope that ends without Commit undoes only its own writes; a write that fails anywhere
// inside dooms the outermost scope, which then rolls everything back and logs why. Reads
// inside a scope see its writes. Use from the main thread only, one scope per block.
//
//     PrefsTransaction transaction;
//     GameData::AddCoin(-price);
//     GameData::Ball(id, 1);
//     transaction.Commit();

#include "platform/store/PlayerPrefs.h"

class PrefsTransaction {
public:
    // Opens the scope (the outermost one starts a write transaction).
    PrefsTransaction();
    // Rolls the scope's writes back unless Commit ran.
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    // Keeps the scope's writes (the outermost scope makes them durable); false when they were
    // rolled back instead because some write or the commit itself failed. Ends the scope.
    bool Commit();

    // True while some scope is open: a write made now joins it and goes if it rolls back.
    static bool AnyOpen();

private:
    PlayerPrefs::Scope scope_;
    bool ended_ = false;
};
