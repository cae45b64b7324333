// Preloaded into a program under test (LD_PRELOAD; see failing_fsync.h): every
// fsync and fdatasync fails with EIO, as on a failing device or a full one
// that reports it only when the data is flushed. Writes themselves succeed.

#include <cerrno>

extern "C" int fsync(int)
{
    errno = EIO;
    return -1;
}

extern "C" int fdatasync(int)
{
    errno = EIO;
    return -1;
}
