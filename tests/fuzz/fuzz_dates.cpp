// Timestamps as the site writes them, and anything else: a date is valid when one is given.
#include "DateRules.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const auto &date : {DateRules::parse(text), DateRules::parseIsoWithFraction(text),
                             DateRules::parseIso(text), DateRules::parseUtcPlain(text)}) {
        if (date && !date->isValid())
            std::abort();
    }
    return 0;
}
