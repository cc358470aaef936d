#pragma once

#include "files/FileStore.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The attachments one request writes. Unless the request keeps them, they are removed again when
// the batch goes away, so a call that fails after writing (a refused quote, a database error)
// leaves nothing behind on disk. Attachments have names of their own; pictures, which are shared,
// are written differently (FileStore::storePicture).
class FileBatch {
public:
    explicit FileBatch(FileStore &store)
        : store_(store) {}
    FileBatch(const FileBatch &) = delete;
    FileBatch &operator=(const FileBatch &) = delete;
    ~FileBatch();

    FileRecord saveAttachment(const std::string &filename, std::string_view bytes);
    // The request succeeded: the files stay.
    void keep() { written_.clear(); }

private:
    FileStore &store_;
    std::vector<std::filesystem::path> written_;
};
