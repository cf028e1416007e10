// The one scratch folder of the tests: a fresh folder of its own under the
// temporary folder, removed with everything inside when the object goes,
// whether the test passed or failed.
#ifndef TAVORIX_TESTS_TEMP_DIR_H
#define TAVORIX_TESTS_TEMP_DIR_H

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

// A scratch stream as std::tmpfile() gives it. Windows' C library names it
// in one folder shared by the test programs running side by side, where a
// name can be taken: it then answers null, and another try takes the next
// name.
inline std::FILE* flux_temporaire() {
  for (int essai = 0; essai < 100; ++essai)
    if (std::FILE* f = std::tmpfile()) return f;
  throw std::system_error(errno, std::generic_category(), "no scratch stream");
}

class TempDir {
 public:
  TempDir() {
#ifdef _WIN32
    // No mkdtemp: a new name until one is free.
    std::random_device hasard;
    for (int essai = 0; essai < 100 && path_.empty(); ++essai) {
      const std::filesystem::path p =
          std::filesystem::temp_directory_path() / ("tavorix-" + std::to_string(hasard()));
      std::error_code e;
      if (std::filesystem::create_directory(p, e)) path_ = p.string();
    }
    if (path_.empty()) throw std::system_error(EEXIST, std::generic_category(), "no scratch folder");
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "tavorix-XXXXXX").string();
    // Without a folder every path below would name a file elsewhere.
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
#endif
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return std::filesystem::path(path_) / name; }
  std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(file(name), std::ios::binary) << content;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;
};

// Makes dir the current directory for the lifetime of the object.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path old_;
};

#endif
