// Stand-in until the strategic map pictures are built: prepares nothing.
#include "setup/strat_map_images.h"

void prepareStratMapImages(bool) {}
