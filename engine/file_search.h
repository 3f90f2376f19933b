// File searches: one folder at a time, and through a folder tree. One search of each kind runs at a
// time; a new first call ends the previous one.
#pragma once

// The first name in the pattern's folder that matches its last component ("SAVES\*.SAV"), or null.
const char* xFindFirst(const char* pattern);
const char* xFindNext(); // the next match, or null when none is left or no search is open
void xFindClose();

// Searches the folder (given with a trailing backslash) for the pattern: the folder's own matches
// first, then each subfolder without an extension, depth first, down to three levels below it.
const char* xTreeFindFirst(const char* folder, const char* pattern);
const char* xTreeFindNext();
void xTreeFindClose();
// The folder of the last match, with a trailing backslash.
const char* xGetTreeSearchDir();
