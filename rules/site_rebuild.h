#pragma once
// Rebuilding a razed site: its price, the host's check of a request and the change every machine makes.

#include <cstdint>

struct MsgIn;

// 200 less 10 per cent for each of the side's Engineer points, never below 0: ten points or more
// rebuild for nothing (a negative price would pay the side).
int16_t rebuildSitePrice(int16_t site, int16_t side);

// Null when the host relays the request; else why it refuses. The site must be razed, the price the
// side's own and the side able to pay it.
const char* acceptRebuildSiteRequest(const MsgIn& in);

// The side pays and the site stands again, in its record and on its cell.
void msgRebuildSite(int16_t site, int16_t price, int16_t side);
