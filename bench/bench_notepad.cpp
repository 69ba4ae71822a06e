// The notepad's text box on a 20 MiB file of Russian and Latin lines in code page
// 1251 with CR LF breaks: open to painted, a typed character, caret moves, search,
// Ctrl+A, copy and paste of the whole text, save, peak memory, and an empty box's window.
// Then files of one long line (5 MB and 20 MB): the processor time the open document
// takes while the user does nothing, and a typed character to painted
// (--long-lines: these alone).
//
//   xvfb-run -s "-screen 0 1280x1024x24" ./build/bench/bench_notepad   (a real paint,
//                                                   and X11's primary selection)
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_notepad
// The memory of the program alone, without the text the benchmark makes:
//   ./build/bench/bench_notepad --write /tmp/big.txt
//   /usr/bin/time -v ./build/bench/bench_notepad --file /tmp/big.txt --load-only
#include "notepad/CodePage.h"
#include "notepad/EditCommands.h"
#include "notepad/FindRule.h"
#include "notepad/TextBox.h"
#include "platform/Units.h"

#include "PaintCounter.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <ctime>

using namespace notepad;

namespace {

// The text: lines of 1 to 16 words, Russian and Latin mixed, CR LF after each.
QByteArray makeText(qint64 size)
{
    static const char *const words[] = {
        "Привет", "мир", "записная", "книжка", "текст", "строка", "файл", "окно", "сохранить", "открыть",
        "Блокнот", "документ", "кодовая", "страница", "поиск", "замена", "the", "quick", "brown", "fox",
        "jumps", "over", "lazy", "dog", "notepad", "window", "line", "break", "code", "page", "2024,",
        "Ёлка", "щука", "ЭХО", "Ж-ж-ж", "(скобки)", "«кавычки»", "№12", "100%", "e-mail:", "a@b.ru"};
    QRandomGenerator random(20240);
    QString text;
    text.reserve(size + 200);
    while (text.size() < size) {
        const int count = 1 + int(random.bounded(16));
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += QLatin1Char(' ');
            text += QString::fromUtf8(words[random.bounded(int(std::size(words)))]);
        }
        text += QStringLiteral("\r\n");
    }
    text.truncate(size);
    QByteArray bytes;
    qsizetype bad = -1;
    CodePage::forName(QStringLiteral("windows-1251"))->encode(text, &bytes, &bad);
    return bytes;
}

// A figure of /proc/self/status in kB: "VmHWM:" the peak, "VmRSS:" the present.
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
qint64 peakRssKb()
{
    return statusKb("VmHWM:");
}
qint64 rssKb()
{
    return statusKb("VmRSS:");
}

// The process's CPU time: on a busy machine the wall clock also counts the time spent
// waiting for a processor.
double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Wall and CPU time since construction or restart().
struct Stopwatch {
    QElapsedTimer wall;
    double cpu0 = 0;
    Stopwatch() { restart(); }
    void restart()
    {
        wall.start();
        cpu0 = cpuMs();
    }
    double wallMs() const { return double(wall.nsecsElapsed()) / 1e6; }
    double cpuMsSince() const { return cpuMs() - cpu0; }
};

