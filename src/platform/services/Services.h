#pragma once
// The local stand-ins for outside services (advertising, game services, purchases) deliver
// their results on this per-frame update, never inside the call that asked, as real ones do.

namespace Services {

// Advances every local service once per frame; a second call in the same frame does nothing.
void Update();
// Lets an open service screen take this frame's back key before the game sees it.
void TakeInput();
// True while a service screen (test advertisement, leaderboard, purchase) covers the game; pointer
// input meant for the game should be ignored meanwhile.
bool ScreenOpen();
// Puts every local service back to its fresh state (engine shutdown, tests).
void Reset();

}  // namespace Services
