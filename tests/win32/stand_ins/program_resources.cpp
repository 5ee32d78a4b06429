/*
 * Reads version, manifest and icon data out of a program file through the Windows resource calls.
 * The version functions share VersionResource and query its block; the manifest and icon functions
 * share ReadResource, which copies the raw bytes out. Anything that cannot be read comes back as
 * empty or false, so callers need no error handling.
 */
#include "program_resources.h"

#include "win32_api.h"

#include <vector>

namespace {

std::vector<char> VersionResource(const std::string& program) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(program.c_str(), &ignored);
  std::vector<char> data(size);
  if (size == 0 || !GetFileVersionInfoA(program.c_str(), 0, size, data.data())) data.clear();
  return data;
}

// The bytes of resource 1 of the type; empty when there is none.
std::string ReadResource(const std::string& program, WORD type) {
  // Loaded as data, the program is mapped without running any of its code.
  const HMODULE module =
      LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return "";
  std::string bytes;
  if (const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(type))) {
    const HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    // The bytes are copied here because the locked pointer is good only until FreeLibrary.
    if (data != nullptr) bytes.assign(static_cast<const char*>(data), SizeofResource(module, found));
  }
  FreeLibrary(module);
  return bytes;
}

}  // namespace

bool ReadFileVersion(const std::string& program, FileVersion& version) {
  std::vector<char> data = VersionResource(program);
  void* value = nullptr;
  UINT length = 0;
  if (data.empty() || !VerQueryValueA(data.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
    return false;
  // The value points into data, so it must be used before that vector goes.
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  // Each 32-bit half packs two numbers, the higher one first: 0x00010002 gives major 1, minor 2.
  version = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
             LOWORD(fixed->dwFileVersionLS)};
  return true;
}

std::string ReadVersionText(const std::string& program, const std::string& name) {
  std::vector<char> data = VersionResource(program);
  void* value = nullptr;
  UINT length = 0;
  // 0409 is US English and 04B0 is code page 1200, Unicode; a text stored under another pair is
  // not found.
  const std::string path = "\\StringFileInfo\\040904B0\\" + name;
  if (data.empty() || !VerQueryValueA(data.data(), path.c_str(), &value, &length) || length == 0) return "";
  return static_cast<const char*>(value);  // the length counts the closing zero, or not, by system
}

std::string ReadManifest(const std::string& program) { return ReadResource(program, 24); }  // RT_MANIFEST

std::vector<int> ReadIconSizes(const std::string& program) {
  // RT_GROUP_ICON: a 6-byte header whose last word counts the images, then
  // 14 bytes for each, starting with its width (0 for 256).
  const std::string group = ReadResource(program, 14);
  std::vector<int> sizes;
  if (group.size() < 6) return sizes;
  // The low byte comes first: bytes 3 and 0 count 3 images.
  const size_t count = uint8_t(group[4]) | uint8_t(group[5]) << 8;
  // The size check stops at the last whole entry when the count promises more: 34 bytes hold two,
  // as 6 + 14 * 2 = 34.
  for (size_t i = 0; i < count && 6 + 14 * (i + 1) <= group.size(); ++i) {
    const int width = uint8_t(group[6 + 14 * i]);
    sizes.push_back(width == 0 ? 256 : width);
  }
  return sizes;
}
