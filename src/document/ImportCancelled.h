#pragma once
// Thrown by a reader when its progress asked to stop; the animation is left as it was.

#include <stdexcept>

class CImportCancelled : public std::runtime_error {
  public:
    CImportCancelled() : std::runtime_error("The import was cancelled.") {}
};
