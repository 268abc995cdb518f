#pragma once
// The local stand-ins for outside services (advertising, game services, purchases) deliver
// their results on this per-frame update, never inside the call that asked, as real ones do.

namespace Services {

// Advances every local service once per frame; a second call in the same frame does nothing.
void Update();
// True while a service screen (test advertisement, leaderboard) covers the game; pointer
// input meant for the game should be ignored meanwhile.
bool ScreenOpen();
// The back key goes to a service screen before anything under it: the top screen closes and
// the press is taken, so no game screen sees it (engine, each frame right after input).
void TakeBackKey();
// Puts every local service back to its fresh state (engine shutdown, tests).
void Reset();

}  // namespace Services
