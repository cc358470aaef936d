/*
 * Joins the JSON reading of IApiEntity with the getters of IAttachment, so a message can fill the
 * attachment and others can read it through the interface alone.
 */
#pragma once

#include "Entities/Attachments/IAttachment.h"
#include "Entities/IApiEntity.h"

// A file attached to a message, held by value in its message.
class FileAttachment : public IAttachment, public IApiEntity {
public:
    FileAttachment() = default;
    explicit FileAttachment(const QJsonObject &json);

    void initWithJSONData(const QJsonObject &json) override;

    std::optional<QString> filename() const override { return _filename; }
    std::optional<QString> fileHash() const override { return _fileHash; }
    // Also decides isImage(): an attachment with only an imageURL does not count as an image.
    std::optional<QString> thumbnailURL() const override { return _thumbnailURL; }
    std::optional<QString> imageURL() const override { return _imageURL; }

private:
    std::optional<QString> _filename;
    std::optional<QString> _fileHash;
    std::optional<QString> _thumbnailURL;
    std::optional<QString> _imageURL;
};
