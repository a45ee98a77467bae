/*
 * Supplies the parts of page decoding that do not depend on the item type: the ordered key list
 * and the error for a reply where no key gave a list.
 */
#include "PaginatedResponse.h"

namespace PaginatedList {

const QStringList &collectionKeys()
{
    // Order decides: a reply with both "videos" and "comments" gives the videos if they decode.
    static const QStringList keys{
        QStringLiteral("videos"),        QStringLiteral("topics"),   QStringLiteral("photos"),
        QStringLiteral("messages"),      QStringLiteral("comments"), QStringLiteral("notifications"),
        QStringLiteral("conversations"), QStringLiteral("bands"),    QStringLiteral("guests"),
        QStringLiteral("items"),
    };
    return keys;
}

void throwNoCollectionKey(const CodingPath &path)
{
    // The message is joined from the same list, so a key added there is named here too.
    throw DecodingError::dataCorrupted(path,
                                       QStringLiteral("No known collection key found. Expected one of: ") +
                                           collectionKeys().join(QStringLiteral(", ")));
}

} // namespace PaginatedList
