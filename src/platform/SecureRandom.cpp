/*
 * Fills a buffer from getrandom, looping until it is full, and throws on a failure other than an
 * interrupted call.
 */
#include "SecureRandom.h"

#include <cerrno>
#include <sys/random.h>

namespace {

class SystemSecureRandom : public SecureRandom
{
public:
    QByteArray bytes(int count) override
    {
        QByteArray out(count, Qt::Uninitialized);
        qsizetype filled = 0;
        while (filled < count) {
            // One call may deliver less than asked: with 300 wanted and 256 delivered, the next
            // pass asks for 44 at offset 256.
            const ssize_t n = getrandom(out.data() + filled, size_t(count - filled), 0);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw SecureRandomError();
            }
            filled += n;
        }
        return out;
    }
};

} // namespace

SecureRandom *SecureRandom::system()
{
    static SystemSecureRandom instance;
    return &instance;
}
