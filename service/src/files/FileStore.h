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
    // A picture for a user or a chat, normalised to a PNG of at most 256 pixels a side, with its
    // service path; nothing when the bytes are not a picture. Nothing is written yet.
    struct Picture {
        std::string path;
        std::string png;
    };
    static std::optional<Picture> preparePicture(std::string_view bytes);
    // Writes the picture under its final name unless it is there already. Pictures are stored once
    // per digest and shared by every record that shows them, so this runs inside the transaction
    // that stores the reference and the file is never removed again: no call's failure can take a
    // picture from another call that uses it too.
    void storePicture(const Picture &picture);
    // Both at once (the demo seed).
    std::optional<std::string> savePicture(std::string_view bytes);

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
