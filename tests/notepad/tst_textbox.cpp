// The text box of a notepad document: files read and saved byte for byte, positions
// that count CR LF as two characters, the kind of new line breaks, and saves that fail
// without touching the old file.
#include "notepad/CodePage.h"
#include "notepad/DocumentFile.h"
#include "notepad/EditCommands.h"
#include "notepad/TextBox.h"
#include "platform/Settings.h"
#include "tests/BlockGuard.h"

#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QPainter>
#include <QPicture>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextBlock>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace notepad;
using namespace Qt::StringLiterals;

namespace {

// Lines of 0 to 120 characters, Russian and Latin, with breaks of the given kinds
// in turn, until the text has `size` bytes.
QByteArray lines(qsizetype size, const QList<QByteArray> &breaks, quint32 seed)
{
    // A fixed seed gives the same text on every run, so a failing data row can be repeated; each
    // row passes its own seed to get different text.
    QRandomGenerator random(seed);
    QByteArray text;
    int line = 0;
    // The loop stops only once the text reaches `size`, so the result can run past it by up to one
    // line of 120 characters plus its break. For any positive `size` the text ends with a break. A
    // length of 0 makes an empty line, that is, two breaks in a row.
    while (text.size() < size) {
        const int length = int(random.bounded(121));
        for (int i = 0; i < length; ++i)
            text.append(i % 7 == 3 ? ' ' : char(random.bounded(2) ? 'a' + random.bounded(26) : 0xE0 + random.bounded(32)));
        text.append(breaks.at(line++ % breaks.size()));
    }
    return text;
}

QByteArray allBytes()
{
    // Holds the 256 byte values once each and in order, so the index of a byte equals its value.
    // That lets tests look up a byte's character by its value.
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

// A box painted by the editor's own paint alone, to compare with.
class EditorPaintedBox : public TextBox
{
protected:
    // Calls the base editor's paint directly and skips TextBox's own override. Its image or
    // recorded picture is therefore the reference that TextBox's drawing must match or undercut.
    void paintEvent(QPaintEvent *event) override { QPlainTextEdit::paintEvent(event); }
};

// A long line of words, Russian and Latin.
QString longLine(int length)
{
    QString line;
    // Appends words until the line is at least `length` long. Every third word (i = 0, 3, 6 ...)
    // is Latin and carries its index, so the text does not repeat exactly.
    for (int i = 0; line.size() < length; ++i)
        line += (i % 3 ? QStringLiteral("слово ") : QStringLiteral("word%1 ").arg(i));
    // Cuts the last word so the line is exactly `length` characters; it may end in the middle of a
    // word.
    line.truncate(length);
    return line;
}

// A box whose offer of its selection the tests can take as the editor does.
class OfferingBox : public TextBox
{
public:
    using TextBox::createMimeDataFromSelection;
};

} // namespace

// Each test slot runs with a fresh temporary folder and with the code page setting removed, both
// done by init(). Helpers write input files into that folder and save boxes to "out.txt" there.
class TestTextBox : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // The path names an entry in the current test's temporary folder; the entry need not exist.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        // An empty path is returned when the file can't be opened or the write comes back short. A
        // later loadFile on that path then fails, rather than reading partial bytes.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return f.fileName();
    }
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        // A read failure gives a marker that no expected byte string in these tests equals, so the
        // comparison fails instead of matching an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static void setCodePage(const QString &name)
    {
        QSettings ini(platform::settings::iniPath(), QSettings::IniFormat);
        // An empty name removes the key, so the box falls back to its default code page.
        // codePageSetting shows that default to be windows-1251.
        if (name.isEmpty())
            ini.remove(QStringLiteral("Notepad/CodePage"));
        else
            ini.setValue(QStringLiteral("Notepad/CodePage"), name);
    }
    // A box holding the file with these bytes.
    std::unique_ptr<TextBox> open(const QByteArray &bytes)
    {
        // A load failure is only printed, not failed on, and the box is returned anyway. The
        // test's own checks of lines and saved bytes then show the failure. Every call writes over
        // the same "in.txt", so a second open in one test replaces the first file on disk.
        auto box = std::make_unique<TextBox>();
        QString error;
        if (!box->loadFile(write(QStringLiteral("in.txt"), bytes), &error))
            qWarning() << error;
        return box;
    }
    // The text as the box's lines and their breaks tell it.
    static QString wholeText(const TextBox &box)
    {
        QString text;
        // Each line's text is followed by its own break; the last line's break is empty (see
        // positions). The result therefore spells the text in the box's characters, with CR LF as
        // two characters, for comparison with characters().
        for (int i = 0; i < box.lineCount(); ++i)
            text += box.lineText(i) + box.lineBreak(i);
        return text;
    }
    // One step of the user's on the box (see everyStepUndoesAndRedoesAlone).
    static void step(TextBox *box, const QString &step)
    {
        // Splits a step such as "paste@1-20:Z" into what = "paste", where = "1-20" and text = "Z".
        // The text is everything after the first colon. For "type@0:q" the where part is just "0",
        // a caret.
        const QString what = step.section(u'@', 0, 0);
        const QString where = step.section(u'@', 1).section(u':', 0, 0);
        const QString text = step.section(u':', 1);
        const qint64 from = where.section(u'-', 0, 0).toLongLong();
        box->setSelStart(from);
        // A "from-to" selection becomes a length of to − from. For "1-20" that is 19 characters
        // from position 1. Without a dash the selection stays empty, a caret at `from`.
        if (where.contains(u'-'))
            box->setSelLength(where.section(u'-', 1).toLongLong() - from);
        // The clipboard is filled before any key is pressed, so the Ctrl+V further down pastes
        // this step's text.
        if (what == u"paste")
            QGuiApplication::clipboard()->setText(text);
        if (what == u"backspace")
            QTest::keyClick(box, Qt::Key_Backspace);
        else if (what == u"delete")
            QTest::keyClick(box, Qt::Key_Delete);
        else if (what == u"deleteCommand")
            edit::deleteIn(box);
        else if (what == u"enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (what == u"type")
            QTest::keyClicks(box, text);
        else if (what == u"cut")
            QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        else if (what == u"paste")
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        else
            QFAIL(qPrintable(u"no such step: "_s + step));
    }
    QByteArray saved(const TextBox &box)
    {
        QString error;
        const QString out = path(QStringLiteral("out.txt"));
        // A failed save gives a marker holding the error text, so a comparison with the expected
        // bytes shows why the save failed.
        if (!box.saveFile(out, &error))
            return "<failed: " + error.toUtf8() + ">";
        return read(out);
    }

private slots:
    void initTestCase()
    {
        // In test mode QStandardPaths points its standard locations at test-only folders.
        QStandardPaths::setTestModeEnabled(true);
    }
    void init()
    {
        // Replacing the pointer deletes the previous test's folder and everything in it, so no
        // file carries over from one test to the next.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Each test starts from the default code page, whatever an earlier test set.
        setCodePage({});
    }
    void cleanupTestCase()
    {
        // Clears the key left by the last test so the setting does not outlive the run.
        setCodePage({});
    }

    void codePageSetting()
    {
        // With no key in the settings, the default comes back.
        QCOMPARE(codePage(), QStringLiteral("windows-1251"));
        setCodePage(QStringLiteral("KOI8-R"));
        QCOMPARE(codePage(), QStringLiteral("KOI8-R"));

        // A settings file that is a named pipe is passed over at once.
        const QString ini = platform::settings::iniPath();
        const QByteArray native = QFile::encodeName(ini);
        QVERIFY(QFile::remove(ini));
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        // The guard gets a way to unblock the pipe in case codePage() waits on it.
        blockguard::Guard guard(blockguard::unblockFifo(native));
        const QString name = codePage();
        // The check fails when stop() reports true, which the message reads as codePage() having
        // waited on the pipe.
        QVERIFY2(!guard.stop(), "the code page setting waited on the pipe");
        // The pipe is removed before the value is compared. A failing QCOMPARE returns at once and
        // would otherwise leave the pipe for the next test's init().
        QVERIFY(QFile::remove(ini));
        // The KOI8-R set above is lost with the file, so the default comes back.
        QCOMPARE(name, QStringLiteral("windows-1251"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        // An empty list of lines skips the line checks; the rows of every byte value only check
        // the saved bytes.
        QTest::addColumn<QStringList>("lines");
        const QString cp1251 = QStringLiteral("windows-1251");
        // An empty file is still one empty line.
        QTest::newRow("empty file") << cp1251 << QByteArray() << QStringList {QString()};
        // A break at the very end leaves an empty last line, so two breaks give three lines.
        QTest::newRow("CR LF") << cp1251 << QByteArray("one\r\ntwo\r\n") << QStringList {"one", "two", ""};
        QTest::newRow("LF only") << cp1251 << QByteArray("one\ntwo\n") << QStringList {"one", "two", ""};
        QTest::newRow("CR only") << cp1251 << QByteArray("one\rtwo\r") << QStringList {"one", "two", ""};
        // Read as a\r\n, b\n, c\r, d\n, \r, \r\n, \n, \r, e: each break ends one line, including
        // the four empty ones between breaks, which gives nine lines.
        QTest::newRow("mixed") << cp1251 << QByteArray("a\r\nb\nc\rd\n\r\r\n\n\re") << QStringList {"a", "b", "c", "d", "", "", "", "", "e"};
        QTest::newRow("no line end at the end") << cp1251 << QByteArray("one\r\ntwo") << QStringList {"one", "two"};
        QTest::newRow("only breaks") << cp1251 << QByteArray("\r\n\r\n") << QStringList {"", "", ""};
        // LF followed by CR is two breaks with an empty line between them; only CR followed by LF
        // makes a single break.
        QTest::newRow("LF CR is two breaks") << cp1251 << QByteArray("a\n\rb") << QStringList {"a", "", "b"};
        QTest::newRow("ends with a lone CR") << cp1251 << QByteArray("a\r\nb\r") << QStringList {"a", "b", ""};
        // These bytes decode through windows-1251 to the two words listed.
        QTest::newRow("1251 Cyrillic") << cp1251 << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0")
                                       << QStringList {QStringLiteral("Привет"), QStringLiteral("мир")};
        QTest::newRow("every byte value") << cp1251 << allBytes() << QStringList();
        QTest::newRow("every byte value, KOI8-R") << QStringLiteral("KOI8-R") << allBytes() << QStringList();
        // Line breaks go through the code page like every other character.
        QTest::newRow("UTF-16LE") << QStringLiteral("UTF-16LE") << QByteArray("a\0\r\0\n\0b\0", 8)
                                  << QStringList {"a", "b"};
        QTest::newRow("UTF-16LE, every kind of break")
            << QStringLiteral("UTF-16LE") << QByteArray("a\0\n\0\r\0b\0\r\0\n\0\x3f\x04", 14)
            << QStringList {"a", "", "b", QStringLiteral("п")};
        QTest::newRow("UTF-16BE") << QStringLiteral("UTF-16BE") << QByteArray("\0a\0\r\0\n\0b", 8)
                                  << QStringList {"a", "b"};
        // In IBM037 the single byte 0x25 breaks the line, as the two expected lines show, so
        // breaks are found by character and not by ASCII byte value.
        QTest::newRow("IBM037 LF") << QStringLiteral("IBM037") << QByteArray("\xc1\x25\xc2") << QStringList {"A", "B"};
        QTest::newRow("IBM037 CR LF and CR") << QStringLiteral("IBM037") << QByteArray("\xc1\x0d\x25\xc2\x0d\xc3")
                                             << QStringList {"A", "B", "C"};
        QTest::newRow("IBM037 every byte value") << QStringLiteral("IBM037") << allBytes() << QStringList();
        QTest::newRow("UTF-8") << QStringLiteral("UTF-8") << QByteArray("\xd0\x9f\xd1\x80\xd0\xb8\n\xe2\x82\xac")
                               << QStringList {QStringLiteral("При"), QStringLiteral("€")};
    }
    void roundTrip()
    {
        QFETCH(QString, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // The load reads the code page setting, so it must be set before the box opens the file.
        setCodePage(codePage);
        const auto box = open(bytes);
        QCOMPARE(box->loadWarning(), QString());
        if (!lines.isEmpty()) {
            QCOMPARE(box->lineCount(), lines.size());
            for (int i = 0; i < lines.size(); ++i)
                QCOMPARE(box->lineText(i), lines.at(i));
        }
        // The bytes come back unchanged, which covers bytes that no line check looks at.
        QCOMPARE(saved(*box), bytes);
    }

    // Files bigger than the first slice come in progressively.
    void progressiveLoad_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("newBreak");
        // 3 << 20 is 3 MB. The breaks cycle CR LF, LF, CR LF, CR, so the first break, CR LF, is
        // the kind new breaks get.
        QTest::newRow("mixed breaks over many slices") << lines(3 << 20, {"\r\n", "\n", "\r\n", "\r"}, 1) << int(Break::CrLf);
        QTest::newRow("LF file") << lines(1 << 20, {"\n"}, 2) << int(Break::Lf);
        // A 40000-byte first line ends in a lone CR. That first break makes CR the new kind,
        // although every later break is LF.
        QTest::newRow("first line longer than a slice") << QByteArray(40000, 'x') + "\r" + lines(200000, {"\n"}, 3) << int(Break::Cr);
        QByteArray cut = lines(32700, {"\n"}, 4);
        // leftJustified pads with 'y' up to 32767 bytes but never truncates. When the random lines
        // are shorter than that, the CR LF falls at bytes 32767 and 32768. The first break of
        // `cut` is an LF from lines(), so new breaks are LF.
        cut = cut.leftJustified(32767, 'y') + "\r\n" + lines(200000, {"\r\n"}, 5);
        QTest::newRow("CR LF across the first slice's end") << cut << int(Break::Lf);
        // The file ends in "tail" without a break, so the last line is not empty.
        QTest::newRow("ends without a break") << lines(500000, {"\r\n"}, 6) + "tail" << int(Break::CrLf);
    }
    void progressiveLoad()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, newBreak);
        TextBox box;
        box.resize(400, 300);
        box.show();
        QSignalSpy changes(&box, &TextBox::changed);
        QSignalSpy loaded(&box, &TextBox::loaded);
        QString error;
        QVERIFY(box.loadFile(write(QStringLiteral("big.txt"), bytes), &error));
        // loadFile returns while the rest still comes in. Until it is done the box refuses edits
        // and the wait cursor shows.
        QVERIFY(box.isLoading());
        QVERIFY(box.isReadOnly());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCOMPARE(changes.count(), 1);
        // The wait runs the event loop, which lets the slices come in; it waits up to 20 seconds
        // for the end.
        QVERIFY(loaded.wait(20000));
        QVERIFY(!box.isLoading());
        QVERIFY(!box.isReadOnly());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(changes.count(), 1); // the slices are part of the fill
        // A load leaves nothing to undo, so the user can't undo back into an empty or half-loaded
        // box.
        QVERIFY(!box.document()->isUndoAvailable());
        QCOMPARE(int(box.newBreak()), newBreak);
        // windows-1251 has one character per byte and CR LF counts as two positions, so the length
        // equals the byte count.
        QCOMPARE(box.textLength(), qint64(bytes.size()));
        // Each CR and each LF is one break, except that a CR LF pair counts once. For example,
        // "a\r\nb\nc\r" has 2 CRs, 2 LFs and 1 pair, which is 3 breaks and 4 lines.
        const qsizetype breaks = bytes.count('\r') + bytes.count('\n') - bytes.count("\r\n");
        QCOMPARE(box.lineCount(), int(breaks + 1));
        // The scroll range covers nearly every line, not only those of the first slice.
        QVERIFY(box.verticalScrollBar()->maximum() > box.lineCount() - 100); // the view knows every line
        QCOMPARE(saved(box), bytes);
    }

    // Lines longer than the load's slices come whole: a slice never ends inside a line
    // other than at its break, so no character of a multi-byte code page is cut in two,
    // and the load goes on at its pace.
    void longLinesComeWhole_data()
    {
        QTest::addColumn<int>("chars");
        QTest::addColumn<int>("count");
        QTest::newRow("longer than the first slice") << 40000 << 30;
        QTest::newRow("longer than every slice") << 700000 << 4;
    }
    void longLinesComeWhole()
    {
        QFETCH(int, chars);
        QFETCH(int, count);
        setCodePage(QStringLiteral("UTF-8"));
        // "ж" takes two bytes in UTF-8, so 40000 of them make an 80000-byte line. A slice ending
        // at an odd byte would cut a character in two.
        const QByteArray line = QStringLiteral("ж").repeated(chars).toUtf8();
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += line + QByteArray::number(i) + "\r\n";
        TextBox box;
        QString error;
        QVERIFY(box.loadFile(write(QStringLiteral("long.txt"), bytes), &error));
        QSignalSpy loaded(&box, &TextBox::loaded);
        // The spy is made after loadFile, so a load that has already finished skips the wait
        // instead of waiting for a signal that came before the spy.
        QVERIFY(!box.isLoading() || loaded.wait(20000));
        QCOMPARE(box.loadWarning(), QString());
        QCOMPARE(box.lineCount(), count + 1);
        // Line count − 1 is the last line with text. Its exact content shows that no slice cut it
        // or dropped bytes.
        QCOMPARE(box.lineText(count - 1), QString::fromUtf8(line) + QString::number(count - 1));
        QCOMPARE(saved(box), bytes);
    }

    // A big file whose lines are broken only by characters the editor also takes as
    // breaks comes in progressively too, its text whole.
    void separatedLinesLoadProgressively_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("savedBreak");
        // In a file with no CR or LF, U+2029 is stored and saved as CR LF, the break a document
        // without breaks gets.
        QTest::newRow("UTF-8, paragraph separators") << "UTF-8" << QStringLiteral("\u2029") << "\r\n";
        QTest::newRow("UTF-16LE, paragraph separators") << "UTF-16LE" << QStringLiteral("\u2029") << "\r\n";
        // U+2028 is saved as it was read, so the file's bytes come back unchanged.
        QTest::newRow("UTF-16LE, line separators") << "UTF-16LE" << QStringLiteral("\u2028") << QStringLiteral("\u2028");
    }
    void separatedLinesLoadProgressively()
    {
        QFETCH(QString, codePage);
        QFETCH(QString, separator);
        QFETCH(QString, savedBreak);
        setCodePage(codePage);
        // The same code page encodes the test file and, through the setting, decodes it in the
        // box.
        const auto cp = CodePage::forName(codePage);
        QString text;
        // 100000 lines of several bytes each, so the load goes in slices.
        for (int i = 0; i < 100000; ++i)
            text += QStringLiteral("строка ") + QString::number(i) + separator;
        QByteArray bytes;
        qsizetype bad = -1;
        // encode reports failure, with the bad position in `bad`, when a character has no bytes in
        // the code page. Every character here can be written in all three code pages.
        QVERIFY(cp->encode(text, &bytes, &bad));
        TextBox box;
        QSignalSpy loaded(&box, &TextBox::loaded);
        QString error;
        QVERIFY(box.loadFile(write(QStringLiteral("separated.txt"), bytes), &error));
        QVERIFY(box.isLoading());
        // Right after loadFile the editor holds only part of the text, which shows the load really
        // is progressive.
        QVERIFY(box.document()->characterCount() < text.size());
        QVERIFY(loaded.wait(20000));
        // A copy is taken because replace works in place, and `text` is still needed above.
        const QString stored = QString(text).replace(separator, savedBreak);
        QCOMPARE(box.characters().toString(), stored);
        QByteArray expected;
        QVERIFY(cp->encode(stored, &expected, &bad));
        QCOMPARE(saved(box), expected);
    }

    void callsDuringALoadSeeTheWholeText()
    {
        // 2 MB with alternating CR LF and LF breaks, enough to need slices.
        const QByteArray bytes = lines(2 << 20, {"\r\n", "\n"}, 7);
        TextBox box;
        QSignalSpy changes(&box, &TextBox::changed);
        QString error;
        QVERIFY(box.loadFile(write(QStringLiteral("big.txt"), bytes), &error));
        QVERIFY(box.isLoading());
        // Asking for the length during a load gives the length of the whole file. The checks after
        // it show the call ends the load: nothing is loading any more, edits are allowed and the
        // cursor is restored.
        QCOMPARE(box.textLength(), qint64(bytes.size()));
        QVERIFY(!box.isLoading());
        QVERIFY(!box.isReadOnly());
        QVERIFY(!QGuiApplication::overrideCursor());
        // Ending the load early still sends only the one change signal of its start.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(saved(box), bytes);
    }

    void aLoadUnderWayEnds()
    {
        const QString big = write(QStringLiteral("big.txt"), lines(2 << 20, {"\n"}, 8));
        QString error;
        {
            // Another file replaces it.
            TextBox box;
            QVERIFY(box.loadFile(big, &error));
            QVERIFY(box.isLoading());
            // A second load while the first is still running ends the first. The small file comes
            // in at once and is the only text.
            QVERIFY(box.loadFile(write(QStringLiteral("small.txt"), "small\r\nfile"), &error));
            QVERIFY(!box.isLoading());
            QVERIFY(!box.isReadOnly());
            QVERIFY(!QGuiApplication::overrideCursor());
            QCOMPARE(saved(box), QByteArray("small\r\nfile"));
            // Waiting runs the event loop, so a slice still queued from the big file would arrive
            // and show up in the saved bytes.
            QTest::qWait(150); // no slice of the old file comes late
            QCOMPARE(saved(box), QByteArray("small\r\nfile"));
        }
        {
            // The box goes away.
            auto box = std::make_unique<TextBox>();
            QVERIFY(box->loadFile(big, &error));
            QVERIFY(QGuiApplication::overrideCursor());
            // Destroying the box during a load puts the cursor back.
            box.reset();
            QVERIFY(!QGuiApplication::overrideCursor());
        }
    }

    void everyByteReadsAsOneCharacter()
    {
        // With the default code page, windows-1251, every byte is one character, so 256 bytes give
        // 256 positions.
        const auto box = open(allBytes());
        QCOMPARE(box->textLength(), qint64(256));
        box->setSelStart(0);
        box->setSelLength(256);
        const QString text = box->selText();
        QCOMPARE(text.size(), 256);
        QCOMPARE(text.at(0), QChar(0));
        // The test expects byte 0x98 to come through as U+0098, so even a byte with no letter in
        // the code page keeps a character of its own.
        QCOMPARE(text.at(0x98), QChar(0x98));
        QCOMPARE(text.at(0xC0), QChar(0x0410)); // А
        // The byte at 0x0D is followed by 0x0E, not by LF, so it stands alone as a one-character
        // break. The LF at 0x0A is a separate break.
        QCOMPARE(text.mid(0x0D, 1), QStringLiteral("\r"));
    }

    void loadReplacesTheText()
    {
        const auto box = open("first\nfile");
        QString error;
        // A second load into the same box drops the old lines and the old file's breaks.
        QVERIFY(box->loadFile(write(QStringLiteral("second.txt"), "x\r\ny"), &error));
        QCOMPARE(box->lineCount(), 2);
        QCOMPARE(saved(*box), QByteArray("x\r\ny"));
    }

    void loadFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << "missing" << "Can't open file: %1";
        QTest::newRow("folder") << "folder" << "Can't open file: %1";
        QTest::newRow("device") << "device" << "Can't open file: %1";
        // 257 MB is one megabyte over the limit the message names, so the size alone fails the
        // load.
        QTest::newRow("too big") << "big" << "Can't open file: %1\nThe file is too big for the notepad: 257 MB (at most 256 MB).";
        QTest::newRow("unknown code page") << "codepage" << "Can't open file: %1\nThe code page \"no-such\" is unknown.";
        // 21 MB of empty lines would take the editor over 2 GB.
        QTest::newRow("too many lines") << "lines" << "Can't open file: %1\nThe file has too many lines for the notepad: "
                                                      "22020097 lines in 21 MB (each line counts as 15 bytes, at most 256 MB in all).";
    }
    void loadFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // The default case uses a name that nothing in the test creates.
        QString file = path(QStringLiteral("nothing.txt"));
        if (kind == QLatin1String("folder")) {
            file = path(QStringLiteral("folder.txt"));
            QVERIFY(QDir().mkdir(file));
        } else if (kind == QLatin1String("device")) {
            // A device can't be opened as a text file; reading /dev/zero would never end.
            file = QStringLiteral("/dev/zero");
        } else if (kind == QLatin1String("big")) {
            file = write(QStringLiteral("big.txt"), {});
            // Growing the file without writing leaves it sparse, so the test needs no 257 MB of
            // disk.
            QVERIFY(QFile::resize(file, qint64(257) << 20)); // sparse
        } else if (kind == QLatin1String("lines")) {
            file = write(QStringLiteral("lines.txt"), QByteArray(21 << 20, '\n'));
        } else if (kind == QLatin1String("codepage")) {
            file = write(QStringLiteral("small.txt"), "abc");
            setCodePage(QStringLiteral("no-such"));
        }
        TextBox box;
        // The text set before the failed load must still be there afterwards.
        box.setPlainText(QStringLiteral("kept"));
        QString error;
        QVERIFY(!box.loadFile(file, &error));
        // The file's path fills %1 in the expected message.
        QCOMPARE(error, expected.arg(file));
        QCOMPARE(box.toPlainText(), QStringLiteral("kept"));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void loadWarnings_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("warning");
        // Byte 0xFF never occurs in UTF-8, so the file loads with a warning instead of failing.
        QTest::newRow("byte outside UTF-8") << "UTF-8" << QByteArray("ok\n\xff")
                                            << "Some bytes of this file are not characters of the code page UTF-8: "
                                               "saving the file would change them.";
        QTest::newRow("paragraph separator") << "UTF-8" << QByteArray("a\nb\xe2\x80\xa9" "c")
                                             << "The character U+2029 in line 2 becomes a line break in the notepad: "
                                                "saving the file would change it.";
    }
    void loadWarnings()
    {
        QFETCH(QString, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, warning);
        setCodePage(codePage);
        const auto box = open(bytes);
        QCOMPARE(box->loadWarning(), warning);
        // A second box with plain ASCII text gives no warning, so the warning belongs to each
        // file's own load.
        const auto clean = open("plain");
        QCOMPARE(clean->loadWarning(), QString());
    }

    // A file "ab|cd|ef|<empty>|gh" with the breaks CR LF, LF, CR, CR LF: program
    // positions count every byte of the file.
    void positions_data()
    {
        QTest::addColumn<qint64>("pos");
        QTest::addColumn<qint64>("caret");
        QTest::addColumn<int>("line");
        // File offsets: a0 b1 CR2 LF3 c4 d5 LF6 e7 f8 CR9 CR10 LF11 g12 h13, 14 in all. The lines
        // start at 0, 4, 7, 10 and 12.
        QTest::newRow("start") << qint64(0) << qint64(0) << 0;
        QTest::newRow("before CR LF") << qint64(2) << qint64(2) << 0;
        // Offset 3 falls between the CR and LF of one break, so the caret moves back to 2, before
        // the break.
        QTest::newRow("inside CR LF stands before it") << qint64(3) << qint64(2) << 0;
        QTest::newRow("after CR LF") << qint64(4) << qint64(4) << 1;
        QTest::newRow("before LF") << qint64(6) << qint64(6) << 1;
        QTest::newRow("after LF") << qint64(7) << qint64(7) << 2;
        QTest::newRow("before CR") << qint64(9) << qint64(9) << 2;
        QTest::newRow("empty line") << qint64(10) << qint64(10) << 3;
        QTest::newRow("inside the second CR LF") << qint64(11) << qint64(10) << 3;
        QTest::newRow("last line") << qint64(12) << qint64(12) << 4;
        QTest::newRow("end") << qint64(14) << qint64(14) << 4;
        // Positions clamp to the length, 14.
        QTest::newRow("past the end") << qint64(99) << qint64(14) << 4;
        // Negative positions clamp to 0.
        QTest::newRow("negative") << qint64(-5) << qint64(0) << 0;
    }
    void positions()
    {
        QFETCH(qint64, pos);
        QFETCH(qint64, caret);
        QFETCH(int, line);
        const auto box = open("ab\r\ncd\nef\r\r\ngh");
        QCOMPARE(box->textLength(), qint64(14));
        QCOMPARE(box->lineCount(), 5);
        box->setSelStart(pos);
        QCOMPARE(box->selStart(), caret);
        QCOMPARE(box->selLength(), qint64(0));
        QCOMPARE(box->lineAt(caret), line);
        // Index this table by line number.
        const qint64 starts[] = {0, 4, 7, 10, 12};
        QCOMPARE(box->lineStart(line), starts[line]);
        // The last line has no break, so its break is an empty string.
        const QString breaks[] = {"\r\n", "\n", "\r", "\r\n", ""};
        QCOMPARE(box->lineBreak(line), breaks[line]);
    }

    void selections_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("selStart");
        QTest::addColumn<qint64>("selLength");
        QTest::newRow("in a line") << qint64(0) << qint64(2) << "ab" << qint64(0) << qint64(2);
        // One character from offset 2 covers only the CR. The selection widens to the whole CR LF,
        // giving a length of 2.
        QTest::newRow("one character on CR LF takes the break") << qint64(2) << qint64(1) << "\r\n" << qint64(2) << qint64(2);
        QTest::newRow("the whole CR LF") << qint64(2) << qint64(2) << "\r\n" << qint64(2) << qint64(2);
        // The end at 3 falls inside the CR LF, so it moves to 4 and the length becomes 4.
        QTest::newRow("ending inside CR LF") << qint64(0) << qint64(3) << "ab\r\n" << qint64(0) << qint64(4);
        // The start at 3 moves back to 2. The end, 3 + 1 = 4, stays, so the length becomes 2.
        QTest::newRow("starting inside CR LF") << qint64(3) << qint64(1) << "\r\n" << qint64(2) << qint64(2);
        QTest::newRow("across LF") << qint64(5) << qint64(3) << "d\ne" << qint64(5) << qint64(3);
        // 8 + 3 = 11 ends between the CR and LF at 10 and 11. The end moves to 12, taking the lone
        // CR at 9 and the whole CR LF: four characters.
        QTest::newRow("CR then CR LF") << qint64(8) << qint64(3) << "f\r\r\n" << qint64(8) << qint64(4);
        QTest::newRow("all, clamped") << qint64(0) << qint64(100) << "ab\r\ncd\nef\r\r\ngh" << qint64(0) << qint64(14);
        // 13 + 5 = 18 is clamped to the end, 14, which leaves one character.
        QTest::newRow("at the end") << qint64(13) << qint64(5) << "h" << qint64(13) << qint64(1);
        // A negative length is treated as 0, an empty selection at the start.
        QTest::newRow("negative length") << qint64(4) << qint64(-3) << "" << qint64(4) << qint64(0);
    }
    void selections()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, length);
        QFETCH(QString, text);
        QFETCH(qint64, selStart);
        QFETCH(qint64, selLength);
        const auto box = open("ab\r\ncd\nef\r\r\ngh");
        box->setSelStart(start);
        box->setSelLength(length);
        QCOMPARE(box->selText(), text);
        QCOMPARE(box->selStart(), selStart);
        QCOMPARE(box->selLength(), selLength);
    }

    // Edits, then the bytes a save writes: new breaks take CR LF in a new document,
    // else the kind of the file's first break; the breaks that stay keep their kinds.
    void editsKeepBreaks_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: a new document
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QByteArray>("expected");
        // A new document has no first break, so every break inserted, of any kind, is saved as CR
        // LF.
        QTest::newRow("new document") << QByteArray() << qint64(0) << qint64(0) << "a\nb\rc\r\nd" << QByteArray("a\r\nb\r\nc\r\nd");
        // At offset 3 the text is appended after "b". The inserted CR LF and CR both become LF,
        // the kind of the file's first break.
        QTest::newRow("LF file") << QByteArray("a\nb") << qint64(3) << qint64(0) << "\r\nc\rd" << QByteArray("a\nb\nc\nd");
        // The inserted LF becomes a CR, while the file's own CR stays after it.
        QTest::newRow("CR file") << QByteArray("a\rb") << qint64(1) << qint64(0) << "\n" << QByteArray("a\r\rb");
        QTest::newRow("file without a break") << QByteArray("ab") << qint64(1) << qint64(0) << "\n" << QByteArray("a\r\nb");
        // The first break is LF, so an inserted CR LF becomes LF, although the file also has a CR
        // LF.
        QTest::newRow("mixed file: first break decides") << QByteArray("a\nb\r\nc") << qint64(1) << qint64(0) << "\r\n" << QByteArray("a\n\nb\r\nc");
        // Offset 3 is the start of line "b". The new CR LF goes in after the existing one, and the
        // LF after "b" keeps its kind.
        QTest::newRow("break at the start of a line") << QByteArray("a\r\nb\nc") << qint64(3) << qint64(0) << "\n" << QByteArray("a\r\n\r\nb\nc");
        // Offset 3 is the end of line "b", before its CR LF. The new break is an LF, and the old
        // CR LF follows it unchanged.
        QTest::newRow("break at the end of a line") << QByteArray("a\nb\r\nc") << qint64(3) << qint64(0) << "\n" << QByteArray("a\nb\n\r\nc");
        // Offsets: a0 CR1 LF2 b3 LF4 c5 CR6 d7. Removing the LF at 4 joins "b" and "c"; the joined
        // line ends in c's CR, and the CR LF before it stays.
        QTest::newRow("joining lines keeps the break before") << QByteArray("a\r\nb\nc\rd") << qint64(4) << qint64(1) << "" << QByteArray("a\r\nbc\rd");
        // Offsets 3 to 5 are "b" and its LF, so the line goes with its break and the others are
        // untouched.
        QTest::newRow("deleting a whole line") << QByteArray("a\r\nb\nc\rd") << qint64(3) << qint64(2) << "" << QByteArray("a\r\nc\rd");
        // Offsets: a0 LF1 b2 CR3 LF4. Deleting two characters from 3 removes exactly the CR LF.
        QTest::newRow("deleting a CR LF") << QByteArray("a\nb\r\nc\rd") << qint64(3) << qint64(2) << "" << QByteArray("a\nbc\rd");
        // Offsets 2 to 7 hold "b\nc\r\n". The replacement's LFs come out as CR, the first kind,
        // not as the kinds they replace.
        QTest::newRow("replacing lines with lines") << QByteArray("a\rb\nc\r\nd") << qint64(2) << qint64(5) << "X\nY\nZ" << QByteArray("a\rX\rY\rZd");
        // Same as above: replacing "b\nc" with "p\nq" gives the new break a CR, not the replaced
        // LF. The CR LF after it is not in the selection and stays.
        QTest::newRow("same length, same shape") << QByteArray("a\rb\nc\r\nd") << qint64(2) << qint64(3) << "p\nq" << QByteArray("a\rp\rq\r\nd");
        // Even with all the text replaced, new breaks keep the kind of the file as loaded, LF.
        QTest::newRow("everything") << QByteArray("a\nb\rc") << qint64(0) << qint64(5) << "x\r\ny" << QByteArray("x\ny");
    }
    void editsKeepBreaks()
    {
        QFETCH(QByteArray, file);
        QFETCH(qint64, start);
        QFETCH(qint64, length);
        QFETCH(QString, replacement);
        QFETCH(QByteArray, expected);
        // An empty file column means a box that never loaded a file.
        std::unique_ptr<TextBox> box = file.isEmpty() ? std::make_unique<TextBox>() : open(file);
        const QString before = box->toPlainText();
        QSignalSpy changes(box.get(), &TextBox::changed);
        box->setSelStart(start);
        box->setSelLength(length);
        // One replaceSelection is one change: it sends one signal and makes one undo step.
        box->replaceSelection(replacement);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(saved(*box), expected);
        // The expected bytes are all ASCII, so the search copy must equal them character for
        // character.
        QCOMPARE(box->characters().toString(), QString::fromLatin1(expected));
        QCOMPARE(box->textLength(), qint64(expected.size()));
        // The caret ends after the inserted text. For the LF row: start 3, length 0, and 7
        // expected bytes against a 3-byte file, so 3 + 4 + 0 = 7, the end.
        QCOMPARE(box->selStart(), start + qint64(expected.size() - file.size()) + length);
        QCOMPARE(box->selLength(), qint64(0));
        // One undo step brings the text back.
        box->undo();
        QCOMPARE(box->toPlainText(), before);
        // After the undo, the search copy must again match the lines and their breaks.
        QCOMPARE(box->characters().toString(), wholeText(*box));
    }

    // Undo and redo of an edit across lines give back the breaks as they were: the
    // save writes the file's bytes again, the search copy follows; breaks typed after
    // still take the kind of new breaks.
    void undoRedoKeepBreaks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("newBreak");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<char>("from"); // the selection, from this letter of the file
        QTest::addColumn<char>("to");   // to this one
        // Each file has the letters a to g on separate lines and uses every kind of break. Its
        // name gives the kind of its first break.
        const QList<std::pair<const char *, QByteArray>> files {
            {"CR LF first", "a\r\nbb\nc\rd\r\ne\n\rf\r\ng"},
            {"LF first", "a\nbb\r\nc\rd\n\re\r\nf\ng"},
            {"CR first", "a\rbb\r\nc\nd\r\re\n\nf\rg"},
        };
        for (const auto &[name, file] : files) {
            // The first break starts at offset 1, after "a". It is two bytes when these are CR LF,
            // else one, so for "a\r\nbb..." newBreak is "\r\n".
            const QByteArray newBreak = file.mid(1, file.at(2) == '\n' && file.at(1) == '\r' ? 2 : 1);
            for (const QString edit : {"delete", "cut", "type over", "paste over"}) {
                QTest::addRow("%s, %s within lines", name, qPrintable(edit)) << file << newBreak << edit << 'a' << 'f';
                QTest::addRow("%s, %s of whole lines", name, qPrintable(edit)) << file << newBreak << edit << 'b' << 'g';
            }
        }
    }
    void undoRedoKeepBreaks()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, newBreak);
        QFETCH(QString, edit);
        QFETCH(char, from);
        QFETCH(char, to);
        const auto box = open(file);
        box->show();
        box->setFocus();
        const qint64 start = file.indexOf(from) + (from == 'a' ? 1 : 0);
        const qint64 end = file.indexOf(to);
        box->setSelStart(start);
        // The selection ends just before the letter `to`.
        box->setSelLength(end - start);
        QCOMPARE(box->selText(), QString::fromLatin1(file.mid(start, end - start)));
        QByteArray inserted;
        if (edit == QLatin1String("delete")) {
            QTest::keyClick(box.get(), Qt::Key_Delete);
        } else if (edit == QLatin1String("cut")) {
            box->cut();
        } else if (edit == QLatin1String("type over")) {
            QTest::keyClicks(box.get(), QStringLiteral("x"));
            QTest::keyClick(box.get(), Qt::Key_Return);
            QTest::keyClicks(box.get(), QStringLiteral("y"));
            // The typed text goes in as three steps, and Enter makes the kind of new breaks.
            inserted = "x" + newBreak + "y";
        } else {
            QGuiApplication::clipboard()->setText(QStringLiteral("p\r\nq\rr\ns"));
            box->paste();
            inserted = "p" + newBreak + "q" + newBreak + "r" + newBreak + "s";
        }
        QByteArray edited = file;
        // The expected bytes after the edit are the file with the selection replaced by
        // `inserted`.
        edited.replace(start, end - start, inserted);
        const auto check = [&](const QByteArray &expected) {
            QCOMPARE(saved(*box), expected);
            QCOMPARE(box->characters().toString(), QString::fromLatin1(expected));
            QCOMPARE(box->textLength(), qint64(expected.size()));
        };
        check(edited);
        // A failing QCOMPARE inside the lambda returns only from the lambda, so the test checks
        // for failure itself and stops.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(box->document()->isUndoAvailable());
        // Two full rounds show that undo and redo stay exact after the first redo, not only once.
        for (int round = 0; round < 2; ++round) {
            while (box->document()->isUndoAvailable())
                box->undo();
            check(file);
            if (QTest::currentTestFailed())
                return;
            while (box->document()->isRedoAvailable())
                box->redo();
            check(edited);
            if (QTest::currentTestFailed())
                return;
        }
        while (box->document()->isUndoAvailable())
            box->undo();
        check(file);
        if (QTest::currentTestFailed())
            return;
        // A change over the lines brought back (a format over all) leaves their breaks.
        QTextCursor all(box->document());
        all.select(QTextCursor::Document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        all.mergeCharFormat(bold);
        check(file);
        if (QTest::currentTestFailed())
            return;
        // A break typed in a line brought back takes the kind of new breaks.
        box->setSelStart(end + 1);
        QTest::keyClick(box.get(), Qt::Key_Return);
        QByteArray typed = file;
        // The typed break takes newBreak, not the kind of the break it ended up next to.
        typed.insert(end + 1, newBreak);
        check(typed);
        if (QTest::currentTestFailed())
            return;
        // Only the Enter needs undoing, which gives back the file again.
        box->undo();
        check(file);
    }

    // Each press of undo takes back one step of the user's, each press of redo brings
    // one back, in order, as a plain text box does: joins of lines, breaks typed and
    // pasted, cuts over breaks of every kind. After every press the text on screen, the
    // bytes a save writes (the kind of every break), the search copy and the change
    // signal are checked. A step: what, "@" where (a caret or a selection "from-to"),
    // and ":" the text typed or pasted.
    void everyStepUndoesAndRedoesAlone_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArrayList>("after"); // the bytes after each step
        QTest::addColumn<QString>("undoKey");      // empty: the box's undo() and redo()
        QTest::addColumn<QString>("redoKey");
        // Offsets: L0 1₁ CR2 LF3 L4 2₅ LF6 L7 3₈ CR9 L10 4₁₁, 12 in all.
        const QByteArray mixed = "L1\r\nL2\nL3\rL4";
        // A backspace at 4 removes the CR LF, giving "L1L2\nL3\rL4". In that text the LF is now at
        // 4, so a backspace at 5 removes it.
        const QByteArrayList joined {"L1L2\nL3\rL4", "L1L2L3\rL4"};
        QTest::newRow("BackSpace joins, then typing")
            << mixed << QStringList {"backspace@4", "backspace@5", "type@0:q"}
            << joined + QByteArrayList {"qL1L2L3\rL4"} << QString() << QString();
        QTest::newRow("BackSpace joins, then typing, by the keys")
            << mixed << QStringList {"backspace@4", "backspace@5", "type@0:q"}
            << joined + QByteArrayList {"qL1L2L3\rL4"} << u"Ctrl+Z"_s << u"Ctrl+Y"_s;
        // The deletes at 2, 4 and 6 each remove the break right after the caret: first the CR LF,
        // then the LF, then the CR, each as the text stands at that point.
        QTest::newRow("Delete key at the ends of lines")
            << mixed << QStringList {"delete@2", "delete@4", "delete@6"}
            << joined + QByteArrayList {"L1L2L3L4"} << u"Ctrl+Z"_s << u"Ctrl+Shift+Z"_s;
        QTest::newRow("delete command at the ends of lines")
            << mixed << QStringList {"deleteCommand@2", "deleteCommand@4", "type@1:xy"}
            << joined + QByteArrayList {"Lxy1L2L3\rL4"} << QString() << QString();
        // Enter at 9, before the CR, adds a CR LF, the first kind. Enter at 5 splits "L2". After
        // "ab" is typed, the new CR LF sits at 7 and 8, so a backspace at 9 removes it.
        QTest::newRow("typed breaks take the file's first kind")
            << mixed << QStringList {"enter@9", "enter@5", "type@0:ab", "backspace@9"}
            << QByteArrayList {"L1\r\nL2\nL3\r\n\rL4", "L1\r\nL\r\n2\nL3\r\n\rL4", "abL1\r\nL\r\n2\nL3\r\n\rL4",
                               "abL1\r\nL2\nL3\r\n\rL4"}
            << u"Ctrl+Z"_s << u"Ctrl+Y"_s;
        // The first paste's breaks all become CR LF, making 22 bytes. The second paste replaces
        // offsets 1 to 20 with "Z", leaving "L" + "Z" + "L4".
        QTest::newRow("pastes holding breaks")
            << mixed << QStringList {"paste@5:p\nq\r\nr\rs", "paste@1-20:Z"}
            << QByteArrayList {"L1\r\nLp\r\nq\r\nr\r\ns2\nL3\rL4", "LZL4"} << QString() << QString();
        // Cutting offsets 1 to 11 keeps "L" and "4". The paste adds its three breaks back, but all
        // as CR LF. A backspace at 4 then removes the CR LF before "L2".
        QTest::newRow("cut over breaks of every kind, pasted back")
            << mixed << QStringList {"cut@1-11", "paste@1:1\r\nL2\nL3\rL", "backspace@4"}
            << QByteArrayList {"L4", "L1\r\nL2\r\nL3\r\nL4", "L1L2\r\nL3\r\nL4"} << u"Ctrl+Z"_s << u"Ctrl+Y"_s;
        // Enter at 3 adds an LF before the CR LF. The backspace at 2 removes the first LF. Delete
        // at 3 removes the CR LF, and "z" goes in before "d".
        QTest::newRow("LF file: Enter, joins, Delete, typing")
            << QByteArray("a\nb\r\nc\rd") << QStringList {"enter@3", "backspace@2", "delete@3", "type@5:z"}
            << QByteArrayList {"a\nb\n\r\nc\rd", "ab\n\r\nc\rd", "ab\nc\rd", "ab\nc\rzd"} << QString() << QString();
        // After the backspace removes the file's only CR, Enter still makes a CR: the kind comes
        // from the file as loaded.
        QTest::newRow("CR file: a join, then Enter")
            << QByteArray("x\ry\nz") << QStringList {"backspace@2", "enter@0"}
            << QByteArrayList {"xy\nz", "\rxy\nz"} << u"Ctrl+Z"_s << u"Ctrl+Shift+Z"_s;
    }
    void everyStepUndoesAndRedoesAlone()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, steps);
        QFETCH(QByteArrayList, after);
        QFETCH(QString, undoKey);
        QFETCH(QString, redoKey);
        QCOMPARE(after.size(), steps.size());
        const auto box = open(file);
        box->show();
        // Key clicks need a window that is exposed and focused.
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        box->setFocus();
        const auto check = [&](const QByteArray &expected) {
            QString onScreen = QString::fromLatin1(expected);
            // The editor shows each break of any kind as one newline.
            onScreen.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
            QCOMPARE(box->toPlainText(), onScreen);
            QCOMPARE(saved(*box), expected);
            QCOMPARE(box->characters().toString(), QString::fromLatin1(expected));
            QCOMPARE(box->textLength(), qint64(expected.size()));
        };
        for (qsizetype i = 0; i < steps.size(); ++i) {
            step(box.get(), steps.at(i));
            check(after.at(i));
            if (QTest::currentTestFailed())
                return;
        }
        // states[0] is the file; states[i] is the text after step i.
        const QByteArrayList states = QByteArrayList {file} + after;
        const auto press = [&](const QString &key, bool undo) {
            QSignalSpy changes(box.get(), &TextBox::changed);
            if (key.isEmpty())
                undo ? box->undo() : box->redo();
            else
                QTest::keyClick(box.get(), QKeySequence(key)[0].key(), QKeySequence(key)[0].keyboardModifiers());
            // Each press must be exactly one change, not none and not a burst.
            QCOMPARE(changes.count(), 1);
        };
        for (int round = 0; round < 2; ++round) {
            for (qsizetype i = steps.size(); i > 0; --i) {
                // Undo walks the steps backwards. The message names which press failed.
                QVERIFY2(box->document()->isUndoAvailable(), qPrintable(u"undo %1"_s.arg(steps.size() - i + 1)));
                press(undoKey, true);
                check(states.at(i - 1));
                if (QTest::currentTestFailed())
                    return;
            }
            // Undo stops at the loaded file: the load itself is never an undo step.
            QVERIFY(!box->document()->isUndoAvailable());
            for (qsizetype i = 1; i <= steps.size(); ++i) {
                QVERIFY2(box->document()->isRedoAvailable(), qPrintable(u"redo %1"_s.arg(i)));
                press(redoKey, false);
                check(states.at(i));
                if (QTest::currentTestFailed())
                    return;
            }
            QVERIFY(!box->document()->isRedoAvailable());
        }
    }

    // BackSpace at the top of a scrolled view joins its first line to the line above,
    // which comes into view with the caret; one undo puts both back.
    void joinAtTheTopOfTheView()
    {
        QByteArray file;
        for (int i = 0; i < 300; ++i)
            file += "line " + QByteArray::number(i) + (i % 2 ? "\r\n" : "\n");
        const auto box = open(file);
        box->resize(300, 200);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        box->verticalScrollBar()->setValue(100);
        const qint64 caret = box->lineStart(100);
        box->setSelStart(caret);
        QTest::keyClick(box.get(), Qt::Key_Backspace);
        QCOMPARE(box->lineText(99), QStringLiteral("line 99line 100"));
        QVERIFY(box->viewport()->rect().contains(box->cursorRect()));
        box->undo();
        QVERIFY(!box->document()->isUndoAvailable());
        // The saved bytes equal the file, so the undo restored the CR LF the backspace removed.
        QCOMPARE(saved(*box), file);
        QCOMPARE(box->selStart(), caret);
        QVERIFY(box->viewport()->rect().contains(box->cursorRect()));
    }

    // A big text goes in as a file loads: the first screen at once, the rest in slices
    // while the box is read-only and the hourglass shows; the text exact afterwards,
    // the caret after it, one change signal and one undo step.
    void bigPaste_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QByteArray>("pasted");
        QTest::addColumn<QByteArray>("newBreak");
        // The breaks cycle CR LF, CR LF, LF, so new breaks are CR LF.
        const QByteArray crlfFile = lines(300000, {"\r\n", "\r\n", "\n"}, 21);
        QTest::newRow("over the whole text") << crlfFile << qint64(0) << qint64(crlfFile.size())
                                             << lines(2 << 20, {"\n", "\r\n", "\r"}, 22) << QByteArray("\r\n");
        const QByteArray lfFile = lines(200000, {"\n"}, 23);
        // The caret goes just after the first LF at or past byte 100000, so the paste lands at the
        // start of a line in the middle.
        QTest::newRow("at the caret in the middle") << lfFile << qint64(lfFile.indexOf('\n', 100000) + 1) << qint64(0)
                                                    << lines(1 << 20, {"\r\n"}, 24) << QByteArray("\n");
        QTest::newRow("over a part, CR LF across the first slice's end")
            << crlfFile << qint64(5) << qint64(1000)
            << QByteArray(32767, 'y') + "\r\n" + lines(200000, {"\r\n", "\r"}, 25) << QByteArray("\r\n");
        QTest::newRow("a line longer than a slice, no break at the end")
            << lfFile << qint64(lfFile.size()) << qint64(0) << QByteArray(70000, 'x') + "\r" + lines(100000, {"\n"}, 26) + "end"
            << QByteArray("\n");
    }
    void bigPaste()
    {
        QFETCH(QByteArray, file);
        QFETCH(qint64, start);
        QFETCH(qint64, length);
        QFETCH(QByteArray, pasted);
        QFETCH(QByteArray, newBreak);
        const auto box = open(file);
        box->resize(400, 300);
        box->show();
        box->setFocus();
        box->setSelStart(start);
        box->setSelLength(length);
        // Reads back the start and length the box settled on, because the expected bytes are built
        // from them.
        start = box->selStart(); // a CR LF break is never split
        length = box->selLength();
        const QString before = box->toPlainText();
        QVERIFY(!box->document()->isUndoAvailable());
        QSignalSpy changes(box.get(), &TextBox::changed);
        QSignalSpy loaded(box.get(), &TextBox::loaded);
        // The pasted bytes are decoded as a load would decode them. Each byte is one character, so
        // positions still count bytes.
        box->replaceSelection(CodePage::forName(QStringLiteral("windows-1251"))->decode(pasted));
        QVERIFY(box->isLoading());
        QVERIFY(box->isReadOnly());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCOMPARE(changes.count(), 1);
        // Nothing else goes in meanwhile: typing is refused, a join of lines too.
        QTest::keyClicks(box.get(), QStringLiteral("zz"));
        box->setTextCursor(QTextCursor(box->document()->findBlockByNumber(1)));
        QTest::keyClick(box.get(), Qt::Key_Backspace);
        QVERIFY(loaded.wait(20000));
        QVERIFY(!box->isLoading());
        QVERIFY(!box->isReadOnly());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(changes.count(), 1);

        QByteArray stored = pasted;
        // CR LF becomes LF first, so it is not turned into two breaks; then each lone CR becomes
        // LF, and each LF becomes the new kind. With CR LF, "a\r\nb\rc" becomes "a\r\nb\r\nc".
        stored.replace("\r\n", "\n").replace('\r', '\n').replace("\n", newBreak);
        QByteArray expected = file;
        expected.replace(start, length, stored);
        // The caret stands right after the pasted text.
        QCOMPARE(box->selStart(), start + stored.size());
        QCOMPARE(box->selLength(), qint64(0));
        QCOMPARE(box->textLength(), qint64(expected.size()));
        QCOMPARE(saved(*box), expected);
        // One undo step takes the whole paste back, with the breaks it replaced; redo
        // puts it in again.
        box->undo();
        QCOMPARE(box->toPlainText(), before);
        QVERIFY(!box->document()->isUndoAvailable());
        QCOMPARE(saved(*box), file);
        // After the undo the search copy holds the file's characters, with its breaks as they
        // were.
        QCOMPARE(box->characters().toString(), CodePage::forName(QStringLiteral("windows-1251"))->decode(file));
        box->redo();
        QCOMPARE(saved(*box), expected);
        box->undo();
        QCOMPARE(saved(*box), file);
    }

    // The selection is offered without a copy: the offer reads the box when asked (the
    // primary selection, a drag), and offers nothing once the text has changed.
    void selectionOfferReadsTheBox()
    {
        auto box = std::make_unique<OfferingBox>();
        // In an empty box this inserts the text. A new document makes every break CR LF.
        box->replaceSelection(QStringLiteral("ab\r\ncd\r\nef\r\ngh"));
        box->setSelStart(1);
        // Offsets: a0 b1 CR2 LF3 c4 d5 CR6 LF7 e8, so offsets 1 to 9 are "b\r\ncd\r\ne".
        box->setSelLength(8);
        const std::unique_ptr<QMimeData> offer(box->createMimeDataFromSelection());
        QCOMPARE(offer->formats(), QStringList {QStringLiteral("text/plain")});
        QCOMPARE(offer->text(), QStringLiteral("b\r\ncd\r\ne"));
        // Moving the selection without changing the text leaves the offer's text unchanged.
        box->setSelStart(0); // another selection leaves the offer as it was
        QCOMPARE(offer->text(), QStringLiteral("b\r\ncd\r\ne"));
        // A change to the text makes the offer empty, not stale.
        box->replaceSelection(QStringLiteral("x"));
        QVERIFY(!offer->hasText());
        QCOMPARE(offer->text(), QString());
        const std::unique_ptr<QMimeData> again(box->createMimeDataFromSelection());
        // Once the box is destroyed, the offer made from it reports no text.
        box.reset();
        QVERIFY(!again->hasText());
    }

    // What the editor's own copy and cut put on the clipboard, and what a drop takes,
    // outlives the change that follows.
    void copiesOutliveTheText()
    {
        OfferingBox box;
        // A new document, so the three lines end in CR LF.
        box.replaceSelection(QStringLiteral("one\r\ntwo\r\nthree"));
        box.setSelStart(0);
        box.setSelLength(5);
        box.copy();
        // Deleting the selection leaves the caret at 0, so the next setSelLength covers "two\r\n".
        box.replaceSelection(QString());
        // The copy keeps "one\r\n" although that text is gone from the box.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\r\n"));
        box.setSelLength(5);
        box.cut();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("two\r\n"));
        QCOMPARE(box.toPlainText(), QStringLiteral("three"));

        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setSelStart(0);
        box.setSelLength(2);
        const std::unique_ptr<QMimeData> dragged(box.createMimeDataFromSelection());
        // The drop at (1, 1) inserts the dragged "th" at the start of the text.
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box.viewport(), &enter);
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box.viewport(), &drop);
        QCOMPARE(box.toPlainText(), QStringLiteral("ththree"));
        // The drag's data still reads "th" after the drop changed the text it came from.
        QCOMPARE(dragged->text(), QStringLiteral("th"));
    }

    // Many edits anywhere in a file with every kind of break, each checked against the
    // file's text edited by hand: lengths, line starts and the bytes a save writes.
    void editsAgainstAModel_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("1") << 11u;
        QTest::newRow("2") << 12u;
    }
    void editsAgainstAModel()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        // 3000 bytes with every kind of break. Its first break is CR LF, hence the new break kind
        // below.
        QByteArray model = lines(3000, {"\r\n", "\n", "\r", "\r\n"}, seed);
        const auto box = open(model);
        const QByteArray newBreak = "\r\n";
        for (int step = 0; step < 200; ++step) {
            // The start is anywhere from 0 to the length, inclusive.
            qint64 start = qint64(random.bounded(quint32(model.size() + 1)));
            // Three times in four the length is 0 to 3; otherwise it is up to 199. The end is
            // clamped to the length.
            qint64 end = qMin(qint64(model.size()), start + qint64(random.bounded(quint32(random.bounded(4) ? 4 : 200))));
            // The box never splits a CR LF: a start inside one stands before it, an end after it.
            if (start > 0 && start < model.size() && model[start - 1] == '\r' && model[start] == '\n')
                --start;
            if (end > 0 && end < model.size() && model[end - 1] == '\r' && model[end] == '\n')
                ++end;
            QByteArray inserted;
            // Edits insert letters, every kind of break, and one non-ASCII byte.
            const char *pieces[] = {"x", "ab", "\n", "\r\n", "\r", "\xe6"};
            // Zero to three pieces; zero makes the edit a pure deletion.
            for (int i = int(random.bounded(4)); i > 0; --i)
                inserted += pieces[random.bounded(int(std::size(pieces)))];
            box->setSelStart(start);
            box->setSelLength(end - start);
            // The model already moved any bound out of a CR LF, so the box must keep the selection
            // exactly.
            QCOMPARE(box->selStart(), start);
            QCOMPARE(box->selLength(), end - start);
            box->replaceSelection(CodePage::forName(QStringLiteral("windows-1251"))->decode(inserted));
            QByteArray stored = inserted;
            // The inserted breaks get the same normalising as in bigPaste: each becomes one CR LF.
            stored.replace("\r\n", "\n").replace('\r', '\n').replace("\n", newBreak);
            model.replace(start, end - start, stored);
            QCOMPARE(box->textLength(), qint64(model.size()));
            QCOMPARE(box->characters().toString(), CodePage::forName(QStringLiteral("windows-1251"))->decode(model));
            QCOMPARE(box->selStart(), start + stored.size());
            const qint64 probe = qint64(random.bounded(quint32(model.size() + 1)));
            // A line starts one past the last CR or LF before the probe. For example, "ab\ncd"
            // probed at 4 gives a start of 3.
            const qsizetype lineStart = probe == 0 ? 0 : qMax(model.lastIndexOf('\n', probe - 1), model.lastIndexOf('\r', probe - 1)) + 1;
            const bool insideCrLf = probe > 0 && probe < model.size() && model[probe - 1] == '\r' && model[probe] == '\n';
            // Inside a CR LF the model's rule gives the position just after the CR, while the box
            // puts that position in the line before, so those probes are skipped.
            if (!insideCrLf)
                QCOMPARE(box->lineStart(box->lineAt(probe)), qint64(lineStart));
        }
        // After 200 edits the saved bytes must equal the model.
        QCOMPARE(saved(*box), model);
    }

    // The copy of the characters that the search reads: the text of a load, slice by
    // slice, then every change the editor makes, typed or by code, undone and redone.
    void charactersFollowTheText()
    {
        // The box decodes the file as UTF-8, while windows-1251 only builds the random text.
        setCodePage(QStringLiteral("UTF-8"));
        // U+2029 becomes a break of the file's first kind.
        const QString read = CodePage::forName(QStringLiteral("windows-1251"))->decode(lines(300000, {"\n", "\r\n", "\r"}, 9));
        // The file ends in "p", U+2029, "q" and a character beyond U+FFFF, four bytes in UTF-8.
        const QByteArray bytes = read.toUtf8() + "p\xe2\x80\xa9q\xf0\x9f\x98\x80";
        TextBox box;
        box.resize(400, 300);
        box.show();
        QString error;
        QVERIFY(box.loadFile(write(QStringLiteral("big.txt"), bytes), &error));
        QVERIFY(box.isLoading());
        QSignalSpy loaded(&box, &TextBox::loaded);
        QVERIFY(loaded.wait(20000));
        // The text's first break is LF, so U+2029 becomes "\n". The last character takes two
        // positions.
        const QString text = read + QStringLiteral("p\nq\U0001F600");
        // The search copy has exactly as many characters as the box has positions.
        QCOMPARE(box.characters().size(), box.textLength());
        QCOMPARE(box.characters().toString(), text);

        box.setFocus();
        box.setSelStart(box.lineStart(3) + 2);
        QTest::keyClicks(&box, QStringLiteral("ok"));
        QTest::keyClick(&box, Qt::Key_Return);
        // Enter followed by two backspaces removes the new break and the "k". Delete then takes
        // the character after the caret.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Delete);
        box.setSelStart(box.lineStart(9));
        QTest::keyClick(&box, Qt::Key_Backspace); // joins two lines
        QCOMPARE(box.characters().toString(), wholeText(box));
        box.setSelStart(100);
        // A 5000-character selection spans many lines and breaks of every kind.
        box.setSelLength(5000);
        box.replaceSelection(QStringLiteral("x\ny\r\nz"));
        QCOMPARE(box.characters().toString(), wholeText(box));
        // A paste larger than the copy's pieces and the slices it is read in.
        box.setSelStart(box.textLength() - 3);
        // Over 3 million characters replace the last three: "q" and the two halves of the last
        // character.
        box.replaceSelection(QString(3 << 20, QLatin1Char('w')) + QStringLiteral("\n\U0001F600"));
        QCOMPARE(box.characters().toString(), wholeText(box));
        // Undoing and redoing the same count of steps must keep the search copy in step with the
        // lines at each end.
        for (int i = 0; i < 6; ++i)
            box.undo();
        QCOMPARE(box.characters().toString(), wholeText(box));
        for (int i = 0; i < 6; ++i)
            box.redo();
        QCOMPARE(box.characters().toString(), wholeText(box));
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Backspace);
        // Deleting everything leaves an empty search copy.
        QCOMPARE(box.characters().size(), 0);
        box.setPlainText(QStringLiteral("one\ntwo"));
        QCOMPARE(box.characters().toString(), QStringLiteral("one\ntwo")); // the file's kind
        QCOMPARE(box.characters().toString(), wholeText(box));
    }

    // No position that the box sets stands between the two halves of a character
    // beyond U+FFFF: a start stands before it, an end after it.
    void charactersBeyondFFFFStayWhole()
    {
        setCodePage(QStringLiteral("UTF-8"));
        // "x", the four bytes of one character beyond U+FFFF, and "y" make four positions: x, two
        // halves, y.
        const auto box = open("x\xf0\x9f\x98\x80y");
        QCOMPARE(box->textLength(), qint64(4));
        box->setSelStart(2);
        // Position 2 lies between the two halves, so the start moves back to 1.
        QCOMPARE(box->selStart(), qint64(1));
        box->setSelLength(1);
        // A length of 1 from the first half grows to cover both halves.
        QCOMPARE(box->selText(), QStringLiteral("\U0001F600"));
        box->setSelStart(0);
        box->setSelLength(2);
        // The end at 2 falls between the halves, so it moves to 3, after the character.
        QCOMPARE(box->selLength(), qint64(3));
        box->replaceSelection(QString());
        // Deleting "x" and the whole character leaves "y".
        QCOMPARE(saved(*box), QByteArray("y"));
    }

    // A change of formats over the text (a font, say) leaves every break as it was,
    // also on a line joined before.
    void formatChangesKeepBreaks()
    {
        // Offsets: a0 CR1 LF2 b3 LF4 c5 CR6 d7 LF8.
        const auto box = open("a\r\nb\nc\rd\n");
        box->setSelStart(4);
        box->setSelLength(1);
        // Removing the LF at 4 joins "b" and "c" before the format change.
        box->replaceSelection(QString());
        QTextCursor all(box->document());
        all.select(QTextCursor::Document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        all.mergeCharFormat(bold);
        QCOMPARE(saved(*box), QByteArray("a\r\nbc\rd\n"));
        QCOMPARE(box->characters().toString(), QStringLiteral("a\r\nbc\rd\n"));
    }

    void typing()
    {
        const auto box = open("one\ntwo\r\nthree");
        box->show();
        box->setFocus();
        // Offset 3 is the end of "one", before its LF.
        box->setSelStart(3);
        // Enter adds an LF, the first kind. "ok" then goes on the new line, giving
        // "one\nok\ntwo\r\nthree".
        QTest::keyClick(box.get(), Qt::Key_Return);
        QTest::keyClicks(box.get(), QStringLiteral("ok"));
        box->setSelStart(box->textLength());
        // The backspace at the end removes the "e" of "three".
        QTest::keyClick(box.get(), Qt::Key_Backspace);
        QCOMPARE(saved(*box), QByteArray("one\nok\ntwo\r\nthre"));
        // The caret is at the end: 4 + 3 + 5 + 4 = 16 bytes.
        QCOMPARE(box->selStart(), qint64(16));
        // Backspace at the start of a line joins it to the line above.
        box->setSelStart(box->lineStart(2));
        QTest::keyClick(box.get(), Qt::Key_Backspace);
        QCOMPARE(saved(*box), QByteArray("one\noktwo\r\nthre"));
        // The joined line keeps the CR LF of "two".
        QCOMPARE(box->lineBreak(1), QStringLiteral("\r\n"));
    }

    // A long line is drawn as far as it is on view, and looks as the editor draws it:
    // scrolled anywhere along it, with a selection in, across or beyond the view.
    void longLinesPaintAsTheEditorDoes_data()
    {
        QTest::addColumn<int>("scroll");      // the view's horizontal scroll, in pixels
        QTest::addColumn<int>("selStart");    // in editor characters
        QTest::addColumn<int>("selLength");
        QTest::newRow("start, nothing selected") << 0 << 0 << 0;
        QTest::newRow("start, selection on view") << 0 << 5 << 30;
        QTest::newRow("middle, selection from off view") << 100000 << 100 << 40000;
        QTest::newRow("middle, selection on to the next line") << 200000 << 30000 << 12775;
        QTest::newRow("end, selection of the break") << 1000000 << 40000 << 2769;
    }
    void longLinesPaintAsTheEditorDoes()
    {
        QFETCH(int, scroll);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        // The long line is 10000 characters over TextBox::kLongLine, so it is long enough for
        // TextBox to handle it specially.
        const QString text = QStringLiteral("short\r\n") + longLine(TextBox::kLongLine + 10000)
                             + QStringLiteral("\r\nnext line\r\n");
        TextBox box;
        EditorPaintedBox editor;
        // Both boxes get the same steps, so any difference in the images comes from painting
        // alone.
        for (TextBox *b : {&box, static_cast<TextBox *>(&editor)}) {
            b->resize(400, 200);
            b->show();
            b->replaceSelection(text);
            b->finishLoading();
            QTextCursor c = b->textCursor();
            // Editor positions count "short" and its break as 6, because QTextCursor counts a
            // break as one character. selStart is therefore measured from the long line's start.
            c.setPosition(6 + selStart);
            c.setPosition(6 + selStart + selLength, QTextCursor::KeepAnchor);
            b->setTextCursor(c);
            b->horizontalScrollBar()->setValue(scroll);
        }
        // Both views must stand at the same scroll position, or the images would differ for other
        // reasons.
        QCOMPARE(box.horizontalScrollBar()->value(), editor.horizontalScrollBar()->value());
        const QImage painted = box.viewport()->grab().toImage();
        const QImage expected = editor.viewport()->grab().toImage();
        if (painted != expected) {
            // On a mismatch both images are kept in the test folder for a look.
            painted.save(path(QStringLiteral("painted.png")));
            expected.save(path(QStringLiteral("expected.png")));
        }
        QVERIFY(painted == expected);
    }

    // Painting a long line hands the painter what is on view, not the whole line, and
    // the line keeps its layout between paints: the caret's blinks neither lay it out
    // nor draw it whole again. A short line keeps nothing.
    void longLinesPaintWhatIsOnView()
    {
        const QString text = QStringLiteral("short\r\n") + longLine(300000);
        TextBox box;
        EditorPaintedBox editor;
        // recorded[0] holds the size of TextBox's picture and recorded[1] the editor's own.
        qint64 recorded[2] = {};
        int i = 0;
        for (TextBox *b : {&box, static_cast<TextBox *>(&editor)}) {
            b->resize(400, 200);
            b->show();
            b->replaceSelection(text);
            b->finishLoading();
            b->setSelStart(100);
            QPicture picture;
            QPainter painter(&picture);
            b->viewport()->render(&painter);
            painter.end();
            // QPicture's size is the byte count of its recorded commands, so it measures how much
            // each box handed the painter.
            recorded[i++] = picture.size();
        }
        // TextBox must record less than a twentieth of what the editor records for the same view.
        QVERIFY2(recorded[0] * 20 < recorded[1], qPrintable(QStringLiteral("%1 bytes drawn against the editor's %2")
                                                                 .arg(recorded[0]).arg(recorded[1])));
        // The long line, the last block, keeps its layout cache; the short first line does not.
        QVERIFY(box.document()->lastBlock().layout()->cacheEnabled());
        QVERIFY(!box.document()->firstBlock().layout()->cacheEnabled());
    }

    void unencodableCharacterFailsTheSave()
    {
        const QString file = write(QStringLiteral("old.txt"), "old bytes");
        TextBox box;
        box.setPlainText(QStringLiteral("Первая\nвторая\nüber und ü"));
        QString error;
        QVERIFY(!box.saveFile(file, &error));
        QCOMPARE(error, QStringLiteral("Can't save file: %1\nThe character \"ü\" (U+00FC) in line 3 cannot be written in the code page windows-1251.").arg(file));
        // The failed save leaves the old file's bytes.
        QCOMPARE(read(file), QByteArray("old bytes"));
        QVERIFY(!QGuiApplication::overrideCursor());

        // A tab is written, but the character after it can't be, and the error names it and its
        // line.
        box.setPlainText(QStringLiteral("tab\tis fine, this is not: ") + QChar(0x2603));
        QVERIFY(!box.saveFile(file, &error));
        QVERIFY2(error.contains(QStringLiteral("\"☃\" (U+2603) in line 1")), qPrintable(error));
        QCOMPARE(read(file), QByteArray("old bytes"));
    }

    void failedSavesLeaveTheOldFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // The reason for a missing folder is not fixed, so the test only checks that there is one
        // (see 1238).
        QTest::newRow("missing folder") << "missing" << "";
        QTest::newRow("read-only file") << "readonly" << "The file is read-only.";
        QTest::newRow("a folder") << "folder" << "It is a folder.";
    }
    void failedSavesLeaveTheOldFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString file = write(QStringLiteral("old.txt"), "old");
        if (kind == QLatin1String("missing"))
            file = path(QStringLiteral("no/such/folder/new.txt"));
        else if (kind == QLatin1String("readonly"))
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
        else
            QVERIFY(QDir().mkdir(file = path(QStringLiteral("dir.txt"))));
        TextBox box;
        box.setPlainText(QStringLiteral("new"));
        QString error;
        QVERIFY(!box.saveFile(file, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Can't save file: %1\n").arg(file)), qPrintable(error));
        if (!reason.isEmpty())
            QCOMPARE(error.section(QLatin1Char('\n'), 1), reason);
        else
            QVERIFY(error.section(QLatin1Char('\n'), 1).size() > 0);
        if (kind == QLatin1String("readonly"))
            QCOMPARE(read(file), QByteArray("old"));
        else if (kind == QLatin1String("missing"))
            QVERIFY(!QFile::exists(file));
        // No partly written file is left behind.
        QCOMPARE(QDir(path(QString())).entryList(QDir::Files | QDir::Hidden), QStringList {"old.txt"});
    }

    // Each differs from what a new file gets.
    void saveKeepsPermissions_data()
    {
        QTest::addColumn<QFile::Permissions>("perms");
        QTest::newRow("owner only") << (QFile::ReadOwner | QFile::WriteOwner);
        QTest::newRow("group reads") << (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QTest::newRow("group writes") << (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther);
        QTest::newRow("executable") << (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void saveKeepsPermissions()
    {
        QFETCH(QFile::Permissions, perms);
        const QString file = write(QStringLiteral("kept.txt"), "old");
        QVERIFY(QFile::setPermissions(file, perms));
        // The permissions are read back because the file system may store them differently from
        // what was set.
        const QFile::Permissions before = QFile::permissions(file);
        TextBox box;
        box.setPlainText(QStringLiteral("new"));
        QString error;
        QVERIFY2(box.saveFile(file, &error), qPrintable(error));
        QCOMPARE(read(file), QByteArray("new"));
        QCOMPARE(QFile::permissions(file), before);
    }

    void saveWritesThroughSymbolicLinks()
    {
        const QString target = write(QStringLiteral("target.txt"), "old");
        const QString link = path(QStringLiteral("link.txt"));
        const QString chain = path(QStringLiteral("chain.txt"));
        QVERIFY(QFile::link(target, link));
        // The chain runs chain → link → target.
        QVERIFY(QFile::link(link, chain));
        TextBox box;
        box.setPlainText(QStringLiteral("new"));
        QString error;
        QVERIFY2(box.saveFile(chain, &error), qPrintable(error));
        // The save wrote through both links to the target.
        QCOMPARE(read(target), QByteArray("new"));
        // Both links are still links; the save did not replace them with plain files.
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo(chain).isSymLink());
        // A dangling link creates its target.
        const QString dangling = path(QStringLiteral("dangling.txt"));
        QVERIFY(QFile::link(path(QStringLiteral("created.txt")), dangling));
        QVERIFY2(box.saveFile(dangling, &error), qPrintable(error));
        QCOMPARE(read(path(QStringLiteral("created.txt"))), QByteArray("new"));
        QVERIFY(QFileInfo(dangling).isSymLink());
    }

    // Line breaks in the code page, as the bound on what a file may cost counts them.
    void lineCount_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("lines");
        // An empty file still has one line.
        QTest::newRow("empty") << "windows-1251" << QByteArray() << qint64(1);
        QTest::newRow("no break") << "windows-1251" << QByteArray("abc") << qint64(1);
        QTest::newRow("each kind") << "windows-1251" << QByteArray("a\r\nb\nc\rd") << qint64(4);
        // CR, CR LF, LF, LF, CR: five breaks, six lines. The final "\n\r" counts as two.
        QTest::newRow("CR, CR LF, LF, LF CR") << "windows-1251" << QByteArray("\r\r\n\n\n\r") << qint64(6);
        // Ten bytes make five characters: a, CR, LF, b, LF. That is two breaks, three lines.
        QTest::newRow("UTF-16LE") << "UTF-16LE" << QByteArray("a\0\r\0\n\0b\0\n\0", 10) << qint64(3);
        // Three lines, so the last byte, 0x0A, is not counted: breaks go by the code page's
        // characters.
        QTest::newRow("IBM037") << "IBM037" << QByteArray("\xc1\x25\xc2\x0d\x25\x0a") << qint64(3);
        // Every character that begins a line in the editor counts, in the code page's
        // own bytes, and only there.
        QTest::newRow("UTF-8, separators and the editor's own breaks")
            << "UTF-8" << QByteArray("a\xe2\x80\xa9" "b\xe2\x80\xa8" "c\xef\xb7\x90" "d\xef\xb7\x91" "e\r\n") << qint64(6);
        QTest::newRow("UTF-8, no breaks: NEL, VT, FF, no-break space, U+FDD2")
            << "UTF-8" << QByteArray("\xc2\x85\x0b\x0c\xc2\xa0\xef\xb7\x92") << qint64(1);
        QTest::newRow("UTF-16LE, separators") << "UTF-16LE" << QByteArray("\x29\x20\x28\x20\r\0\n\0", 8) << qint64(4);
        QTest::newRow("UTF-16LE, the bytes of LF across two characters")
            << "UTF-16LE" << QByteArray("\x41\x0a\x00\x4e", 4) << qint64(1);
        QTest::newRow("UTF-16BE, separators") << "UTF-16BE" << QByteArray("\x20\x29\0\r\x20\x28", 6) << qint64(4);
        // The mark picks big-endian, so U+2029 and LF count: three lines.
        QTest::newRow("UTF-16, big-endian by its mark")
            << "UTF-16" << QByteArray("\xfe\xff\x20\x29\0\n\0a", 8) << qint64(3);
        QTest::newRow("GB18030, separators") << "GB18030" << QByteArray("a\x81\x36\xa6\x36\x81\x36\xa6\x35") << qint64(3);
        QTest::newRow("windows-1251, a separator's UTF-8 bytes are letters")
            << "windows-1251" << QByteArray("\xe2\x80\xa9\xe2\x80\xa8") << qint64(1);
        QTest::newRow("UTF-8, CR LF and a separator cut between the pieces read")
            << "UTF-8" << QByteArray((1 << 20) - 1, 'a') + "\r\n" + QByteArray((1 << 20) - 3, 'b') + "\xe2\x80\xa9" << qint64(3);
    }
    void lineCount()
    {
        QFETCH(QString, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, lines);
        QCOMPARE(DocumentFile::lineCount(bytes, *CodePage::forName(codePage)), lines);
    }

    // A file of nothing but breaks at the bound opens; one break more does not.
    void lineBound_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QChar>("brk");
        QTest::newRow("windows-1251, LF") << "windows-1251" << QChar(u'\n');
        QTest::newRow("UTF-8, paragraph separators") << "UTF-8" << QChar(0x2029);
        QTest::newRow("UTF-8, line separators") << "UTF-8" << QChar(0x2028);
        QTest::newRow("UTF-16LE, paragraph separators") << "UTF-16LE" << QChar(0x2029);
        QTest::newRow("UTF-16LE, line separators") << "UTF-16LE" << QChar(0x2028);
    }
    void lineBound()
    {
        QFETCH(QString, codePage);
        QFETCH(QChar, brk);
        using DocumentFile::kLineCost;
        using DocumentFile::kMaxCost;
        const auto cp = CodePage::forName(codePage);
        QByteArray one;
        qsizetype bad = -1;
        QVERIFY(cp->encode(QString(brk), &one, &bad));
        // A file of n breaks has n + 1 lines. Its cost, n × break size + (n + 1) × kLineCost, must
        // not pass kMaxCost, and the largest such n is taken. If the costs are 15 bytes a line and
        // 256 MB, as the load error in loadFailures words it, LF gives (268435456 − 15) / 16 =
        // 16777215 breaks.
        const qint64 breaks = (kMaxCost - kLineCost) / (one.size() + kLineCost);
        QByteArray bytes;
        QString error;
        const QString atBound = write(QStringLiteral("at.txt"), one.repeated(breaks));
        QVERIFY2(DocumentFile::read(atBound, *cp, &bytes, &error), qPrintable(error));
        // Reading succeeds and gives back every byte.
        QCOMPARE(bytes.size(), breaks * one.size());
        const QString over = write(QStringLiteral("over.txt"), one.repeated(breaks + 1));
        QVERIFY(!DocumentFile::read(over, *cp, &bytes, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Can't open file: %1\nThe file has too many lines").arg(over)), qPrintable(error));
        // A failed read leaves the bytes empty, not half filled.
        QVERIFY(bytes.isEmpty());
    }

    // The disk fills up on the way: a write comes back short, then fails. The save
    // fails, and the old file stays whole.
    void shortWriteFailsTheSave_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("size");
        // The limit is 100 KB and the text about 300 KB, so the write is cut short.
        QTest::newRow("in the only write") << (100 << 10) << (300 << 10);
        // The limit is 1.5 MB and the text about 3 MB.
        QTest::newRow("after a first whole write") << (1536 << 10) << (3 << 20);
    }
    void shortWriteFailsTheSave()
    {
        QFETCH(int, limit);
        QFETCH(int, size);
        // 64 KB is under both limits, so the old file itself fits.
        const QByteArray old = lines(64 << 10, {"\r\n"}, 4);
        const QString file = write(QStringLiteral("full.txt"), old);
        TextBox box;
        box.setPlainText(CodePage::forName(QStringLiteral("windows-1251"))->decode(lines(size, {"\n"}, 5)));
        // Files of this process may grow to `limit` bytes; a write past that is cut short.
        rlimit saved = {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = rlim_t(limit);
        // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write comes back short or fails with EFBIG.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool saved_ = box.saveFile(file, &error);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!saved_);
        // The error carries the system's text for EFBIG.
        QCOMPARE(error, QStringLiteral("Can't save file: %1\n%2").arg(file, QString::fromLocal8Bit(std::strerror(EFBIG))));
        QCOMPARE(read(file), old);
        // Only the old file is in the folder: the save left no partial file.
        QCOMPARE(QDir(path(QString())).entryList(QDir::Files | QDir::Hidden), QStringList {"full.txt"});
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // While a save writes, the folder shows nothing new: a program killed at that
    // moment leaves nothing behind. Once whole, the file takes its place.
    void saveUnderWayShowsNothingInTheFolder()
    {
        const QString file = write(QStringLiteral("old.txt"), "old");
        const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        QStringList during;
        int pieces = 0;
        // The callback hands out two pieces of a megabyte each and then returns false to end the
        // file.
        const DocumentFile::NextPiece next = [&](QString *piece) {
            // A piece of a megabyte goes to the file before the next is asked for.
            if (pieces == 2)
                return false;
            if (++pieces == 2)
                during = QDir(path(QString())).entryList(all);
            *piece = QString(1 << 20, QLatin1Char('n'));
            return true;
        };
        QString error;
        QVERIFY2(DocumentFile::write(file, *CodePage::forName(QStringLiteral("windows-1251")), next, &error),
                 qPrintable(error));
        // Mid-save the folder shows only the old file, even with hidden and system entries listed.
        QCOMPARE(during, QStringList{QStringLiteral("old.txt")});
        // Two pieces of 1 MB make a 2 MB file.
        QCOMPARE(read(file), QByteArray(2 << 20, 'n'));
        QCOMPARE(QDir(path(QString())).entryList(all), QStringList{QStringLiteral("old.txt")});
    }

    // Names up to the file system's 255 bytes save like any other.
    void longNamesSave_data()
    {
        QTest::addColumn<QString>("name");
        // 245 + 4 = 249 bytes.
        QTest::newRow("249 bytes") << QString(245, QLatin1Char('n')) + QStringLiteral(".txt");
        // 251 + 4 = 255 bytes.
        QTest::newRow("255 bytes") << QString(251, QLatin1Char('n')) + QStringLiteral(".txt");
        // 125 Cyrillic letters plus "a.txt", checked at 1434 to encode within 249 to 255 bytes.
        QTest::newRow("255 bytes, Cyrillic") << QString(125, QChar(0x44F)) + QStringLiteral("a.txt");
    }
    void longNamesSave()
    {
        QFETCH(QString, name);
        QVERIFY(QFile::encodeName(name).size() >= 249 && QFile::encodeName(name).size() <= 255);
        const QString file = path(name);
        TextBox box;
        box.setPlainText(QStringLiteral("new"));
        QString error;
        QVERIFY2(box.saveFile(file, &error), qPrintable(error));
        QCOMPARE(read(file), QByteArray("new"));

        // Again over the file, its permissions kept, and through a link to it.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QFile::Permissions perms = QFile::permissions(file);
        box.setPlainText(QStringLiteral("newer"));
        QVERIFY2(box.saveFile(file, &error), qPrintable(error));
        QCOMPARE(read(file), QByteArray("newer"));
        QCOMPARE(QFile::permissions(file), perms);
        const QString link = path(QStringLiteral("link.txt"));
        // A link in the same folder points at the long name.
        QVERIFY(QFile::link(file, link));
        box.setPlainText(QStringLiteral("newest"));
        QVERIFY2(box.saveFile(link, &error), qPrintable(error));
        QCOMPARE(read(file), QByteArray("newest"));
        QVERIFY(QFileInfo(link).isSymLink());
        // Only the link and the file are in the folder: no temporary file is left.
        QCOMPARE(QDir(path(QString())).entryList(QDir::Files | QDir::System | QDir::Hidden),
                 QStringList({QStringLiteral("link.txt"), name}));
    }

    void saveUsesTheCodePageSetting()
    {
        // The save reads the code page setting, so setting it after the box exists still counts.
        setCodePage(QStringLiteral("KOI8-R"));
        TextBox box;
        box.setPlainText(QStringLiteral("При"));
        QString error;
        const QString file = path(QStringLiteral("koi.txt"));
        QVERIFY2(box.saveFile(file, &error), qPrintable(error));
        QCOMPARE(read(file), QByteArray("\xf0\xd2\xc9"));
    }
};

QTEST_MAIN(TestTextBox)
#include "tst_textbox.moc"
