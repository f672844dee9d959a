// SPDX-License-Identifier: MIT
// Whole files and standard input for the lindqar tool.
#include "input.h"

#include "system.h"

#include <lindqar/paths.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace lindqar::tool {
namespace {

// Reads of this size: few system calls, and the data's own buffer grows by doubling.
constexpr std::size_t kReadBlock = 1 << 20;

}  // namespace

std::string FailureText(const CFileException& failure) {
  if (failure.m_lOsError > 0) return std::system_category().message(static_cast<int>(failure.m_lOsError));
  std::string text;
  GetCFileExceptionMsg(failure.m_cause, text);
  return text;
}

bool ReadStandardInput(void* buffer, std::size_t size, std::size_t& got) {
  got = std::fread(buffer, 1, size, stdin);
  return got != 0 || !std::ferror(stdin);
}

std::optional<std::string> ReadAll(const std::string& name, std::string& data) {
  if (name == "-") {
    UseBinaryInput();
    for (;;) {
      const std::size_t before = data.size();
      data.resize(before + kReadBlock);
      std::size_t got = 0;
      const bool ok = ReadStandardInput(&data[before], kReadBlock, got);
      data.resize(before + got);
      if (!ok) return std::string("read error");
      if (got == 0) return std::nullopt;
    }
  }
  CFile file;
  CFileException failure;
  if (!file.Open(name.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, &failure)) {
    return FailureText(failure);
  }
  std::size_t kept = data.size();
  try {
    data.reserve(kept + static_cast<std::size_t>(file.GetLength()));
    for (;;) {
      data.resize(kept + kReadBlock);
      const UINT got = file.Read(&data[kept], static_cast<UINT>(kReadBlock));
      kept += got;
      data.resize(kept);
      if (got == 0) break;
    }
    file.Close();
  } catch (CFileException* readFailure) {
    data.resize(kept);
    const std::string text = FailureText(*readFailure);
    readFailure->Delete();
    return text;
  }
  return std::nullopt;
}

}  // namespace lindqar::tool
