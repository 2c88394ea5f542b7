/*
 * Reports the loss with one bare write(2), using no stdio buffer and no allocation, then leaves
 * through _exit.
 */
#include "platform/posix/lost_x_server.h"

#include <unistd.h>

namespace tavro {

void EndForLostXServer() {
    static const char kLine[] = "tavro: the connection to the X server was lost\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    ::_exit(1);
}

}  // namespace tavro
