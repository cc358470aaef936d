/*
 * On destruction, deletes the files whose paths saveAttachment had the store record, unless keep()
 * cleared the list.
 */
#include "files/FileBatch.h"

FileBatch::~FileBatch() {
    for (const auto &path : written_) {
        // The error_code overload does not throw, as fits a destructor.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

FileRecord FileBatch::saveAttachment(const std::string &filename, std::string_view bytes) {
    return store_.saveAttachment(filename, bytes, &written_);
}
