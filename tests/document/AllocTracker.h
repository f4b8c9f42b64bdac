#pragma once
// Measures the most memory a piece of code holds at once through operator new, so that tests
// can prove a reader does not allocate what a crafted file declares; and runs code with large
// allocations failing, as they do when memory runs short. One definition of the
// replaced operators lives in alloc_tracker.cpp for the whole document_tests program.

#include <cstddef>
#include <functional>

namespace alloctrack {
// Runs fn and returns the peak of bytes allocated (net of frees) while it ran.
std::size_t PeakBytesDuring(const std::function<void()>& fn);
// Runs fn while every allocation of nBytes or more, on any thread, throws std::bad_alloc.
void FailAllocationsFrom(std::size_t nBytes, const std::function<void()>& fn);
}  // namespace alloctrack
