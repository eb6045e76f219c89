// Writes the bytes of VELMO_FRONTEND_URL, as compiled in, to standard output.
#include <cstdio>

#include "context/frontend_url.h"

int main() {
    static constexpr char kText[] = VELMO_FRONTEND_URL;
    const std::size_t length = sizeof kText - 1;
    return std::fwrite(kText, 1, length, stdout) == length ? 0 : 1;
}
