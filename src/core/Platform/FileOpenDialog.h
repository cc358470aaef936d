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

    // Lets the user choose any number of files of any type; completes with their local paths,
    // empty when the dialog was cancelled. Throws std::exception when the dialog cannot be shown.
    virtual QCoro::Task<QStringList> chooseFiles() = 0;
};
