/*
 * Opens a std::filebuf for output in one function and for input in the other; only the output open
 * carries a marker.
 */
#include <fstream>
#include <string>

bool changes(const std::string& path)
{
    std::filebuf buffer;
    return buffer.open(path, std::ios::out | std::ios::binary) != nullptr; // reported: std::filebuf::open
}

bool reads(const std::string& path)
{
    std::filebuf buffer;
    return buffer.open(path, std::ios::in | std::ios::binary) != nullptr;
}
