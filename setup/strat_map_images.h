#pragma once
// The strategic map's base pictures.

void prepareStratMapImages(bool large); // large: the screen is wider than 640
