#include "FanPhoto.h"

#include <QHash>

namespace {

// Absent and present values hash apart, so an absent caption differs from an empty one.
template <typename T> size_t hashOptional(const std::optional<T> &v, size_t seed)
{
    return v ? qHash(*v, qHash(true, seed)) : qHash(false, seed);
}

} // namespace

size_t qHash(const FanPhoto &p, size_t seed)
{
    seed = qHash(p.id, seed);
    seed = qHash(p.uid, seed);
    seed = hashOptional(p.displayName, seed);
    seed = hashOptional(p.photoUrl, seed);
    seed = hashOptional(p.caption, seed);
    seed = hashOptional(p.thumbUrl, seed);
    seed = hashOptional(p.origUrl, seed);
    seed = hashOptional(p.origWidth, seed);
    seed = hashOptional(p.origHeight, seed);
    seed = hashOptional(p.uploadedAt, seed);
    seed = hashOptional(p.viewCount, seed);
    return hashOptional(p.handle, seed);
}
