#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>

// The platform's file-open dialog. The window side installs one that shows the toolkit's dialog;
// until then choosing files fails with a message.
class FileOpenDialog {
public:
    virtual ~FileOpenDialog() = default;

    static FileOpenDialog &current();
    // Installs the dialog the process uses (nullptr: none) and returns the previous one.
    static std::unique_ptr<FileOpenDialog> install(std::unique_ptr<FileOpenDialog> dialog);

    // What the files are for: any file (attachments), or a picture, for which the dialog offers
    // images first and opens where pictures are kept.
    enum class Kind { anyFile, picture };

    // Where a dialog starts: the pictures folder for a picture, the home folder otherwise (and
    // when there is no pictures folder); never the folder the program was started from.
    static QString startFolder(Kind kind);

    // Lets the user choose any number of files; completes with their local paths, empty when the
    // dialog was cancelled. Throws std::exception when the dialog cannot be shown.
    virtual QCoro::Task<QStringList> chooseFiles(Kind kind) = 0;
};
