#pragma once
// fork() for tests whose child runs more than system calls.
#include <sys/types.h>
#include <unistd.h>

#if __has_include(<QThreadPool>)
#include <QThreadPool>
#endif

// A child forked while another thread of the test program holds a lock (the sanitizer's
// allocator's above all) waits for it forever, its parent with it. The threads Qt's pool keeps
// after an image drawn in parts end on their own when idle, at any moment: they are ended
// first, so that the child is forked while only the test's own threads run.
inline pid_t ForkerSansFilsDeQt() {
#if __has_include(<QThreadPool>)
    QThreadPool::globalInstance()->waitForDone();
#endif
    return fork();
}
