// SPDX-License-Identifier: MIT
// The CRC-32 engine (CCrc32Dynamic) and the checksum of a list of files (qevCheckSum).
//
// The engine's table is the standard byte table that CalcCrc32 steps with; the strings and
// files themselves go through the bulk kernel (identity/crc32_kernel.h), which gives the
// same register as that byte step, many bytes at a time. Files are read through one
// buffer: the first block of kHeaderBlock bytes decides the header rule, the rest comes in
// blocks of kFileBlock bytes, so memory stays the same whatever the file's size. Streams
// (StreamCrc32) go through the same reading code, with the caller's reader.
#include <lindqar/identity.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "identity/crc32_kernel.h"
#include "identity/crc32_portable.h"
#include "os/os.h"
#include "platform/prefetch.h"

namespace lindqar {

namespace {

// The header rule looks at the first block of this size, and at nothing after it.
constexpr std::size_t kHeaderBlock = 4096;
// Later reads: large enough that the system call costs little next to the copy, small
// enough that the block is still in the CPU's cache when the kernel reads it.
constexpr std::size_t kFileBlock = std::size_t{256} * 1024;
// The file buffer's alignment. A buffer that starts a few bytes past a page boundary (as
// a large allocation from the heap does) made the system's copy into it two to three
// times slower here.
constexpr std::size_t kBufferAlignment = 4096;
// Texts are scanned for their end and checksummed piece by piece: memchr brings a piece
// into the first-level cache and the kernel folds it from there, so memory is read once,
// while the text kPrefetchAhead bytes on is fetched during the checksum. A text that ends
// in its first kFirstPiece bytes costs one memchr and one kernel call, as strlen and the
// kernel would (64 bytes: 7.3 ns against 5.7, hence the short-text kernel where the
// processor has it; 4 KiB: 77 against 80 ns); longer ones go on
// in pieces of kStringPiece bytes (1 MiB: 21.9 against 22.4 us; 256 MiB: within a tenth
// of the kernel alone, which does not look for the end).
constexpr std::size_t kFirstPiece = 8192;
constexpr std::size_t kStringPiece = 4096;
constexpr std::size_t kPrefetchAhead = 2 * kStringPiece;
constexpr std::size_t kCacheLine = 64;

std::uint32_t Low32(unsigned long value) { return static_cast<std::uint32_t>(value & 0xFFFFFFFFul); }

// The offset at which counting starts in the first block of a file: right after the first
// line feed that is not the block's last byte and is not followed by "#"; 0 when there is
// none (then the whole file counts).
std::size_t HeaderEnd(const unsigned char* block, std::size_t size) {
  for (std::size_t i = 0; i + 1 < size; ++i) {
    if (block[i] == '\n' && block[i + 1] != '#') return i + 1;
  }
  return 0;
}

// Reads until `size` bytes are in or the source ends. False when a read failed; `got`
// holds the bytes read before the failure.
bool ReadFull(const CrcReader& read, unsigned char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    std::size_t n = 0;
    if (!read(buffer + got, size - got, n)) return false;
    if (n == 0) break;
    got += n;
  }
  return true;
}

// The body of every file and stream checksum: the running value is stored back after
// every block, so that a failed read leaves it covering what was read before, and
// `progress` (when set) hears the bytes read so far. False when a read failed.
bool ChecksumBlocks(const CrcReader& read, unsigned long& crc32, const CrcProgress& progress) {
  const std::unique_ptr<unsigned char[]> storage(new unsigned char[kFileBlock + kBufferAlignment]);
  void* aligned = storage.get();
  std::size_t space = kFileBlock + kBufferAlignment;
  auto* const buffer = static_cast<unsigned char*>(std::align(kBufferAlignment, kFileBlock, aligned, space));
  std::uint32_t crc = Low32(crc32);

  std::size_t got = 0;
  const bool ok = ReadFull(read, buffer, kHeaderBlock, got);
  if (got == 0) return ok;
  const std::size_t start = got >= 2 ? HeaderEnd(buffer, got) : 0;
  crc = internal::Crc32Update(crc, buffer + start, got - start);
  crc32 = crc;
  std::uint64_t done = got;
  if (progress) progress(done);
  if (!ok || got < kHeaderBlock) return ok;

  for (;;) {
    std::size_t n = 0;
    if (!read(buffer, kFileBlock, n)) return false;
    if (n == 0) return true;
    crc = internal::Crc32Update(crc, buffer, n);
    crc32 = crc;
    done += n;
    if (progress) progress(done);
  }
}

// ChecksumBlocks over a file of the system; the result code of FileCrc32Win32.
unsigned long ChecksumFile(const char* fileName, unsigned long& crc32, const CrcProgress& progress) {
  const os::Result<os::FileHandle> file =
      os::openFile(fileName != nullptr ? fileName : "", os::Access::Read, os::Creation::OpenExisting);
  if (!file) return file.error() != 0 ? static_cast<unsigned long>(file.error()) : kCrcDataError;
  const os::FileHandle handle = *file;
  const CrcReader read = [handle](void* buffer, std::size_t size, std::size_t& got) {
    const os::Result<std::size_t> n = os::readFile(handle, buffer, size);
    got = n ? *n : 0;
    return static_cast<bool>(n);
  };
  unsigned long result = 0;
  try {
    // A failed read is a failure, not a checksum of part of the file: it answers the
    // data-error code, so that no caller takes the partial value for the file's.
    if (!ChecksumBlocks(read, crc32, progress)) result = kCrcDataError;
  } catch (...) {
    // Exhausted memory for the buffer is the one failure that can be raised here.
    result = kCrcDataError;
  }
  // The file was only read: a failed close loses nothing, and the result stands.
  static_cast<void>(os::closeFile(handle));
  return result;
}

// Asks the processor to fetch the `size` bytes `offset` bytes on from `p`, which may lie
// past the end of the text: a hint never faults.
void PrefetchText(const unsigned char* p, std::size_t offset, std::size_t size) {
  for (std::size_t at = offset; at < offset + size; at += kCacheLine)
    prefetch::Ahead(p, static_cast<std::ptrdiff_t>(at));
}

// The raw register over the rest of a text, from `crc`, after its first kFirstPiece
// bytes. Out of line, so that the short texts' path saves no registers for this loop.
[[gnu::noinline]] std::uint32_t LongTextChecksum(std::uint32_t crc, const unsigned char* p) {
  for (;;) {
    const auto* zero = static_cast<const unsigned char*>(std::memchr(p, 0, kStringPiece));
    if (zero != nullptr) return internal::Crc32Update(crc, p, static_cast<std::size_t>(zero - p));
    PrefetchText(p, kPrefetchAhead, kStringPiece);
    crc = internal::Crc32Update(crc, p, kStringPiece);
    p += kStringPiece;
  }
}

// The raw register over a zero-terminated text whose first `searched` bytes are known not
// to be zero, from 0 (internal::TextRest). memchr stops at the first zero byte and never
// reads past the end of the text; the fetch ahead is a hint and may run past it.
std::uint32_t TextAfterSearch(const unsigned char* p, std::size_t searched) {
  const auto* zero = static_cast<const unsigned char*>(std::memchr(p + searched, 0, kFirstPiece - searched));
  if (zero != nullptr) return internal::Crc32Update(0, p, static_cast<std::size_t>(zero - p));
  return LongTextChecksum(internal::Crc32Update(0, p, kFirstPiece), p + kFirstPiece);
}

// The short-text kernel of StringCrc32 that this processor runs
// (internal::LastShortTextKernel), or NoTextKernel where it runs none. It starts as a
// function that makes the choice, stores it here and runs it, as the bulk kernel does.
using TextKernelFunction = std::uint32_t (*)(const unsigned char* text, internal::TextRest rest);

std::uint32_t NoTextKernel(const unsigned char* p, internal::TextRest rest) { return rest(p, 0); }

std::uint32_t ChooseTextKernelAndRun(const unsigned char* p, internal::TextRest rest);
std::atomic<TextKernelFunction> g_textKernel{&ChooseTextKernelAndRun};

std::uint32_t ChooseTextKernelAndRun(const unsigned char* p, internal::TextRest rest) {
  const TextKernelFunction last = internal::LastShortTextKernel().run;
  const TextKernelFunction chosen = last != nullptr ? last : &NoTextKernel;
  g_textKernel.store(chosen, std::memory_order_relaxed);
  return chosen(p, rest);
}

// The raw register over a zero-terminated text, from 0. Where the processor runs a
// short-text kernel (AVX-512, or AVX2 with PCLMULQDQ), the kernel checksums the texts that
// end within the blocks it searches and passes the others on to TextAfterSearch; where it
// runs none, every text goes there.
[[gnu::always_inline]] inline std::uint32_t TextChecksum(const unsigned char* p) {
  return g_textKernel.load(std::memory_order_relaxed)(p, &TextAfterSearch);
}

}  // namespace

