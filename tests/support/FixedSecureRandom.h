#pragma once

#include "SecureRandom.h"

// Predictable "random" bytes for tests: 0, 1, 2, … from `first`, wrapping at 256; or a failure.
class FixedSecureRandom : public SecureRandom
{
public:
    explicit FixedSecureRandom(int first = 0) : m_next(first) {}

    QByteArray bytes(int count) override
    {
        if (failing)
            throw SecureRandomError();
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out.append(char(quint8(m_next++)));
        return out;
    }

    bool failing = false;

private:
    int m_next;
};
