// Start-up warm-up (see startup_warmup.h). Only glibc and fontconfig systems have anything to do.
#include "host/platform/startup_warmup.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(CALMORA_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace calmora::host {

namespace {

constexpr std::size_t kResidentPiece = std::size_t{4} << 20;
constexpr std::size_t kMmapThreshold = std::size_t{32} << 20;

#if defined(__GLIBC__)
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14
#endif

// Makes the whole pages of [block, block + bytes) resident and writes to each. The kernel is asked to make
// them resident a half-megabyte at a time (each call holds the address space's lock against the main
// thread's own mappings only briefly), which is far cheaper than a fault per page; the write then settles
// each page with a hypervisor that maps guest pages on their first access.
void makeResident(void* block, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(page - 1);
    constexpr std::uintptr_t kStep = std::uintptr_t{512} << 10;
    for (auto from = begin; from < end; from += kStep) {
        const auto to = std::min(end, from + kStep);
        (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        for (auto p = from; p < to; p += page)
            *reinterpret_cast<volatile char*>(p) = 0;
    }
}
#endif

} // namespace

StartupWarmUp::StartupWarmUp() {
#if defined(__GLIBC__)
    // One heap for every thread, blocks up to 32 MB (glibc's most) from the heap instead of their own
    // mappings, and memory given back when the program asks (malloc_trim) rather than on every free.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMmapThreshold));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kMmapThreshold));
#endif
#if defined(CALMORA_HAVE_FONTCONFIG)
    // The first text needs it soonest.
    fonts_ = std::thread([] { FcInit(); });
#endif
}

void StartupWarmUp::prepareMemory(std::size_t bytes) {
#if defined(__GLIBC__)
    if (memory_.joinable() || bytes == 0)
        return;
    // Taken here, on the main thread, so that they are the heap's: pieces below the mapping threshold,
    // one after another, which join again when they are freed. Only their pages are touched elsewhere.
    std::vector<void*> pieces;
    for (std::size_t taken = 0; taken < bytes; taken += kResidentPiece)
        if (void* piece = std::malloc(kResidentPiece))
            pieces.push_back(piece);
    memory_ = std::thread([pieces = std::move(pieces)] {
        // Each piece goes back as soon as it is ready, the lowest first: the allocator serves the next
        // requests from it while the rest is still being prepared.
        for (void* piece : pieces) {
            makeResident(piece, kResidentPiece);
            std::free(piece);
        }
    });
#else
    (void)bytes;
#endif
}

StartupWarmUp::~StartupWarmUp() {
    for (std::thread* thread : {&fonts_, &memory_})
        if (thread->joinable())
            thread->join();
}

} // namespace calmora::host
