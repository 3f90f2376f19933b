// The programs that test the game folders run the world with the game's services installed, as the
// game and the headless driver do: the world's loaders reach the map screen, the windows and the
// computer player through them.
#include "setup/world_services.h"

namespace {

const bool kInstalled = (installWorldServices(), true);

} // namespace
