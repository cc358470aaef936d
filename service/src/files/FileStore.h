#pragma once

#include "storage/MessageStore.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Uploaded files and pictures on disk, beside the database. Attachments are named by their random
// hash, pictures by a digest of their content, so a changed picture gets a new path and clients
// that cache by path never show a stale one.
class FileStore {
public:
    explicit FileStore(std::filesystem::path root);

    // Writes the file (and a thumbnail for an image); the record still has to be stored. The files
    // written are added to `written` when it is given.
    FileRecord saveAttachment(const std::string &filename, std::string_view bytes,
                              std::vector<std::filesystem::path> *written = nullptr);
    // A picture for a user or a chat, normalised to a PNG of at most 256 pixels a side.
    // Nothing when the bytes are not a picture. A picture that was there already is not "written".
    std::optional<std::string> savePicture(std::string_view bytes,
                                           std::vector<std::filesystem::path> *written = nullptr);

    // Service paths (relative, without a leading "/") under which the files are served.
    static std::string imagePath(const FileRecord &file);
    static std::string thumbnailPath(const FileRecord &file);

    std::filesystem::path attachmentFile(const FileRecord &file) const;
    std::filesystem::path thumbnailFile(const std::string &hash) const;
    // The file behind a picture's service path name; nothing for names that are not ours.
    std::optional<std::filesystem::path> pictureFile(const std::string &name) const;

    static std::string cleanFilename(const std::string &filename);
    static std::string contentTypeFor(const std::string &filename);

private:
    void writeFile(const std::filesystem::path &path, std::string_view bytes);

    std::filesystem::path root_;
};
