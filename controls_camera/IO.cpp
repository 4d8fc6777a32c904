/*
 * Wraps file streams and std::filesystem for callers that hold paths as strings, converting
 * backslashes to slashes through toPath before the disk is touched. The filesystem calls take an
 * error code, so a failed operation shows up as a false result rather than a filesystem exception;
 * DeleteDir drops its error and reports nothing.
 */
#include "controls_camera/IO.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace Game::Character::Utils {

namespace {
fs::path toPath(const std::string& path) {
  return fs::path(IO::ConvertSeparators(path));
}
}  // namespace

std::string IO::ConvertSeparators(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::optional<std::string> IO::ReadTextFile(const std::string& path) {
  // Binary mode here and in the writers keeps line endings exactly as stored, so a text read and
  // written back stays the same on Windows too.
  std::ifstream in(toPath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IO::WriteTextFile(const std::string& path, const std::string& content) {
  // Opening empties an existing file. The parent directory must already exist, since the stream
  // does not create it.
  std::ofstream out(toPath(path), std::ios::binary | std::ios::trunc);
  out << content;
  // A failed open is reported here as well, because the stream stays in its failed state through
  // the write.
  return static_cast<bool>(out);
}

bool IO::WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(toPath(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool IO::FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(toPath(path), ec);
}

bool IO::DeleteFile(const std::string& path) {
  std::error_code ec;
  const fs::path p = toPath(path);
  // The type test keeps directories out; fs::remove alone would also delete an empty one.
  return fs::is_regular_file(p, ec) && fs::remove(p, ec);
}

void IO::DeleteDir(const std::string& path) {
  std::error_code ec;
  fs::remove_all(toPath(path), ec);
}

bool IO::CopyFile(const std::string& src, const std::string& dst, bool overwrite) {
  std::error_code ec;
  const fs::path from = toPath(src), to = toPath(dst);
  if (!fs::is_regular_file(from, ec)) return false;
  // An unwanted overwrite is refused here, which is why the copy below can pass overwrite_existing
  // unconditionally.
  if (fs::exists(to, ec) && !overwrite) return false;
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

bool IO::CopyDirs(const std::string& src, const std::string& dst) {
  std::error_code ec;
  const fs::path from = toPath(src), to = toPath(dst);
  if (!fs::is_directory(from, ec)) return false;
  fs::create_directories(to, ec);
  // directories_only recreates the folder tree without its files; CopyAll is the variant that
  // copies the files too.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::directories_only, ec);
  return !ec;
}

bool IO::CopyAll(const std::string& src, const std::string& dst) {
  std::error_code ec;
  const fs::path from = toPath(src), to = toPath(dst);
  if (!fs::is_directory(from, ec)) return false;
  fs::create_directories(to, ec);
  // Merges into dst: files of the same name are replaced, and others already there remain.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool IO::RenameFile(const std::string& path, const std::string& newName) {
  std::error_code ec;
  const fs::path from = toPath(path);
  // Renaming "cfg/a.txt" to "b.txt" targets "cfg/b.txt", so newName must carry its own extension.
  // An existing regular file of that name is replaced.
  fs::rename(from, fs::path(ConvertSeparators(from.parent_path().string() + "/" + newName)), ec);
  return !ec;
}

std::string IO::GetFileName(const std::string& path) {
  return toPath(path).filename().string();
}

// Only the last extension is dropped: "a.b.txt" gives "a.b".
std::string IO::GetFileNameWithoutExtension(const std::string& path) {
  return toPath(path).stem().string();
}

std::string IO::GetExtension(const std::string& path) {
  std::string ext = toPath(path).extension().string();
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  // The lambda takes unsigned char because std::tolower is undefined for negative char values.
  // "Cam.TXT" ends up as "txt".
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace Game::Character::Utils
