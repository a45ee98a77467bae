// A reply body through the strict reader, decoded as every record of the site (by its field
// table or its own reading), alone and as a list: a body that does not fit fails with a
// decoding error and nothing else.
#include "DecodingError.h"
#include "JsonFields.h"
#include "JsonReader.h"
#include "RecordTypes.h"

#include <cstdint>

namespace {

template <typename T> void decodeAs(JsonValueRef value)
{
    if constexpr (JsonRecord<T> || JsonTableRecord<T>) {
        try {
            (void)JsonCodec<T>::decode(value, JsonPath());
        } catch (const DecodingError &) {
        }
        try {
            (void)JsonCodec<QList<T>>::decode(value, JsonPath());
        } catch (const DecodingError &) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QJsonArray document;
    try {
        document = parseJsonBodyAsList(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const DecodingError &) {
        return 0;
    }
    // A reference into the document, as the reader decodes replies.
    const JsonValueRef value = *document.constBegin();
#define VELMORA_RECORD(T) decodeAs<T>(value);
    VELMORA_RECORDS
#undef VELMORA_RECORD
    return 0;
}
