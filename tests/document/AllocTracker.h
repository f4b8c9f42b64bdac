#pragma once
// Measures the most memory a piece of code holds at once through operator new, so that tests
// can prove a reader does not allocate what a crafted file declares. One definition of the
// replaced operators lives in alloc_tracker.cpp for the whole document_tests program.

#include <cstddef>
#include <functional>

namespace alloctrack {
// Runs fn and returns the peak of bytes allocated (net of frees) while it ran.
std::size_t PeakBytesDuring(const std::function<void()>& fn);
}  // namespace alloctrack
