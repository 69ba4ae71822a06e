#pragma once
// A safety net for tests of calls that must never block: should the test thread still
// be stuck after a few seconds (the fault under test is back), the guard frees it, so
// the test fails instead of hanging. Freeing is the caller's: a lambda run on the
// guard's thread (open the pipe's other end, write a byte, ...), again and again
// until the test says it is over.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>

#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

namespace blockguard {

class Guard
{
public:
    explicit Guard(std::function<void()> release, int seconds = 5)
        : m_thread([this, release = std::move(release), seconds] {
            QMutexLocker lock(&m_mutex);
            int wait = seconds * 1000;
            // Once it has fired it frees every later wait too, until the test is over.
            while (!m_done && !m_wake.wait(&m_mutex, QDeadlineTimer(wait))) {
                m_fired = true;
                lock.unlock();
                release();
                lock.relock();
                wait = 100;
            }
        })
    {
    }
    ~Guard() { stop(); }
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

    // The guarded call is over; true when the guard had to free it.
    bool stop()
    {
        {
            QMutexLocker lock(&m_mutex);
            m_done = true;
            m_wake.wakeAll();
        }
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};

// Frees a reader stuck opening or reading the named pipe: opens its writing end and
// closes it again, which ends the reader's wait with an end of file.
inline std::function<void()> unblockFifo(const QByteArray &path)
{
    return [path] {
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    };
}

} // namespace blockguard
