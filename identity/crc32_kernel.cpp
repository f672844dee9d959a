// The bulk CRC-32 kernel: Intel ISA-L when the build found it (cmake/crc_kernel.cmake
// defines LINDQAR_HAVE_ISAL), else the portable slicing-by-16 kernel.
//
// ISA-L picks its code for the running CPU when it is first called (carry-less multiply
// folding with PCLMULQDQ, or VPCLMULQDQ where AVX-512 is there) and ran at 10 to 12 GB/s
// on large buffers here: about 30 times the one-table byte loop, 3 to 4 times zlib. Its
// set-up costs about 10 ns a call, which the portable kernel beats only on the shortest
// runs (8 bytes: 6 against 21 ns; 16 bytes: 10 against 12 ns; 32 bytes: 16 against 15 ns;
// 64 bytes: 29 against 19 ns), so runs of up to kShortRun bytes stay portable.
//
// ISA-L's crc32_gzip_refl(init, ...) inverts on entry and on exit, as zlib's crc32 does;
// inverting around the call turns it into the raw register this library keeps.
#include "identity/crc32_kernel.h"

#include "identity/crc32_portable.h"

#if defined(LINDQAR_HAVE_ISAL)
#include <isa-l/crc.h>
#endif

namespace lindqar::internal {

namespace {
// Runs of at most this many bytes go through the portable kernel.
constexpr std::size_t kShortRun = 16;

#if defined(LINDQAR_HAVE_ISAL)
// ISA-L stores its choice of code in a pointer of its own on its first call, so first
// calls from several threads at once would all write it. One call while the library
// loads, before a host can call from any thread, leaves every later call a plain read.
constexpr unsigned char kPrimingByte = 0;
[[maybe_unused]] const std::uint32_t kIsalPrimed = crc32_gzip_refl(0, &kPrimingByte, 1);
#endif
}  // namespace

std::uint32_t crc32Update(std::uint32_t crc, const unsigned char* data, std::size_t size) {
#if defined(LINDQAR_HAVE_ISAL)
  if (size > kShortRun) {
    // ISA-L takes a 64-bit length; on 32-bit targets size_t never exceeds it.
    return ~crc32_gzip_refl(~crc, data, static_cast<std::uint64_t>(size));
  }
#endif
  return crc32Portable(crc, data, size);
}

}  // namespace lindqar::internal
