// Member-written text through the markup parser: it must end, and no placeholder of its own may
// reach what is drawn.
#include "MarkupParser.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Inlines hold further inlines, so the check calls itself on the content and reaches text at every
// depth, one call deep for each level of nesting.
void checkInlines(const QList<MarkupInline> &inlines)
{
    for (const MarkupInline &i : inlines) {
        for (const QString *text : {&i.text, &i.url, &i.display, &i.handle}) {
            if (text->contains(QChar(0)))
                std::abort();
        }
        checkInlines(i.content);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The size is passed on, so zero bytes in the input survive as null characters, and the checks
    // below also cover those the member typed.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const MarkupBlock &block : MarkupParser::parse(text)) {
        checkInlines(block.inlines);
        // Code and table cells are held outside the inlines, so they need checks of their own.
        if (block.code.contains(QChar(0)))
            std::abort();
        for (const QString &cell : block.headers) {
            if (cell.contains(QChar(0)))
                std::abort();
        }
        for (const QStringList &row : block.rows) {
            for (const QString &cell : row) {
                if (cell.contains(QChar(0)))
                    std::abort();
            }
        }
    }
    return 0;
}
