#include "platform/store/PrefsTransaction.h"

#include "platform/store/PlayerPrefs.h"

PrefsTransaction::PrefsTransaction() {
    const PlayerPrefs::Scope scope = PlayerPrefs::BeginScope();
    generation_ = scope.generation;
    depth_ = scope.depth;
}

PrefsTransaction::~PrefsTransaction() {
    if (!ended_) PlayerPrefs::EndScope({generation_, depth_}, false);
}

bool PrefsTransaction::Commit() {
    if (ended_) return false;
    ended_ = true;
    return PlayerPrefs::EndScope({generation_, depth_}, true);
}
