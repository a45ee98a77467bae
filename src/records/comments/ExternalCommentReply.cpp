/*
 * Derives a reply's row key from the first identifier it has, in a fixed order.
 */
#include "ExternalCommentReply.h"

#include <QHash>

QString ExternalCommentReply::stableId() const
{
    // The prefixes keep equal ids apart: site id 42 gives "site-42", a platform id "42" gives
    // "yt-42".
    if (id)
        return QStringLiteral("site-") + QString::number(*id);
    if (ytCommentId)
        return QStringLiteral("yt-") + *ytCommentId;
    if (fbCommentId)
        return QStringLiteral("fb-") + *fbCommentId;
    return QStringLiteral("reply-") + QString::number(qint64(qHash(body)));
}
