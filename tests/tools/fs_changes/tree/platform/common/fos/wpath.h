#pragma once

#include <cstdint>
#include <filesystem>

// An alias that files including this header use.
namespace sysfs = std::filesystem;

namespace fos {

class wpath_class;
bool rename(const wpath_class& from, const wpath_class& to);
std::int64_t last_write_time(const wpath_class& p);
bool last_write_time(const wpath_class& p, std::int64_t fileTime);

} // namespace fos
