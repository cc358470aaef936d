// The download cache names a file after its URL: whatever the URL, the name is 32 hexadecimal
// digits, optionally followed by a dot and a short extension of lower-case letters and digits, so
// it stays one plain file name inside the cache directory.
#include "Files/FileManager.h"

#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QRegularExpression plainName(QStringLiteral("^[0-9a-f]{32}(\\.[a-z0-9]{1,16})?$"));
    const QString url = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!plainName.match(FileManager::_getLocalFilename(FileManager::completeUrl(url))).hasMatch())
        std::abort();
    return 0;
}
