#pragma once
// A temporary folder of one's own. CTest runs tests in parallel, so two tests
// must never share a file name in the common temporary folder.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace cob::testing_support {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "cobranca") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A folder for the whole test process (each test runs in a process of its own).
inline const std::filesystem::path& processTempDir() {
    static const TempDir dir("cobranca-test");
    return dir.path();
}

}  // namespace cob::testing_support