// A document window stand-in: the box filling a shown window.
struct Window {
    QWidget window;
    TextBox *box;
    PaintCounter counter;

    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        box = new TextBox(&window);
        // The document's font, as its window gives it.
        box->setFont(platform::designFont(9.75, true));
        layout->addWidget(box);
        box->viewport()->installEventFilter(&counter);
        window.resize(900, 700);
    }
    // Shows the window, then reads the file into the box (false when it cannot).
    bool showAndLoad(const QString &file, Stopwatch *t)
    {
        window.show();
        waitForPaint();
        t->restart();
        QString error;
        if (box->loadFile(file, &error))
            return true;
        std::printf("%s\n", qPrintable(error));
        return false;
    }
    // Runs the event loop until the box has painted once more.
    void waitForPaint()
    {
        const int before = counter.paints;
        QElapsedTimer t;
        t.start();
        while (counter.paints == before && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Runs the event loop for a while.
    void runFor(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Waits in the event loop, as the program does while the user does nothing.
    void idleFor(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Runs the event loop until a progressive load is whole.
    void waitForLoad()
    {
        QElapsedTimer t;
        t.start();
        while (box->isLoading() && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

void report(const char *what, const Stopwatch &t, const char *target, int times = 1)
{
    std::printf("%-48s wall %8.3f ms  cpu %8.3f ms   (target %s)\n", what, t.wallMs() / times, t.cpuMsSince() / times,
                target);
    std::fflush(stdout);
}

// The search over the document's copy of its characters: F3 that finds the next
// occurrence near the caret, and searches that scan the whole text and find nothing,
// down and up, beside a plain case-folding scan of the same characters for scale.
qint64 measureSearch(Window &w)
{
    qint64 sum = 0;
    FindState state{QStringLiteral("ЩУКА"), 1, -1, false};
    w.box->setSelStart(w.box->textLength() / 2);
    const int finds = 50;
    Stopwatch t;
    for (int i = 0; i < finds; ++i) {
        if (const auto found = FindRule::next(state, w.box->characters(), w.box->selStart())) {
            w.box->setSelStart(*found);
            w.box->setSelLength(state.findText.size());
        }
    }
    report("F3: next occurrence near the caret", t, "<= 5 ms", finds);

    const int runs = 5;
    state = FindState{QStringLiteral("нет такого слова"), 1, -1, true};
    t.restart();
    for (int i = 0; i < runs; ++i) {
        state.firstFind = true;
        sum += FindRule::next(state, w.box->characters(), 0).value_or(0);
    }
    report("search of the whole text down, nothing found", t, "<= 50 ms", runs);
    state = FindState{QStringLiteral("нет такого слова"), 0, -1, true};
    t.restart();
    for (int i = 0; i < runs; ++i) {
        state.firstFind = true;
        sum += FindRule::next(state, w.box->characters(), w.box->textLength()).value_or(0);
    }
    report("search of the whole text up, nothing found", t, "<= 50 ms", runs);

    const TextCopy &text = w.box->characters();
    t.restart();
    for (int i = 0; i < text.pieceCount(); ++i)
        sum += text.piece(i).indexOf(QStringLiteral("нет такого слова"), 0, Qt::CaseInsensitive);
    report("  (case-folding scan of the same characters)", t, "-");
    std::printf("  peak RSS with the file open and searched %lld MB (target <= 250 MB)\n", peakRssKb() / 1024);
    return sum;
}

// Ctrl+A in the document until painted, against "Выделить &Всё"; what it costs in
// memory; and the primary selection (X11) read as another program would.
void selectAllMeasures(Window &w)
{
    w.box->setFocus();
    w.box->setSelStart(0);
    w.waitForPaint();
    const qint64 rssBefore = rssKb();
    Stopwatch t;
    QTest::keySequence(w.box, QKeySequence::SelectAll);
    w.waitForPaint();
    report("Ctrl+A in the document, painted", t, "<= 50 ms, no copy of the text");
    std::printf("  memory it took: %lld MB; selected %lld characters\n", (rssKb() - rssBefore) / 1024,
                w.box->selLength());
    if (QGuiApplication::clipboard()->supportsSelection()) {
        t.restart();
        const qsizetype size = QGuiApplication::clipboard()->text(QClipboard::Selection).size();
        report("  primary selection read when asked", t, "-");
        std::printf("  primary selection: %lld characters\n", qint64(size));
    } else {
        std::printf("  (no primary selection on this platform)\n");
    }
    w.box->setSelStart(0);
    w.waitForPaint();
    t.restart();
    edit::selectAll(w.box);
    w.waitForPaint();
    report("\"Выделить &Всё\", painted", t, "-");
}

// Copy of the whole text, then the paste over it: until the first paint, until whole.
void pasteMeasures(Window &w)
{
    edit::selectAll(w.box);
    Stopwatch t;
    QApplication::clipboard()->setText(w.box->selText());
    report("copy of the whole text", t, "<= 1000 ms");
    const QString text = QApplication::clipboard()->text();
    const int paintsBefore = w.counter.paints;
    t.restart();
    w.box->replaceSelection(text);
    report("paste of the whole text over it: returned", t, "-");
    w.waitForPaint();
    report("  to the first paint", t, "-");
    w.waitForLoad();
    report("  to the whole text in the box", t, "<= 1000 ms, the window painting");
    std::printf("  paints while pasting %d, lines %d, text length %lld (was %lld), undo steps %d\n",
                w.counter.paints - paintsBefore, w.box->lineCount(), w.box->textLength(), qint64(text.size()),
                w.box->document()->availableUndoSteps());
    w.waitForPaint();
}

// A file of one line of `bytes` characters: the processor time the open document
// takes in a second of idling (the caret blinking), and a typed character in the
// middle of the line until painted.
void longLineMeasures(const QTemporaryDir &dir, qint64 bytes)
{
    const QString file = dir.filePath(QStringLiteral("line.txt"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray(bytes, 'y')) != bytes)
            return;
    }
    const QByteArray size = QByteArray::number(double(bytes) / 1e6) + " MB line";
    Window w;
    Stopwatch t;
    if (!w.showAndLoad(file, &t))
        return;
    w.waitForLoad();
    w.box->setFocus();
    w.window.activateWindow();
    w.waitForPaint();
    report(("open to the whole " + size + " editable").constData(), t, "-");
    w.idleFor(1000);

    const int seconds = 3;
    t.restart();
    const int paints = w.counter.paints;
    w.idleFor(seconds * 1000);
    // Per second of the wall clock: a blink that takes seconds holds the loop past its time.
    std::printf("%-48s cpu %8.1f ms per s  (target 0; %d paints in %.1f s)\n", ("idle, " + size + " open").constData(),
                t.cpuMsSince() * 1000 / t.wallMs(), w.counter.paints - paints, t.wallMs() / 1000);
    std::fflush(stdout);

    w.box->setSelStart(w.box->textLength() / 2);
    w.waitForPaint();
    const int keys = 5;
    double worst = 0;
    Stopwatch all;
    for (int i = 0; i < keys; ++i) {
        Stopwatch one;
        QTest::keyClick(w.box, Qt::Key_Y);
        w.waitForPaint();
        worst = qMax(worst, one.wallMs());
    }
    report(("typed character to painted, " + size + " (mean)").constData(), all, "<= 100 ms", keys);
    std::printf("%-48s wall %8.1f ms\n", ("typed character to painted, " + size + " (worst)").constData(), worst);
    std::printf("  RSS with the line open %lld MB\n", rssKb() / 1024);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // --at-once: complete the load inside the open, for comparison; --load-only: stop
    // after the load (for counting instructions with "perf stat").
    const bool atOnce = QCoreApplication::arguments().contains(QStringLiteral("--at-once"));
    const bool loadOnly = QCoreApplication::arguments().contains(QStringLiteral("--load-only"));
    // --mib N: the size of the text (20 unless given).
    const QStringList args = QCoreApplication::arguments();
    const qsizetype mibAt = args.indexOf(QStringLiteral("--mib"));
    const qint64 mib = mibAt > 0 && mibAt + 1 < args.size() ? args.at(mibAt + 1).toLongLong() : 20;
    // --write PATH: writes the text to PATH and ends; --file PATH: opens that file.
    const qsizetype writeAt = args.indexOf(QStringLiteral("--write"));
    const qsizetype fileAt = args.indexOf(QStringLiteral("--file"));
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    if (args.contains(QStringLiteral("--long-lines"))) {
        std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
        for (const qint64 bytes : {qint64(5'000'000), qint64(20'000'000)})
            longLineMeasures(dir, bytes);
        return 0;
    }
    QString file = dir.filePath(QStringLiteral("big.txt"));
    if (writeAt > 0 && writeAt + 1 < args.size())
        file = args.at(writeAt + 1);
    if (fileAt > 0 && fileAt + 1 < args.size()) {
        file = args.at(fileAt + 1);
    } else {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(makeText(mib << 20)) < 0)
            return 1;
        if (writeAt > 0)
            return 0;
    }
    std::printf("platform %s, file %lld bytes%s\n", qPrintable(QGuiApplication::platformName()),
                QFileInfo(file).size(), atOnce ? ", loaded at once" : "");

    for (const char *which : {"first empty box window shown and painted", "another empty box window"}) {
        Stopwatch t;
        Window empty;
        empty.window.show();
        empty.waitForPaint();
        report(which, t, "<= 50 ms");
    }

    Window w;
    Stopwatch t;
    if (!w.showAndLoad(file, &t))
        return 1;
    QString error;
    if (atOnce)
        w.box->finishLoading();
    report("loadFile returned", t, "-");
    w.waitForPaint();
    report("open to first screen painted", t, "<= 1200 ms, aim 600");
    const int paintsBefore = w.counter.paints;
    w.waitForLoad();
    report("open to the whole text editable", t, "<= 1200 ms on a quiet machine");
    std::printf("  paints while loading %d, lines %d, text length %lld\n", w.counter.paints - paintsBefore,
                w.box->lineCount(), w.box->textLength());
    // The end of a load repaints only when the view shows new lines: give it a moment.
    w.runFor(200);
    std::printf("peak RSS after the open %lld MB (target <= 250 MB; with --file the program's alone)\n",
                peakRssKb() / 1024);
    if (loadOnly)
        return 0;

    // A typed character in the middle of the text, until painted.
    w.box->setFocus();
    w.box->setSelStart(w.box->textLength() / 2);
    w.waitForPaint();
    double worst = 0;
    Stopwatch all;
    const int keys = 20;
    for (int i = 0; i < keys; ++i) {
        Stopwatch one;
        QTest::keyClick(w.box, i % 5 == 4 ? Qt::Key_Return : Qt::Key_Y);
        w.waitForPaint();
        worst = qMax(worst, one.wallMs());
    }
    report("typed character to painted (mean)", all, "<= 16 ms", keys);
    std::printf("%-48s wall %8.1f ms\n", "typed character to painted (worst)", worst);

    // Caret moves by program position, and the conversions back.
    QRandomGenerator random(7);
    const int moves = 2000;
    qint64 sum = 0;
    t.restart();
    for (int i = 0; i < moves; ++i) {
        w.box->setSelStart(qint64(random.bounded(quint64(w.box->textLength()))));
        w.box->setSelLength(5);
        sum += w.box->selStart() + w.box->selLength();
    }
    report("caret moved anywhere, view scrolled to it", t, "-", moves);
    t.restart();
    for (int i = 0; i < moves; ++i) {
        const qint64 pos = qint64(random.bounded(quint64(w.box->textLength())));
        sum += w.box->lineStart(w.box->lineAt(pos));
    }
    report("position to line and line start", t, "-", moves);

    sum += measureSearch(w);

    // Select all, copy and paste of the whole text.
    selectAllMeasures(w);
    pasteMeasures(w);

    t.restart();
    if (!w.box->saveFile(dir.filePath(QStringLiteral("saved.txt")), &error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    report("save", t, "<= 300 ms");
    std::printf("peak RSS at the end %lld MB (the benchmark's own text, clipboard copies and the paste's undo "
                "included)%s\n",
                peakRssKb() / 1024, sum < 0 ? " " : "");
    for (const qint64 bytes : {qint64(5'000'000), qint64(20'000'000)})
        longLineMeasures(dir, bytes);
    return 0;
}
