// Four numbered files, opened by name (file kind 0) and read by slot number.
#pragma once
#include <cstdint>

// The slot number, or -1 when all four are in use or the file does not open.
int32_t xOpenFileSlot(const char* name, uint16_t mode);
void xCloseFileSlot(int32_t slot);
uint32_t xReadFileSlot(int32_t slot, void* buffer, uint32_t count); // 0 when the slot is not in use