// ---- table and copies ----------------------------------------------------------------

CCrc32Dynamic::CCrc32Dynamic() = default;

// Copies share the table: the member-wise copy takes the table pointer and one more
// reference to its owner. The owner's copy assignment takes the source's reference before it drops
// ours, so assigning an engine to itself, or to a copy of itself, keeps the table alive.
CCrc32Dynamic::CCrc32Dynamic(const CCrc32Dynamic&) = default;
CCrc32Dynamic& CCrc32Dynamic::operator=(const CCrc32Dynamic&) = default;
CCrc32Dynamic::~CCrc32Dynamic() = default;

void CCrc32Dynamic::Init() {
  // The standard table: entry i is i shifted eight times, xor-ing the reflected
  // polynomial whenever a one bit falls out; the kernel's first table is exactly that.
  std::shared_ptr<std::uint32_t[]> table(new std::uint32_t[256]);
  std::memcpy(table.get(), internal::kCrcSliceTables.t[0], 256 * sizeof(std::uint32_t));
  m_table = table.get();
  m_tableOwner = std::move(table);
}

void CCrc32Dynamic::Free() {
  m_table = nullptr;
  m_tableOwner.reset();
}

// ---- computations --------------------------------------------------------------------

void CCrc32Dynamic::CalcCrc32(const unsigned char byte, unsigned long& crc32) const {
  if (m_table == nullptr) return;
  const std::uint32_t crc = Low32(crc32);
  crc32 = (crc >> 8) ^ m_table[(crc ^ byte) & 0xFFu];
}

