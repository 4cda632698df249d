/*
 * Reads and writes whole files in binary mode, so tests compare exact bytes with no newline
 * translation.
 */
#pragma once
// A temporary folder per test, removed afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace cob::testing_support {

// A file that cannot be opened yields an empty string.
inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates any existing file and writes the bytes unchanged.
inline void spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace cob::testing_support
