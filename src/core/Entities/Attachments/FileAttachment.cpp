#include "Entities/Attachments/FileAttachment.h"

#include "Json/JsonReader.h"

FileAttachment::FileAttachment(const QJsonObject &json) {
    FileAttachment::initWithJSONData(json);
}

void FileAttachment::initWithJSONData(const QJsonObject &json) {
    const JsonReader reader(json);
    _filename = reader.optionalText(QStringLiteral("filename"));
    _fileHash = reader.optionalText(QStringLiteral("fileHash"));
    _thumbnailURL = reader.optionalText(QStringLiteral("thumbnailURL"));
    _imageURL = reader.optionalText(QStringLiteral("imageURL"));
    // Not kept, but a value of another type means the attachment is not what we expect.
    reader.optionalInteger(QStringLiteral("fileType"));
    reader.optionalText(QStringLiteral("title"));
    reader.optionalText(QStringLiteral("description"));
}
