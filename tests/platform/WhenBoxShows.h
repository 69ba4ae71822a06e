#pragma once
// Answers a modal box of the real kind from a test, once it is up.
#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace boxes {

// Runs `answer` on the modal box once it is up; the poll stops then (or when deleted).
template <class Box, class F> QPointer<QTimer> whenBoxShows(F answer)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto *box = qobject_cast<Box *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(box);
        }
    });
    poll->start();
    return poll;
}

} // namespace boxes
