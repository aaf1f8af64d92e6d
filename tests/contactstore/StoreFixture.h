#pragma once

#include <QByteArray>
#include <QString>

// A private copy of the fixture tree for one test, so that tests may write.
namespace storefixture {

// Copies tests/contactstore/fixtures/tree into a fresh folder and answers it.
QString copyTree(const QString &name);
QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);
QString fixtureFile(const QString &relative);

} // namespace storefixture
