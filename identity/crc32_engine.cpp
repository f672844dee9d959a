// The CRC-32 engine (CCrc32Dynamic) and the checksum of a list of files (qevCheckSum).
//
// The engine's table is the standard byte table that CalcCrc32 steps with; the strings and
// files themselves go through the bulk kernel (identity/crc32_kernel.h), which gives the
// same register as that byte step, many bytes at a time. Files are read through one
// buffer: the first block of kHeaderBlock bytes decides the header rule, the rest comes in
// blocks of kFileBlock bytes, so memory stays the same whatever the file's size.
#include <lindqar/identity.h>

#include <cstring>
#include <memory>

#include "identity/crc32_kernel.h"
#include "identity/crc32_portable.h"
#include "os/os.h"

namespace lindqar {

namespace {

// The header rule looks at the first block of this size, and at nothing after it.
constexpr std::size_t kHeaderBlock = 4096;
// Later reads: large enough that the system call costs little next to the copy, small
// enough that the block is still in the CPU's cache when the kernel reads it.
constexpr std::size_t kFileBlock = 256 * 1024;
// Strings are scanned for their end and checksummed in pieces of this size, so that each
// piece is still in the first-level cache when the kernel reads it.
constexpr std::size_t kStringPiece = 16 * 1024;

std::uint32_t low32(unsigned long value) { return static_cast<std::uint32_t>(value & 0xFFFFFFFFul); }

// The offset at which counting starts in the first block of a file: right after the first
// line feed that is not the block's last byte and is not followed by "#"; 0 when there is
// none (then the whole file counts).
std::size_t headerEnd(const unsigned char* block, std::size_t size) {
  for (std::size_t i = 0; i + 1 < size; ++i) {
    if (block[i] == '\n' && block[i + 1] != '#') return i + 1;
  }
  return 0;
}

// Reads until `size` bytes are in or the file ends. False when a read failed; `got`
// holds the bytes read before the failure.
bool readFull(os::FileHandle file, unsigned char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    std::size_t n = 0;
    long error = 0;
    if (!os::readFile(file, buffer + got, size - got, n, error)) return false;
    if (n == 0) break;
    got += n;
  }
  return true;
}

// The body of FileCrc32Win32 once the file is open: the running value is stored back
// after every block, so that a failed read leaves it covering what was read before.
void checksumOpenFile(os::FileHandle file, unsigned long& crc32) {
  const std::unique_ptr<unsigned char[]> buffer(new unsigned char[kFileBlock]);
  std::uint32_t crc = low32(crc32);

  std::size_t got = 0;
  const bool ok = readFull(file, buffer.get(), kHeaderBlock, got);
  if (got == 0) return;
  const std::size_t start = got >= 2 ? headerEnd(buffer.get(), got) : 0;
  crc = internal::crc32Update(crc, buffer.get() + start, got - start);
  crc32 = crc;
  if (!ok || got < kHeaderBlock) return;

  for (;;) {
    std::size_t n = 0;
    long error = 0;
    if (!os::readFile(file, buffer.get(), kFileBlock, n, error) || n == 0) return;
    crc = internal::crc32Update(crc, buffer.get(), n);
    crc32 = crc;
  }
}

}  // namespace

// ---- table and copies ----------------------------------------------------------------

CCrc32Dynamic::CCrc32Dynamic() : m_table(nullptr) {}

CCrc32Dynamic::CCrc32Dynamic(const CCrc32Dynamic& source)
    : m_table(source.m_table), m_tableOwner(source.m_tableOwner) {}

CCrc32Dynamic& CCrc32Dynamic::operator=(const CCrc32Dynamic& source) {
  // The shared_ptr copy takes the source's reference before it drops ours, so assigning
  // an engine to itself, or to a copy of itself, keeps the table alive.
  m_tableOwner = source.m_tableOwner;
  m_table = source.m_table;
  return *this;
}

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
  const std::uint32_t crc = low32(crc32);
  crc32 = (crc >> 8) ^ m_table[(crc ^ byte) & 0xFFu];
}

unsigned long CCrc32Dynamic::StringCrc32(const char* text, unsigned long& crc32) const {
  crc32 = 0;
  if (m_table == nullptr) return kCrcDataError;
  if (text == nullptr) return 0;
  std::uint32_t crc = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  for (;;) {
    // memchr stops at the first zero byte; it never reads past the end of the text.
    const void* zero = std::memchr(p, 0, kStringPiece);
    const std::size_t n =
        zero != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - p) : kStringPiece;
    crc = internal::crc32Update(crc, p, n);
    if (zero != nullptr) break;
    p += n;
  }
  crc32 = crc;
  return 0;
}

unsigned long CCrc32Dynamic::FileCrc32Win32(const char* fileName, unsigned long& crc32) const {
  if (m_table == nullptr) return kCrcDataError;
  long error = 0;
  const os::FileHandle file =
      os::openFile(fileName != nullptr ? fileName : "", os::Access::Read, os::Creation::OpenExisting, error);
  if (file == os::kInvalidFile) return error != 0 ? static_cast<unsigned long>(error) : kCrcDataError;
  unsigned long result = 0;
  try {
    checksumOpenFile(file, crc32);
  } catch (...) {
    // Exhausted memory for the buffer is the one failure that can be raised here.
    result = kCrcDataError;
  }
  long closeError = 0;
  os::closeFile(file, closeError);
  return result;
}

bool CCrc32Dynamic::GetFileSizeQW(void* const hFile, long long& size) {
  size = 0;
  try {
    long error = 0;
    const auto bytes = os::fileSize(reinterpret_cast<os::FileHandle>(hFile), error);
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
    // A file that cannot be opened or read adds nothing; its result code is not wanted.
    engine.FileCrc32Win32(fileNames.GetNext(pos), crc32);
  }
  return crc32;
}

}  // namespace lindqar
