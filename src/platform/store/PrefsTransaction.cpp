/*
 * Ties one PlayerPrefs scope to an object's lifetime, with ended_ ensuring that either Commit or
 * the destructor ends it once.
 */
#include "platform/store/PrefsTransaction.h"

PrefsTransaction::PrefsTransaction() : scope_(PlayerPrefs::BeginScope()) {}

PrefsTransaction::~PrefsTransaction() {
    if (!ended_) PlayerPrefs::EndScope(scope_, false);
}

bool PrefsTransaction::Commit() {
    if (ended_) return false;
    ended_ = true;
    return PlayerPrefs::EndScope(scope_, true);
}

bool PrefsTransaction::AnyOpen() { return PlayerPrefs::OpenScopes() > 0; }
