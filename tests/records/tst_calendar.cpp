// The calendar window's day heads: each column's head tells its day from the others in
// the locale, short names where they fit the column, one letter where they would be cut.
#include "records/kalend.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QtTest>

class TestCalendar : public QObject
{
    Q_OBJECT

    // The heads of the seven day columns, as the calendar shows them.
    static QStringList heads(const records::kalend &window)
    {
        const auto *view = window.MonthView1->findChild<QAbstractItemView *>();
        QStringList shown;
        for (int column = 0; column < 7; ++column)
            shown << view->model()->index(0, column).data().toString();
        return shown;
    }

private slots:
    void dayHeads_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia)
                                 << QStringList{"пн", "вт", "ср", "чт", "пт", "сб", "вс"};
        QTest::newRow("Ukrainian") << QLocale(QLocale::Ukrainian, QLocale::Ukraine)
                                   << QStringList{"пн", "вт", "ср", "чт", "пт", "сб", "нд"};
    }
    void dayHeads()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, shown);
        records::kalend window;
        window.MonthView1->setLocale(locale);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // At the designed size the locale's short names fit, and no two heads are alike.
        QTRY_COMPARE(heads(window), shown);
        QCOMPARE(window.MonthView1->horizontalHeaderFormat(), QCalendarWidget::ShortDayNames);

        // Columns too narrow for the short names take their first letters.
        const QSize designed = window.MonthView1->size();
        window.MonthView1->resize(70, designed.height());
        QStringList letters;
        for (const QString &name : std::as_const(shown))
            letters << name.left(1).toUpper();
        QTRY_COMPARE(heads(window), letters);
        window.MonthView1->resize(designed);
        QTRY_COMPARE(heads(window), shown);
    }
};

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
