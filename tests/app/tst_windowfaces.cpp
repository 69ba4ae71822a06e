// Every window of the program in one face: each text, designed or not, in the face that
// stands in for the designed one; the texts that no design gives (command buttons, keys,
// the find dialog, message boxes and dialogs) in the application's default font, that
// face at 8.25 points, regular; every menu bar and drop-down in that font too, whatever
// the window's own font.
#include "app/Windows.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Settings.h"
#include "platform/Units.h"
#include "tests/TempHome.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using platform::forms;

namespace {

// The face a font is drawn in, as the font database resolves it.
QString faceOf(const QFont &font)
{
    return QFontInfo(font).family();
}

// The designed face as the design tables' texts are drawn in it.
QString designedFace()
{
    return faceOf(platform::designFont(13.5, true));
}

// The window's menus: those of its bars, with their submenus, and any other of its own.
QList<QMenu *> menusOf(QWidget *window)
{
    QList<QMenu *> menus = window->findChildren<QMenu *>();
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        for (QAction *title : bar->actions())
            if (QMenu *menu = title->menu(); menu && !menus.contains(menu))
                menus.append(menu);
    for (qsizetype i = 0; i < menus.size(); ++i)
        for (QAction *item : menus.at(i)->actions())
            if (QMenu *sub = item->menu(); sub && !menus.contains(sub))
                menus.append(sub);
    return menus;
}

} // namespace

class TestWindowFaces : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        forms().resetForTests();
        forms().setEndHandler([] {});
        platform::dialogs_test::enable();
        platform::dialogs_test::reset();
    }
    void cleanup()
    {
        forms().resetForTests();
        platform::dialogs_test::reset();
    }

    // The default font is the designed font itself, drawn in the very face of the
    // designed texts, not in the desktop's own.
    void defaultFontIsTheDesignedFace()
    {
        forms().form(QStringLiteral("Help2")); // any window
        QCOMPARE(QApplication::font(), platform::designFont());
        QCOMPARE(QApplication::font().pointSizeF(), 8.25);
        QVERIFY(!QApplication::font().bold() && !QApplication::font().italic());
        QCOMPARE(faceOf(QApplication::font()), designedFace());
        // The boxes and dialogs have no owner, so they take it.
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Velmora"), QStringLiteral("текст"));
        QInputDialog input;
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog, true);
        for (QWidget *dialog : std::initializer_list<QWidget *>{&box, &input, &files}) {
            QList<QWidget *> widgets = dialog->findChildren<QWidget *>();
            widgets.append(dialog);
            for (QWidget *w : widgets) {
                QVERIFY2(w->font() == platform::designFont() || qobject_cast<QMenu *>(w),
                         qPrintable(dialog->metaObject()->className() + QStringLiteral(" ") + w->objectName()));
            }
        }
    }

    void everyWindow_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name : {"FormLoad", "frmLogin", "HelpLogin", "Form4", "HelpForm4", "FormLoad1",
                                 "MnuBook", "Help2", "Help3", "About", "Help", "Form5", "Form1", "Form2",
                                 "Form6", "Form3", "kalend", "frmMDI", "frmFind"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyWindow()
    {
        QFETCH(QString, window);
        platform::Form *f = forms().form(window);
        QVERIFY(f);
        QVERIFY(forms().show(f));
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // The notepad's document window lies within its frame, its menus in the frame's bar.
        const QString face = designedFace();
        QList<QWidget *> widgets = f->findChildren<QWidget *>();
        widgets.append(f);
        for (QWidget *w : widgets) {
            if (qobject_cast<QMenu *>(w))
                continue;
            QVERIFY2(faceOf(w->font()) == face,
                     qPrintable(QStringLiteral("%1 %2: %3").arg(window, w->objectName(), faceOf(w->font()))));
            // A command button's look is never designed: the default font.
            if (qobject_cast<QPushButton *>(w))
                QVERIFY2(w->font() == QApplication::font(), qPrintable(w->objectName()));
        }
        for (QMenu *menu : menusOf(f)) {
            QVERIFY2(menu->font() == QApplication::font(), qPrintable(menu->objectName()));
            QVERIFY2(faceOf(menu->font()) == face, qPrintable(menu->objectName()));
        }
        for (QMenuBar *bar : f->findChildren<QMenuBar *>())
            QCOMPARE(bar->font(), QApplication::font());
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir home;
    temphome::use(home);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    app::registerWindows();
    QString error;
    if (!platform::settings::prepareFirstRun(&error))
        qWarning("first run: %s", qPrintable(error));
    TestWindowFaces tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_windowfaces.moc"
