#pragma once

#include <QString>
#include <optional>

// A file attached to a message.
class IAttachment {
public:
    virtual ~IAttachment() = default;

    virtual std::optional<QString> filename() const = 0;
    // The service's identifier of the file; the download link is built from it.
    virtual std::optional<QString> fileHash() const = 0;
    virtual std::optional<QString> thumbnailURL() const = 0;
    virtual std::optional<QString> imageURL() const = 0;

    // Only images come with a thumbnail, whatever file type the service reports.
    bool isImage() const { return thumbnailURL().has_value(); }
};
