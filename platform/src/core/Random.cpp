/*
 * Reads random bits from the kernel, retrying after a signal, and writes the caller's value only
 * when all bytes arrived.
 */
#include "platform/random.h"

#include <sys/random.h>

#include <cerrno>

int rand_s(unsigned int* value)
{
    if (value == nullptr) {
        return EINVAL;
    }
    unsigned int bits = 0;
    ssize_t got;
    do {
        got = getrandom(&bits, sizeof bits, 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof bits)) {
        return got < 0 ? errno : EIO;
    }
    *value = bits;
    return 0;
}
