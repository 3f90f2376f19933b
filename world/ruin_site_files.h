#pragma once
// Ruin types (".RUI", ruin folder), site types (".SIT", site folder) and the scenario's ruins
// (RUIN.DAT) and sites (SITE.DAT).

// Ruin type records of every named type, then bindRuinTypeImages; 1 or 0.
int loadRuinTypes();
// The ruin sheet (bitmap 79) from each type's three frames; always true.
bool bindRuinTypeImages();
int loadSiteTypes();
// The site sheet (bitmap 80) from each type's two strips; always true.
bool bindSiteTypeImages();
// RUIN.DAT (missing: no ruins); 0 on a short file or a ruin off the map or of a type past 0-7.
int loadRuins();
// SITE.DAT (missing: no sites); the same checks.
int loadSites();
