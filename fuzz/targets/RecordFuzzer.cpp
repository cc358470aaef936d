// One record kind (FUZZED_RECORD) built from every JSON object of an answer: the input may be a
// single record or a whole answer as the service sends it, so the test fixtures are the seeds.
// A malformed record must end in a parse error naming the key, never in a crash.
#include FUZZED_RECORD_HEADER
#include "Entities/IListEntity.h"
#include "Json/JsonParseError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <type_traits>

namespace {
// The texts a list row shows, computed from the record on demand.
template <typename Record> void readRow(const Record &record) {
    if constexpr (std::is_base_of_v<IListEntity, Record>) {
        (void)record.mainText();
        (void)record.subText();
        (void)record.mainTime();
        (void)record.thumbnailText();
        (void)record.badgeString();
    }
}

void build(const QJsonObject &object) {
    try {
        readRow(FUZZED_RECORD(object));
    } catch (const JsonParseError &) {
    }
}

// Every object anywhere in the value, depth first, bounded so that a deeply nested input tests
// the record and not the stack of this walk.
void visit(const QJsonValue &value, int depth) {
    if (depth > 64)
        return;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        build(object);
        for (const QJsonValue &member : object)
            visit(member, depth + 1);
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            visit(element, depth + 1);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (document.isObject())
        visit(document.object(), 0);
    else if (document.isArray())
        visit(document.array(), 0);
    return 0;
}
