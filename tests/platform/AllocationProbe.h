// AllocationProbe: the most memory a piece of work held at once, as seen by
// operator new, which this test program replaces (AllocationProbe.cpp) to
// count the bytes live. Pixel buffers and vectors go through it; libraries
// that call malloc themselves (libpng's own row buffers) are not counted.
#pragma once

#include <cstddef>

namespace vitrelle::test_support {

class AllocationProbe {
 public:
  // Measures from now, against the bytes live now.
  AllocationProbe();
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  // The highest number of bytes live at once since construction, above what
  // was live then.
  std::size_t PeakBytes() const;

 private:
  std::size_t baseline_;
};

}  // namespace vitrelle::test_support
