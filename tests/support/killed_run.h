// For tests that kill a child job at random moments of a run that writes
// files: the files of a folder with their bytes, and the check that a
// killed run left under every output name nothing, or what a whole run
// writes there (never a part, never a temporary of its own).
#pragma once

#include "support/child_job.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <optional>
#include <thread>
#include <unistd.h>

namespace KilledRun {

// Every file under folder, hidden ones too, by path relative to it.
inline std::map<QString, QByteArray> filesUnder(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files[QDir(folder).relativeFilePath(path)] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }
    return files;
}

// Removes what is under folder now and was not before.
inline void removeAllBut(const QString& folder, const std::map<QString, QByteArray>& before)
{
    for (const auto& [name, bytes] : filesUnder(folder))
        if (!before.count(name))
            QFile::remove(QDir(folder).filePath(name));
}

// The files a run added or changed, given those before it.
inline std::map<QString, QByteArray> written(const QString& folder, const std::map<QString, QByteArray>& before)
{
    std::map<QString, QByteArray> out;
    for (auto& [name, bytes] : filesUnder(folder))
        if (const auto was = before.find(name); was == before.end() || was->second != bytes)
            out[name] = bytes;
    return out;
}

// Starts job with args and a pipe's write end appended: the job says 'y'
// on it as its run begins. With delay, kills it that long after. Answers
// the child's status and how long from its start to its end.
inline int run(const std::string& job, ChildJob::Args args, std::optional<std::chrono::microseconds> delay,
               std::chrono::microseconds* took = nullptr)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    args.push_back(std::to_string(ready[1]));
    const pid_t child = ChildJob::start(job, args);
    ::close(ready[1]);
    char c = 0;
    const bool began = child > 0 && ::read(ready[0], &c, 1) == 1;
    const auto start = std::chrono::steady_clock::now();
    ::close(ready[0]);
    if (began && delay) {
        std::this_thread::sleep_for(*delay);
        ::kill(child, SIGKILL);
    }
    const int status = ChildJob::wait(child);
    if (took)
        *took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    return status;
}

// In the child: says the run begins.
inline void begin(const ChildJob::Args& args) { [[maybe_unused]] auto w = ::write(std::stoi(args.back()), "y", 1); }

// What a killed run left, against a whole run's files: each one whole.
inline void expectWholeOrAbsent(const std::map<QString, QByteArray>& left, const std::map<QString, QByteArray>& whole,
                                const std::string& trace)
{
    for (const auto& [name, bytes] : left) {
        const auto expected = whole.find(name);
        if (expected == whole.end())
            ADD_FAILURE() << trace << ": " << name.toStdString() << " is no output of a whole run";
        else
            EXPECT_TRUE(bytes == expected->second)
                << trace << ": " << name.toStdString() << " holds " << bytes.size() << " bytes, not the "
                << expected->second.size() << " of a whole run";
    }
}

} // namespace KilledRun