unsigned long CCrc32Dynamic::StringCrc32(const char* text, unsigned long& crc32) const {
  crc32 = 0;
  if (m_table == nullptr) return kCrcDataError;
  if (text != nullptr) crc32 = TextChecksum(reinterpret_cast<const unsigned char*>(text));
  return 0;
}

unsigned long CCrc32Dynamic::FileCrc32Win32(const char* fileName, unsigned long& crc32) const {
  if (m_table == nullptr) return kCrcDataError;
  return ChecksumFile(fileName, crc32, CrcProgress());
}

unsigned long CCrc32Dynamic::FileCrc32Progress(const char* fileName, unsigned long& crc32,
                                               const CrcProgress& progress) const {
  if (m_table == nullptr) return kCrcDataError;
  return ChecksumFile(fileName, crc32, progress);
}

unsigned long CCrc32Dynamic::StreamCrc32(const CrcReader& read, unsigned long& crc32,
                                         const CrcProgress& progress) const {
  if (m_table == nullptr || !read) return kCrcDataError;
  try {
    return ChecksumBlocks(read, crc32, progress) ? 0 : kCrcDataError;
  } catch (const std::bad_alloc&) {
    return kCrcDataError;
  }
}

bool CCrc32Dynamic::GetFileSizeQW(void* const hFile, long long& size) {
  size = 0;
  try {
    const os::Result<std::uint64_t> bytes = os::fileSize(reinterpret_cast<os::FileHandle>(hFile));
    if (!bytes) return false;
    size = static_cast<long long>(*bytes);
    return true;
  } catch (...) {
    return false;
  }
}

// ---- list checksum -------------------------------------------------------------------

unsigned long qevCheckSum(CStringList& fileNames) {
  unsigned long crc32 = 0;
  CCrc32Dynamic engine;
  engine.Init();
  for (POSITION pos = fileNames.GetHeadPosition(); pos != nullptr;) {
    // A file that cannot be opened or read adds nothing, not even the part read before a
    // read failed.
    const unsigned long before = crc32;
    if (engine.FileCrc32Win32(fileNames.GetNext(pos), crc32) != 0) crc32 = before;
  }
  return crc32;
}

}  // namespace lindqar
