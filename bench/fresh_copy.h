// Programs are measured from fresh copies of their files. A start maps, around each page it
// touches, the pages of the file that the page cache holds, so the cost of a start depends
// on how much of the file the cache still holds: a file the linker wrote an hour ago may be
// partly gone from it, a copy made now is whole. Two programs compared side by side are
// both copied here, so that they start in the same state.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

// The path of a copy of the program made on first use in a private folder, which goes when
// the benchmark program ends; the program's own path when it cannot be copied.
inline const char* FreshCopy(const char* path) {
  class Copies {
   public:
    ~Copies() {
      std::error_code ignored;
      if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    const char* Of(const char* path) {
      auto found = copies_.find(path);
      if (found != copies_.end()) return found->second.c_str();
      if (folder_.empty()) {
        char name[] = "/tmp/quadratic-bench-XXXXXX";
        if (mkdtemp(name)) folder_ = name;
      }
      const std::filesystem::path copy = std::filesystem::path(folder_) /
                                         std::to_string(copies_.size()) /
                                         std::filesystem::path(path).filename();
      std::error_code error;
      const bool made = !folder_.empty() &&
                        std::filesystem::create_directories(copy.parent_path(), error) &&
                        std::filesystem::copy_file(path, copy, error);
      return copies_.emplace(path, made ? copy.string() : std::string(path)).first->second.c_str();
    }

   private:
    std::string folder_;
    std::map<std::string, std::string> copies_;
  };
  static Copies copies;
  return copies.Of(path);
}
