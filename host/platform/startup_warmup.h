// Start-up work that would otherwise hold back the first frame, done on a second core while the program
// builds its window.
//
// Two things are slow the first time and cost little to do early:
// - reading the font configuration (Linux), which the first text waits for;
// - making memory resident. A fresh page costs a fault on its first write, and on a virtual machine that
//   is dear (some 14 µs a page on the machine we measure on): the window's 4 MB backing store alone took
//   18 ms of faults in the first paint, and loading a large document writes tens of megabytes. A block of
//   the heap is made resident piece by piece and handed back to the allocator, which serves the next
//   allocations from it.
//
// The allocator is told to keep one heap for all threads (the host reads the document on its own thread),
// to serve blocks up to 32 MB from it and to give memory back only when asked (the interface asks after
// each load and save): the limits glibc's own tuning moves to once the first large block is freed.
#pragma once

#include <cstddef>
#include <thread>

namespace calmora::host {

class StartupWarmUp {
  public:
    // Call first thing in main, before any other thread exists: sets the allocator up and starts reading
    // the font configuration.
    StartupWarmUp();
    // Waits for the work to end (it ends well before the first frame).
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    // Makes `bytes` of the heap resident on a second thread. Called once the application object exists:
    // preparing memory while Qt loads its plugins only slows both down.
    void prepareMemory(std::size_t bytes = kDefaultResidentBytes);

    // The window's backing store, the first frame's widgets and most of a large document's load.
    static constexpr std::size_t kDefaultResidentBytes = std::size_t{32} << 20;

  private:
    std::thread fonts_;
    std::thread memory_;
};

} // namespace calmora::host
