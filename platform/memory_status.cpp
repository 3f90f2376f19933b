/*
 * Collects physical memory, swap and address space figures from the Linux proc files, in bytes.
 * memoryStatus falls back to sysinfo when /proc/meminfo cannot be opened, then derives the load
 * percentage and the address space from the process's limit and current size.
 */
#include "platform/memory_status.h"

#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/sysinfo.h>

namespace platform {
namespace {

// Values in kB of "Key:  123 kB" lines; false when the file cannot be read.
bool readKbValues(const char* file, const char* const* keys, uint64_t* values, int count) {
    std::FILE* f = std::fopen(file, "r");
    if (!f) return false;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        for (int i = 0; i < count; ++i) {
            // The colon must follow the key directly, so a longer name with the same beginning
            // does not match. Keys that are not found leave their value as the caller set it.
            size_t n = std::strlen(keys[i]);
            unsigned long long kb = 0;
            if (std::strncmp(line, keys[i], n) == 0 && line[n] == ':' &&
                std::sscanf(line + n + 1, "%llu", &kb) == 1)
                values[i] = kb * 1024;
        }
    }
    std::fclose(f);
    return true;
}

} // namespace

MemoryStatus memoryStatus() {
    MemoryStatus status;
    static const char* const kKeys[] = {"MemTotal", "MemAvailable", "MemFree", "SwapTotal", "SwapFree"};
    uint64_t v[5] = {};
    if (readKbValues("/proc/meminfo", kKeys, v, 5)) {
        status.totalPhys = v[0];
        // Kernels that do not report MemAvailable leave it 0; MemFree then takes its place.
        status.availPhys = v[1] ? v[1] : v[2];
        status.totalPageFile = v[0] + v[3];
        status.availPageFile = status.availPhys + v[4];
    } else if (struct sysinfo si; sysinfo(&si) == 0) {
        // sysinfo counts in units of mem_unit bytes; widening first keeps the product in 64 bits.
        status.totalPhys = uint64_t(si.totalram) * si.mem_unit;
        status.availPhys = uint64_t(si.freeram + si.bufferram) * si.mem_unit;
        status.totalPageFile = status.totalPhys + uint64_t(si.totalswap) * si.mem_unit;
        status.availPageFile = status.availPhys + uint64_t(si.freeswap) * si.mem_unit;
    }
    // Guards against division by zero and unsigned wrap-around. With 16 GB in total and 4 GB
    // available the load is 75; fractions are cut off.
    if (status.totalPhys > 0 && status.availPhys <= status.totalPhys)
        status.loadPercent =
            static_cast<uint32_t>((status.totalPhys - status.availPhys) * 100 / status.totalPhys);

    // Address space: the limit when one is set, else the 47-bit user space of a 64-bit process.
    struct rlimit limit;
    status.totalVirtual = (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
                              ? static_cast<uint64_t>(limit.rlim_cur)
                              : (uint64_t(1) << 47);
    static const char* const kVmKeys[] = {"VmSize"};
    uint64_t used = 0;
    readKbValues("/proc/self/status", kVmKeys, &used, 1);
    // Clamped to 0 when usage reaches the limit. If the status file cannot be read, `used` stays 0
    // and the whole space counts as available.
    status.availVirtual = used < status.totalVirtual ? status.totalVirtual - used : 0;
    return status;
}

} // namespace platform
