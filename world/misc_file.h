#pragma once
// MISC.DAT of the scenario: money texts, the bonus cap, the ruin, site, guardian and city set names.

// 1, or 0 when the file is missing or short.
int loadMiscFile();
