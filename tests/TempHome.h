#pragma once
// Points the settings and the data folder of a test run at a temporary home, so that
// nothing touches the user's own files.
#include <QStandardPaths>
#include <QTemporaryDir>

namespace temphome {

inline void use(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
}

} // namespace temphome
