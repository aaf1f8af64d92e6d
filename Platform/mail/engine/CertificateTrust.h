#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The root certificates a TLS connection trusts. The mail library reads no
// trust store of its own, so every session is given these: the files named
// by SSL_CERT_FILE and the folder named by SSL_CERT_DIR when either is set
// (the usual OpenSSL overrides), else the system bundle.
class CertificateTrust
{
public:
    // Each PEM certificate block of the trusted files, as its PEM text.
    static QList<QByteArray> rootCertificatesPem();

    // The files the roots are read from, in reading order.
    static QStringList sourceFiles();

    // Every "BEGIN CERTIFICATE" block of a PEM text.
    static QList<QByteArray> pemBlocks(const QByteArray &text);
};
