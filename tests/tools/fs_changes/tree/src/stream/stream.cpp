/*
 * Opens standard file streams: changes() holds those that can write, each marked with its reported
 * name, and reads() those opened for input only. An fstream stands on both sides because its open
 * mode decides; without one it opens for input and output.
 */
#include <fstream>
#include <string>

void changes(const std::string& path)
{
    std::ofstream out(path);                             // reported: std::ofstream
    std::wofstream wide(path);                           // reported: std::wofstream
    std::fstream both(path);                             // reported: std::fstream
    std::fstream appended(path, std::ios::app);          // reported: std::fstream
    std::basic_ofstream<char> narrow(path);              // reported: std::basic_ofstream
    std::wfstream wideBoth(path);                        // reported: std::wfstream
    std::basic_fstream<char> basic(path, std::ios::out); // reported: std::basic_fstream
}

void reads(const std::string& path)
{
    std::ifstream in(path);
    std::fstream only(path, std::ios::in | std::ios::binary);
}
