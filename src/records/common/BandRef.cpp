/*
 * Hashes the same two fields that equality compares, so equal refs hash alike.
 */
#include "BandRef.h"

size_t qHash(const BandRef &ref, size_t seed)
{
    return qHashMulti(seed, ref.slug, ref.name);
}
