#pragma once
// Thin file utilities for the configuration texts. Paths are absolute
// file-system paths; "\\" separators are accepted everywhere.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game::Character::Utils {

class IO {
 public:
  // Whole text; none (and no error) when the file does not exist.
  static std::optional<std::string> ReadTextFile(const std::string& path);
  static bool WriteTextFile(const std::string& path, const std::string& content);
  static bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);
  static bool FileExists(const std::string& path);
  // False when absent.
  static bool DeleteFile(const std::string& path);
  // A file of that name, or the directory with everything it contains.
  static void DeleteDir(const std::string& path);
  // False when src is absent or dst exists without overwrite.
  static bool CopyFile(const std::string& src, const std::string& dst, bool overwrite);
  // Recursive copies, creating dst.
  static bool CopyDirs(const std::string& src, const std::string& dst);
  static bool CopyAll(const std::string& src, const std::string& dst);
  // Moves to the same directory + "/" + newName.
  static bool RenameFile(const std::string& path, const std::string& newName);
  static std::string GetFileName(const std::string& path);
  static std::string GetFileNameWithoutExtension(const std::string& path);
  // Lower case, without the dot; empty when none.
  static std::string GetExtension(const std::string& path);
  static std::string ConvertSeparators(std::string path);
};

}  // namespace Game::Character::Utils
