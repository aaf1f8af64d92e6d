// Qt Core headers that most files of the tree include. Parsed once per target
// as a precompiled header (see cmake/VendaroPch.cmake); every file still
// includes what it uses itself.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
