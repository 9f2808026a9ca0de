/* The floor of a batch check: what reading the forms costs at the least. Each file named is
 * opened, read with one call into a buffer that holds any saved form, closed, and scanned for
 * the carriage returns that end its lines; the count of them all is printed at the end. Built
 * static, as bxq-check is, so that neither pays for loading shared libraries.
 *
 *   bxq_floor FILE...
 */

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

/* Larger than any form of 900 lines of realistic fields. */
static char buffer[1 << 20];

int main(int argc, char** argv) {
  unsigned long returns = 0;
  for (int i = 1; i < argc; ++i) {
    int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      perror(argv[i]);
      return 2;
    }
    ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    if (got < 0) {
      perror(argv[i]);
      return 2;
    }
    for (const char* at = buffer; (at = memchr(at, '\r', (size_t)(buffer + got - at))) != NULL; ++at) ++returns;
  }
  printf("%lu\n", returns);
  return 0;
}
