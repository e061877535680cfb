// CStdioFile: a CFile of text lines (no Qt class; a POSIX descriptor). It
// adds lines with CR LF on disk, ReadString and WriteString, in the encoding
// named at open: the system code page (CP932), UTF-8 or UTF-16 LE. A
// byte-order mark found at the start on reading wins over the encoding
// named; writing at the start of a UTF-8 or UTF-16 file writes the mark.
//
// Reading drops the line end (CR LF, LF, or a lone CR before the end of the
// file); bytes that are no text in the encoding read as U+FFFD. Writing turns
// every "\n" of the text into CR LF.
#pragma once

#include "afx/file/file.h"

#include <QByteArray>

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    enum class Encoding { SystemCodePage, Utf8, Utf16LE };

    CStdioFile() = default;
    CStdioFile(const QString& path, unsigned openFlags, Encoding encoding = Encoding::SystemCodePage);

    bool Open(const QString& path, unsigned openFlags, CFileException* error = nullptr) override;
    bool Open(const QString& path, unsigned openFlags, Encoding encoding, CFileException* error = nullptr);

    // The next line without its end; false at the end of the file.
    bool ReadString(QString& line);
    void WriteString(const QString& text);

    Encoding encoding() const { return encoding_; }
    // Characters written as "?" since the file was opened, because the
    // system code page lacks them.
    qsizetype replacedCharacters() const { return replacedCharacters_; }

    // CFile's byte access sees the file past what lines have buffered.
    unsigned Read(void* buffer, unsigned count) override;
    std::uint64_t Seek(std::int64_t offset, unsigned from) override;
    std::uint64_t GetPosition() const override;
    void Close() override;
    void Abort() override;

private:
    bool fillBuffer();
    void detectMark();
    QString decode(QByteArrayView bytes) const;

    Encoding encoding_ = Encoding::SystemCodePage;
    QByteArray buffer_;
    qsizetype used_ = 0;
    bool markChecked_ = false;
    qsizetype replacedCharacters_ = 0;
};
