// Stand-in until the preferences are built: only the switches the music reads, at their defaults.
#include "world/preferences.h"

PrefsRec gPrefs;
