#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// A fresh folder of its own under the system's temporary folder, named "<stem>-XXXXXX" with a unique
// suffix so that tests running in parallel processes never share one; removed with everything in it when
// the object goes.
class TempFolder {
  public:
    explicit TempFolder(std::string_view stem);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::string& string() const { return path_.native(); }

    // Writes the file at a path relative to the folder, making the folders on the way; returns its full
    // path. Throws when the file cannot be written.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view text) const;

  private:
    std::filesystem::path path_;
};

}  // namespace engine
