/*
 * Turns uploaded bytes into files under one root directory and works out the paths by which they
 * are found again. An attachment gets a random hash that names its data file and, when the bytes
 * decode as an image, a JPEG thumbnail beside it. A picture is decoded, shrunk, encoded again as
 * PNG and named by the digest of that PNG. Both ways end in writeFile, which puts a finished file
 * in place by renaming it. The service paths and the disk paths are built separately from the same
 * hash or digest, so a change to one naming scheme has to be matched in the other.
 */
#include "files/FileStore.h"

#include "core/Crypto.h"
#include "files/ImageTools.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

constexpr int kThumbnailSide = 400;
constexpr int kPictureSide = 256;
constexpr size_t kMaxFilenameBytes = 200;

// Accepts exactly `length` lowercase hex digits. A slash, a dot or an uppercase letter fails, so a
// name that passes stays inside the directory it is joined to.
bool isHexName(const std::string &text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

FileStore::FileStore(std::filesystem::path root)
    : root_(std::move(root)) {
    // A directory that exists already is no error here, so the service can start again on the same
    // root; a real failure throws out of the constructor.
    std::filesystem::create_directories(root_ / "attachments");
    std::filesystem::create_directories(root_ / "pictures");
}

void FileStore::writeFile(const std::filesystem::path &path, std::string_view bytes) {
    // Write beside under a name of this upload's own and rename, so a reader never sees half a file
    // and two uploads of the same picture never write into one temporary file.
    const auto partial = path.string() + "." + Crypto::randomHex(8) + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The flush pushes buffered bytes out, so a full disk shows up here and not in the
        // destructor, which would swallow it. A file that could not be opened ends here too,
        // because the stream has already failed. The stream is closed first since some platforms
        // refuse to remove an open file.
        if (!out.flush()) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw std::runtime_error("cannot write " + path.filename().string());
        }
    }
    // The partial file lies in its target's directory, so this is a rename within one directory
    // and takes the place of a file already there.
    std::filesystem::rename(partial, path);
}

FileRecord FileStore::saveAttachment(const std::string &filename, std::string_view bytes,
                                     std::vector<std::filesystem::path> *written) {
    std::vector<std::filesystem::path> ignored;
    if (!written) {
        written = &ignored;
    }
    FileRecord file;
    file.hash = Crypto::randomHex(16);
    file.filename = cleanFilename(filename);
    file.size = static_cast<int64_t>(bytes.size());
    file.contentType = contentTypeFor(file.filename);
    // The header tells whether this is a picture; it is decoded once and only for the thumbnail.
    if (const auto header = ImageTools::readHeader(bytes)) {
        // Both checks must pass. Bytes with a known header that do not decode, or that exceed the
        // pixel limit, are kept as a plain attachment: no imageExt, no thumbnail, and the type
        // taken from the filename.
        if (const auto image = ImageTools::decode(bytes)) {
            file.imageExt = header->extension;
            // The header wins over the name: a PNG uploaded as "notes.txt" is recorded as
            // image/png.
            file.contentType = header->contentType;
            writeFile(thumbnailFile(file.hash),
                      ImageTools::encodeJpeg(ImageTools::fitInto(*image, kThumbnailSide)));
            // A path is added only after its write succeeded, so when a later write throws, the
            // caller's list names just the files that are in place.
            written->push_back(thumbnailFile(file.hash));
        }
    }
    writeFile(attachmentFile(file), bytes);
    written->push_back(attachmentFile(file));
    return file;
}

std::optional<FileStore::Picture> FileStore::preparePicture(std::string_view bytes) {
    const auto image = ImageTools::decode(bytes);
    if (!image) {
        return std::nullopt;
    }
    // A 1024 x 512 upload becomes 256 x 128. A 100 x 80 one keeps its size but is still encoded
    // again, so what is stored is always our own PNG.
    std::string png = ImageTools::encodePng(ImageTools::fitInto(*image, kPictureSide));
    // The digest is taken from the PNG and not from the upload, so uploads that end in the same
    // PNG share one file. The 32 digits kept are the length that pictureFile asks for.
    const std::string name = Crypto::sha256Hex(png).substr(0, 32);
    return Picture{"pictures/" + name + ".png", std::move(png)};
}

void FileStore::storePicture(const Picture &picture) {
    const auto path = root_ / picture.path;
    // The name is a digest of the content, so an existing file needs no rewrite. Two calls that
    // both find it missing write the same bytes, and either rename may come last.
    if (!std::filesystem::exists(path)) {
        writeFile(path, picture.png);
    }
}

std::optional<std::string> FileStore::savePicture(std::string_view bytes) {
    auto picture = preparePicture(bytes);
    if (!picture) {
        return std::nullopt;
    }
    storePicture(*picture);
    return picture->path;
}

std::string FileStore::imagePath(const FileRecord &file) {
    return "files/" + file.hash + "." + file.imageExt.value_or("bin");
}

std::string FileStore::thumbnailPath(const FileRecord &file) {
    return "files/" + file.hash + "-thumb.jpg";
}

std::filesystem::path FileStore::attachmentFile(const FileRecord &file) const {
    return root_ / "attachments" / (file.hash + ".data");
}

std::filesystem::path FileStore::thumbnailFile(const std::string &hash) const {
    return root_ / "attachments" / (hash + "-thumb.jpg");
}

std::optional<std::filesystem::path> FileStore::pictureFile(const std::string &name) const {
    if (!isHexName(name, 32)) {
        return std::nullopt;
    }
    return root_ / "pictures" / (name + ".png");
}

std::string FileStore::cleanFilename(const std::string &filename) {
    std::string name = filename;
    // Both kinds of separator count, so "C:\docs\a.pdf" becomes "a.pdf". A name that ends in a
    // separator becomes empty and falls through to "file" below.
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    // Without the cast, bytes of multi-byte characters would be negative where char is signed and
    // would be erased as control characters.
    name.erase(
        std::remove_if(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
        name.end());
    if (name.size() > kMaxFilenameBytes) {
        // Keep the end (the extension) and start at a character, never inside one.
        size_t start = name.size() - kMaxFilenameBytes;
        // For a name of 205 bytes the cut starts at 5. If bytes 5 and 6 continue a character, it
        // moves on to 7 and 198 bytes remain.
        while (start < name.size() && (static_cast<unsigned char>(name[start]) & 0xc0) == 0x80) {
            ++start;
        }
        name = name.substr(start);
    }
    return name.empty() || name == "." || name == ".." ? "file" : name;
}

std::string FileStore::contentTypeFor(const std::string &filename) {
    static const std::pair<const char *, const char *> types[] = {
        {".pdf", "application/pdf"},
        {".txt", "text/plain; charset=utf-8"},
        {".csv", "text/csv"},
        {".zip", "application/zip"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {".pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    };
    std::string lower = filename;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const auto &[suffix, type] : types) {
        const std::string s = suffix;
        // The size check comes first because the subtraction would wrap around for a name shorter
        // than the suffix. "Report.PDF" matches ".pdf" through its lowercase copy.
        if (lower.size() >= s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0) {
            return type;
        }
    }
    return "application/octet-stream";
}
