// CException and its family: plain C++ objects (no Qt class) on CObject,
// thrown as pointers and deleted by the catcher with Delete(). The one
// CMemoryException object is static; Delete() leaves it alone. Each kind
// has its AfxThrow... call. GetErrorMessage gives the text a user sees.
#pragma once

#include "afx/obj/object.h"

#include <QString>

#include <exception>

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(bool autoDelete = true) : m_bAutoDelete(autoDelete) {}

    // The text of the error; false when the kind has none.
    virtual bool GetErrorMessage(QString& text, unsigned* helpContext = nullptr) const;
    // Deletes a heap object; a static one (autoDelete false) stays.
    void Delete();
    // Shows the error text in a message box through the application.
    virtual int ReportError(unsigned type = 0x10, unsigned messageId = 0) const;

protected:
    bool m_bAutoDelete;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    using CException::CException;
    bool GetErrorMessage(QString& text, unsigned* helpContext = nullptr) const override;
};

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
public:
    using CException::CException;
    bool GetErrorMessage(QString& text, unsigned* helpContext = nullptr) const override;
};

class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    using CException::CException;
    bool GetErrorMessage(QString& text, unsigned* helpContext = nullptr) const override;
};

// An operation the user stopped or refused; callers report nothing.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    using CException::CException;
};

// An automation error: a code and a description.
class COleDispatchException : public CException {
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(const QString& description, unsigned helpId, unsigned short code)
        : m_strDescription(description), m_dwHelpContext(helpId), m_wCode(code)
    {
    }
    bool GetErrorMessage(QString& text, unsigned* helpContext = nullptr) const override;

    QString m_strDescription;
    unsigned m_dwHelpContext;
    unsigned short m_wCode;
    long m_scError = 0;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    explicit CFileException(int cause = none, long osError = -1, const QString& fileName = QString())
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {
    }
    bool GetErrorMessage(QString& text, unsigned* helpContext = nullptr) const override;

    // The cause that stands for an errno value.
    static int OsErrorToException(int error);
    [[noreturn]] static void ThrowOsError(int error, const QString& fileName = QString());

    int m_cause;
    long m_lOsError; // errno, -1 = none
    QString m_strFileName;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
        bufferFull = 8,
    };
    explicit CArchiveException(int cause = none, const QString& fileName = QString())
        : m_cause(cause), m_strFileName(fileName)
    {
    }
    bool GetErrorMessage(QString& text, unsigned* helpContext = nullptr) const override;

    int m_cause;
    QString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowOleDispatchException(unsigned short code, const QString& description, unsigned helpId = 0);
[[noreturn]] void AfxThrowFileException(int cause, long osError = -1, const QString& fileName = QString());
[[noreturn]] void AfxThrowArchiveException(int cause, const QString& fileName = QString());

// The text of any exception a catch-all holds: a CException's message, a
// standard exception's what(), a thrown string; the kind otherwise.
QString AfxDescribeException(std::exception_ptr error);
