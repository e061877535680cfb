#include "common/file/atomic_file.h"

namespace Kestrova::File {

namespace {

template <class Step>
void asWriteError(Step step)
{
    try {
        step();
    } catch (const OS::FileError& e) {
        throw WriteError(e.what());
    }
}

} // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target))
{
    asWriteError([&] { replace_.emplace(target_.string()); });
}

void AtomicFile::write(const void* data, std::size_t size)
{
    asWriteError([&] { replace_->write(data, size); });
}

void AtomicFile::commit()
{
    asWriteError([&] { replace_->commit(); });
}

void writeFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size)
{
    AtomicFile file(target);
    file.write(data, size);
    file.commit();
}

} // namespace Kestrova::File
