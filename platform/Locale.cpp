#include "platform/Locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

namespace {

// Qt 6 names the kinds of the file dialog's entries ("Folder", "Drive") in a context of
// their own that its Russian catalogue does not hold yet; the catalogue has the same
// texts in the file dialog's context, where Qt 5 asked for them.
class FileKinds : public QTranslator
{
public:
    FileKinds(const QTranslator *catalogue, QObject *parent)
        : QTranslator(parent)
        , m_catalogue(catalogue)
    {
    }
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *disambiguation, int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        return m_catalogue->translate("QFileDialog", source, disambiguation, n);
    }

private:
    const QTranslator *m_catalogue;
};

} // namespace

bool loadQtTranslations()
{
    static QTranslator *installed = nullptr;
    if (installed)
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_ru"), folder)) {
        qWarning("Qt's Russian translations (qtbase_ru.qm) are not in %s: Qt's own texts stay English",
                 qPrintable(folder));
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Asked before the catalogue, as the later one is.
    QCoreApplication::installTranslator(new FileKinds(translator, translator));
    installed = translator;
    return true;
}

} // namespace platform
