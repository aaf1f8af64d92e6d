#pragma once

#include <QByteArray>
#include <QString>

// The operating-system version as the program sees it. Version gates compare
// an integer major * 10000 + minor * 100 + patch against thresholds of a
// platform this program does not run on; the gate version is fixed at 13.0.0
// so the newest branch runs everywhere. Texts meant for people (report mails,
// feedback) show the real Linux release instead.
class OsVersion
{
public:
    struct Parts
    {
        qint64 major = 0;
        qint64 minor = 0;
        qint64 patch = 0;
    };

    // 13.0.0: the version every gate is checked against.
    static Parts gateParts();
    // major * 10000 + minor * 100 + patch of gateParts(): 130000.
    static qint64 versionInteger();

    // The distribution release ("12" on Debian 12), else the kernel release.
    static Parts releaseParts();
    // The system as people know it, from the release its os-release file
    // declares: "Debian GNU/Linux 12" (name and version), else its pretty
    // name, else "Linux" and the kernel release.
    static QString versionText();
    // The same from the text of an os-release file; empty when it names
    // no system.
    static QString releaseName(const QByteArray &osRelease);
    // "major.minor", or "major.minor.patch" when the patch is 1 or more.
    static QString versionText(const Parts &parts);
    // The kind of machine, as a device model is reported: "Linux".
    static QString deviceModel();

    // Leading numbers of a release text such as "12", "22.04" or "6.1.0-18-amd64".
    static Parts partsFromText(const QString &text);
};
