// The about window and the record-book help window, as the tools ask for them: one shared
// window each, shown over the caller, leaving by its button or its title bar.
#include "MenuFixture.h"

#include <QGroupBox>
#include <QPointer>

using namespace fixture;
using platform::forms;

class TestInfoWindows : public QObject
{
    Q_OBJECT

    Run run;

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void initTestCase() { registerWindows(); }
    void init()
    {
        run.start(QDateTime(QDate(2024, 3, 9), QTime(12, 0)));
        // Two callers, as the personal records and the notepad would be.
        forms().show(QStringLiteral("Form1"));
        forms().show(QStringLiteral("frmMDI"));
    }
    void cleanup() { run.finish(); }

    void oneAboutWindow()
    {
        QVERIFY(forms().show(QStringLiteral("About")));
        auto *about = forms().get<shell::About>(QStringLiteral("About"));
        QVERIFY(forms().show(QStringLiteral("About"))); // asked again from the other caller
        QCOMPARE(forms().get<shell::About>(QStringLiteral("About")), about);
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](QWidget *w) { return w->objectName() == QLatin1String("About"); }),
                 1);
        QVERIFY(about->isVisible());
        QVERIFY(tool(QStringLiteral("Form1"))->isVisible());
        QVERIFY(tool(QStringLiteral("frmMDI"))->isVisible());

        // "Выход" hides it and leaves the callers as they were.
        click(about->Command1);
        QVERIFY(!about->isVisible());
        QVERIFY(forms().isLoaded(QStringLiteral("About")));
        QVERIFY(tool(QStringLiteral("Form1"))->isVisible());
        QVERIFY(tool(QStringLiteral("frmMDI"))->isVisible());
        forms().show(QStringLiteral("About"));
        QCOMPARE(forms().get<shell::About>(QStringLiteral("About")), about);
        QVERIFY(about->isVisible());
    }

    // Closed from its title bar, a window unloads alone; asked again, it loads afresh.
    void titleBarCloseLoadsAfresh_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Help") << "Help";
        QTest::newRow("About") << "About";
    }
    void titleBarCloseLoadsAfresh()
    {
        QFETCH(QString, name);
        forms().show(name);
        QPointer<platform::Form> first = forms().loaded(name);
        auto *label = first->findChild<platform::Label *>(QStringLiteral("Label1"));
        const QString designed = label->text();
        label->setText(QStringLiteral("changed"));

        first->close();
        QVERIFY(!forms().isLoaded(name));
        flushDeletes();
        QVERIFY(first.isNull());
        QCOMPARE(forms().loadedNames().size(), 2); // the callers stay
        QVERIFY(tool(QStringLiteral("Form1"))->isVisible());
        QVERIFY(!run.ended);

        forms().show(name);
        auto *again = forms().loaded(name);
        QVERIFY(again && again->isVisible());
        QCOMPARE(again->findChild<platform::Label *>(QStringLiteral("Label1"))->text(), designed);
    }

    void helpIsOneWindowWithoutButtons()
    {
        forms().show(QStringLiteral("Help"));
        auto *help = forms().get<shell::Help>(QStringLiteral("Help"));
        forms().show(QStringLiteral("Help"));
        QCOMPARE(forms().get<shell::Help>(QStringLiteral("Help")), help);
        QVERIFY(help->findChildren<QPushButton *>().isEmpty());
        QCOMPARE(help->Label1->parentWidget(), help->Frame1);
    }
};

QTEST_MAIN(TestInfoWindows)
#include "tst_infowindows.moc"
